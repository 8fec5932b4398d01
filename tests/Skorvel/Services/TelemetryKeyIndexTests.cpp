#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Skorvel/Services/TelemetryKeyIndex.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using zolva::tracekit::TelemetryAttributes;

// What a Values instance holds for every slot, for comparing two fills.
std::vector<const TelemetryKeyIndex::AttributeValue*> snapshot(const TelemetryKeyIndex& index,
                                                                const TelemetryKeyIndex::Values& values) {
  std::vector<const TelemetryKeyIndex::AttributeValue*> out;
  for (std::size_t slot = 0; slot < index.size(); ++slot) out.push_back(values[static_cast<int>(slot)]);
  return out;
}

TEST(TelemetryKeyIndex, TrackedListsReportPresenceAndLookUpInKeyOrder) {
  TelemetryKeyIndex index;
  const auto latency = index.addTrackedList(std::vector<std::string>{"a.ms", "b.ms"});
  const auto model = index.addTrackedList(std::vector<std::string>{"m.name"});
  const auto shared = index.addTrackedList(std::vector<std::string>{"b.ms"});
  EXPECT_EQ(shared.slots, std::vector<int>{latency.slots[1]});

  TelemetryKeyIndex::Values values(index);
  // Values point into the maps, so the maps outlive each fill's reads.
  const auto a = attrs({{"b.ms", str("12")}, {"a.ms", str(" ")}, {"other", integer(1)}});
  values.fill(a);
  EXPECT_TRUE(values.mayHave(latency));
  EXPECT_TRUE(values.mayHave(shared));
  EXPECT_FALSE(values.mayHave(model));
  // "a.ms" is preferred but blank, so "b.ms" answers.
  EXPECT_EQ(values.number(latency), 12.0);
  EXPECT_EQ(values.number(model), std::nullopt);

  const auto b = attrs({{"m.name", str("llama")}});
  values.fill(b);
  EXPECT_FALSE(values.mayHave(latency));
  EXPECT_EQ(values.number(latency), std::nullopt);
  std::string scratch;
  EXPECT_EQ(values.text(model, scratch), "llama");
}

TEST(TelemetryKeyIndex, ListsBeyondSixtyFourAreAlwaysLookedUp) {
  TelemetryKeyIndex index;
  std::vector<TelemetryKeyIndex::List> lists;
  for (int i = 0; i < 70; ++i) lists.push_back(index.addTrackedList(std::vector<std::string>{"k" + std::to_string(i)}));
  TelemetryKeyIndex::Values values(index);
  const auto both = attrs({{"k69", integer(7)}, {"k3", integer(3)}});
  const auto one = attrs({{"k3", integer(3)}});
  values.fill(both);
  EXPECT_EQ(values.integer(lists[69]), 7);
  EXPECT_EQ(values.integer(lists[3]), 3);
  EXPECT_EQ(values.integer(lists[68]), std::nullopt);
  values.fill(one);
  EXPECT_EQ(values.integer(lists[69]), std::nullopt);
  EXPECT_TRUE(values.mayHave(lists[3]));
  EXPECT_FALSE(values.mayHave(lists[4]));
}

// Filling through the layout cache gives what a plain fill gives, for repeated layouts, layouts
// that differ only in a key text of equal length, and layouts that collide in the cache.
TEST(TelemetryKeyIndex, LayoutFillsMatchPlainFills) {
  TelemetryKeyIndex index;
  const auto first = index.addTrackedList(std::vector<std::string>{"gen_ai.request.model", "zolva.a"});
  const auto second = index.addTrackedList(std::vector<std::string>{"zolva.b"});
  std::vector<TelemetryAttributes> maps{
      attrs({{"gen_ai.request.model", str("m1")}, {"zolva.a", integer(1)}, {"x.pad", str("p")}}),
      attrs({{"gen_ai.request.model", str("m2")}, {"zolva.a", integer(2)}, {"x.pad", str("q")}}),
      attrs({{"gen_ai.request.model", str("m3")}, {"zolva.b", integer(3)}, {"x.pad", str("r")}}),
      attrs({{"gen_ai.request.model", str("m4")}, {"zolva.a", integer(4)}, {"x.pad", str("s")}}),
      attrs({}),
      attrs({{"zolva.b", integer(5)}}),
      attrs({{"zolva.c", integer(6)}}),
      attrs({{"zolva.b", integer(7)}}),
  };
  TelemetryKeyIndex::Values plain(index);
  TelemetryKeyIndex::Values cached(index);
  TelemetryKeyIndex::Layouts layouts;
  std::vector<std::uint64_t> stamps;
  for (int round = 0; round < 2; ++round) {
    for (const TelemetryAttributes& map : maps) {
      plain.fill(map);
      stamps.push_back(cached.fill(map, layouts));
      EXPECT_EQ(snapshot(index, plain), snapshot(index, cached));
      EXPECT_EQ(plain.mayHave(first), cached.mayHave(first));
      EXPECT_EQ(plain.mayHave(second), cached.mayHave(second));
      EXPECT_EQ(plain.empty(), cached.empty());
    }
  }
  // A repeated layout keeps its stamp; no keys, no stamp; and equal stamps always mean equal keys,
  // also for layouts of equal key lengths that replace each other in the cache.
  EXPECT_EQ(stamps[0], stamps[1]);
  EXPECT_NE(stamps[0], stamps[2]);
  EXPECT_EQ(stamps[4], 0u);
  auto keys = [&](std::size_t i) {
    std::vector<std::string> out;
    for (const auto& [key, value] : maps[i % maps.size()]) out.push_back(key);
    return out;
  };
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    for (std::size_t j = 0; j < stamps.size(); ++j) {
      if (stamps[i] == stamps[j]) {
        EXPECT_EQ(keys(i), keys(j)) << i << " " << j;
      }
    }
  }
  EXPECT_NE(stamps[5], stamps[6]);
}

}  // namespace
}  // namespace skorvel
