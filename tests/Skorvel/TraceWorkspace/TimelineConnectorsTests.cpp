// The elbow index against the elbows listed one by one: every child with a parent in the trace
// is in exactly one run (its parent and lane) and one trunk (its parent), runs in x order,
// trunks split at the parent's bottom edge; and a zoom's layout shares the index of the first.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "Skorvel/Models/TraceWorkspace/TimelineConnectors.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace workspacetest;
using namespace skorvel;

Trace randomTrace(unsigned seed, std::size_t n) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> at(0, 10), length(0, 3);
  std::vector<TelemetrySpan> spans;
  for (std::size_t i = 0; i < n; ++i) {
    const double s = at(rng);
    std::optional<std::uint64_t> parent;
    // Some parents are missing from the trace, some spans are roots.
    if (i > 0 && rng() % 5 != 0) parent = 1 + rng() % (i + 3);
    spans.push_back(span(i + 1, s, s + length(rng), "s" + std::to_string(i % 7), parent));
  }
  return trace(spans);
}

TEST(TimelineConnectors, GroupsEveryElbowByRunAndTrunk) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    const Trace t = randomTrace(seed, 300);
    const TimelineViewModel m(t);
    const TimelineLayout l = TimelineLayout::build(m, 700, 1.3);
    const TimelineConnectorIndex ix = TimelineConnectorIndex::build(l);
    const auto& ls = l.layouts();
    // The oracle: each layout's parent by id, the last layout of an id winning.
    std::map<std::uint64_t, std::size_t> byId;
    for (std::size_t i = 0; i < ls.size(); ++i) byId[ls[i].span->spanId.id] = i;
    std::multiset<std::pair<std::size_t, std::size_t>> elbows, inRuns;
    for (std::size_t i = 0; i < ls.size(); ++i) {
      std::ptrdiff_t want = -1;
      if (ls[i].span->parentSpanId)
        if (auto it = byId.find(ls[i].span->parentSpanId->id); it != byId.end()) want = std::ptrdiff_t(it->second);
      ASSERT_EQ(ix.parentOf(i), want) << seed << " " << i;
      if (want >= 0) elbows.insert({std::size_t(want), i});
    }
    for (const auto& run : ix.runs())
      for (std::uint32_t k = run.begin; k < run.end; ++k) {
        const std::size_t child = ix.children()[k];
        EXPECT_EQ(ls[child].lane, run.lane);
        if (k > run.begin) {
          EXPECT_LE(ls[ix.children()[k - 1]].rect.x, ls[child].rect.x);
        }
        inRuns.insert({run.parent, child});
      }
    EXPECT_EQ(inRuns, elbows) << seed;
    // Runs of a range of lanes are exactly those whose lane lies in it.
    const auto [r0, r1] = ix.runsOfLanes(2, 5);
    for (std::size_t r = 0; r < ix.runs().size(); ++r) EXPECT_EQ(r >= r0 && r < r1, ix.runs()[r].lane >= 2 && ix.runs()[r].lane < 5) << r;
    std::size_t trunkChildren = 0;
    for (const auto& trunk : ix.trunks()) {
      const double py = ls[trunk.parent].rect.maxY();
      for (std::uint32_t k = trunk.begin; k < trunk.end; ++k) {
        const double y = ix.childMidYs()[k];
        EXPECT_EQ(y < py, k < trunk.split);
        if (k > trunk.begin && k != trunk.split) {
          EXPECT_LE(ix.childMidYs()[k - 1], y);
        }
      }
      trunkChildren += trunk.end - trunk.begin;
    }
    EXPECT_EQ(trunkChildren, elbows.size());
    std::set<std::size_t> parents;
    for (const auto& [p, c] : elbows) parents.insert(p);
    EXPECT_EQ(ix.trunks().size(), parents.size()) << seed;
  }
}

TEST(TimelineConnectors, AZoomStepKeepsTheSpanLookup) {
  const Trace t = randomTrace(9, 50);
  const TimelineViewModel m(t);
  const TimelineLayout first = TimelineLayout::build(m, 700, 1);
  const TimelineLayout zoomed = TimelineLayout::build(m, 700, 2.5, {}, &first);
  const TimelineLayout fresh = TimelineLayout::build(m, 700, 2.5);
  ASSERT_EQ(zoomed.layouts().size(), fresh.layouts().size());
  for (std::size_t i = 0; i < fresh.layouts().size(); ++i) {
    EXPECT_EQ(zoomed.layouts()[i].rect, fresh.layouts()[i].rect);
    const std::uint64_t id = fresh.layouts()[i].span->spanId.id;
    EXPECT_EQ(zoomed.layoutOf(id), fresh.layoutOf(id));
  }
  EXPECT_EQ(zoomed.hasUniqueSpanIds(), fresh.hasUniqueSpanIds());
  EXPECT_TRUE(fresh.hasUniqueSpanIds());
  // A layout of another model lends nothing.
  const Trace other = randomTrace(10, 20);
  const TimelineViewModel mo(other);
  const TimelineLayout o = TimelineLayout::build(mo, 700, 1, {}, &first);
  EXPECT_EQ(o.layoutOf(45), std::nullopt);
  EXPECT_TRUE(o.layoutOf(20).has_value());
}

}  // namespace
