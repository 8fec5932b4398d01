// The timeline design: row order and depths (orphans, cycles, duplicates, a 10,000-deep chain),
// selection stepping and zoom bounds, and the screen's scale, inspector and keys.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/TimelineSessionDetailView.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using Timeline = TimelineSessionDetailView;
using Row = Timeline::TimelineRow;

// Tests the timeline design from its pure helpers up to the rendered screen. Small traces are
// turned into rows by the build step, and the selection and zoom functions are then checked on
// those rows or on plain numbers. The screen tests wrap the same view in a harness and read scale,
// inspector and key handling from the texts it shows. Span ids are numbers in the specs but text
// in the selection state, and this helper converts between the two.
std::string hex(std::uint64_t id) { return tk::TelemetrySpanId{id}.text(); }

// Reduces rows to pairs of span id and depth, so that one comparison covers both the sequence and
// the nesting.
std::vector<std::pair<std::uint64_t, std::int64_t>> order(const std::vector<Row>& rows) {
  std::vector<std::pair<std::uint64_t, std::int64_t>> out;
  for (const auto& row : rows) out.emplace_back(row.span->spanId.id, row.depth);
  return out;
}

TEST(TimelineRows, DepthFirstByStartWithOrphansAndCyclesLast) {
  const auto trace = fixtureTrace("t", {
                                           {.id = 1, .start = 0, .end = 1},
                                           {.id = 2, .parent = 1, .start = 0.5, .end = 0.6},
                                           {.id = 3, .parent = 1, .start = 0.2, .end = 0.3},
                                           {.id = 4, .parent = 3, .start = 0.25, .end = 0.26},
                                           {.id = 5, .parent = 99, .start = 0.1, .end = 0.2},  // parent missing: a root
                                           {.id = 6, .parent = 7, .start = 0.05, .end = 0.1},  // 6 and 7 loop
                                           {.id = 7, .parent = 6, .start = 0.06, .end = 0.1},
                                           {.id = 8, .parent = 8, .start = 0.07, .end = 0.1},  // its own parent
                                       });
  // Under root 1, span 3 (start 0.2) comes before 2 (start 0.5), with 4 nested beneath 3 at depth
  // 2. Span 5 is a root because parent 99 is absent. Spans 6, 7 and 8 cannot be reached from any
  // root, so they follow at depth 0 even though 6 starts at 0.05, earlier than 5 at 0.1. No span
  // is dropped or listed twice.
  EXPECT_EQ(order(Row::build(trace)), (std::vector<std::pair<std::uint64_t, std::int64_t>>{
                                          {1, 0}, {3, 1}, {4, 2}, {2, 1}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}));
}

TEST(TimelineRows, EqualStartsKeepTraceOrder) {
  // Both children start at 0.1, so start time alone cannot order them; a sort that is not stable
  // could swap them from one run to the next or between libraries.
  const auto trace = fixtureTrace("e", {{.id = 1, .start = 0, .end = 1},
                                        {.id = 2, .parent = 1, .name = "a", .start = 0.1, .end = 0.2},
                                        {.id = 3, .parent = 1, .name = "b", .start = 0.1, .end = 0.3}});
  const auto rows = Row::build(trace);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].span->name, "a");
  EXPECT_EQ(rows[2].span->name, "b");
}

TEST(TimelineRows, ADeepChainEndsWithoutRecursion) {
  std::vector<SpanSpec> chain;
  constexpr int depth = 10'000;
  // Each span is the parent of the next. Starts grow by a microsecond, so the last is at 0.01,
  // well before the common end of 1. A walk that called itself per level would need 10,000 nested
  // frames here.
  for (int i = 1; i <= depth; ++i)
    chain.push_back({.id = std::uint64_t(i), .parent = i == 1 ? std::nullopt : std::optional<std::uint64_t>(i - 1),
                     .start = i * 1e-6, .end = 1});
  const auto rows = Row::build(fixtureTrace("deep", chain));
  ASSERT_EQ(rows.size(), std::size_t(depth));
  // The root has depth 0, so the last of 10,000 spans has depth 9,999.
  EXPECT_EQ(rows.back().depth, depth - 1);
}

TEST(TimelineState, SelectionWrapsAndZoomStaysInBounds) {
  const auto trace = fixtureTrace("s", {{.id = 1, .end = 1}, {.id = 2, .parent = 1, .start = 0.1, .end = 0.2, .error = true},
                                        {.id = 3, .parent = 1, .start = 0.3, .end = 0.4}});
  const auto rows = Row::build(trace);
  // An error span wins over the root that precedes it; the next line shows the fallback when no
  // span has failed.
  EXPECT_EQ(Timeline::initialSelection(trace), hex(2));  // the first error span
  EXPECT_EQ(Timeline::initialSelection(fixtureTrace("c", {{.id = 9, .end = 1}})), hex(9));
  // The rows are 1, 2, 3, so a step forward from 3 wraps to 1 and a step back from 1 wraps to 3.
  EXPECT_EQ(Timeline::steppedSelection(rows, hex(3), 1), hex(1));
  EXPECT_EQ(Timeline::steppedSelection(rows, hex(1), -1), hex(3));
  // A selection that is not among the rows, or no selection, lands on the first row whatever the
  // direction. Wrapping backwards from "nowhere" would give 3 instead.
  EXPECT_EQ(Timeline::steppedSelection(rows, std::string("nope"), -1), hex(1));
  EXPECT_EQ(Timeline::steppedSelection(rows, std::nullopt, 1), hex(1));
  // With no rows there is nothing to select, so the old id is not kept.
  EXPECT_EQ(Timeline::steppedSelection({}, hex(1), 1), std::nullopt);

  // 8.0 and 0.25 are the limits: a further step in the same direction returns the limit itself.
  EXPECT_EQ(Timeline::zoomedIn(8.0), 8.0);
  EXPECT_EQ(Timeline::zoomedOut(0.25), 0.25);
  EXPECT_EQ(Timeline::zoomLabel(8.0), "800%");
  EXPECT_EQ(Timeline::zoomLabel(0.25), "25%");
  EXPECT_EQ(Timeline::zoomLabel(Timeline::zoomedIn(Timeline::zoomedIn(1.0))), "150%");
}

class TimelineScreenTest : public ::testing::Test {
 protected:
  TimelineScreenTest() { ui::test::ensureApplication(); }
  // As a member of the fixture it outlives the harnesses, which are locals of the test bodies.
  playgrounds::FixedPlaygroundClock clock{kFixtureStart + 3600};

  Timeline viewOf(SessionSummary session) {
    Timeline view{.session = std::move(session)};
    // The callback captures the fixture, which is still alive when a test's harness is destroyed,
    // so the count can be read after the close key.
    view.onClose = [this] { ++closed; };
    return view;
  }
  int closed = 0;
};

TEST_F(TimelineScreenTest, ScaleInspectorKeysAndClose) {
  std::vector<SpanSpec> spans{{.id = 1, .name = "root", .end = 1.2},
                              {.id = 2, .parent = 1, .name = "bad", .start = 0.1, .end = 0.6995, .error = true}};
  ui::test::Harness h{ui::View(viewOf(fixtureSession({.id = "tl", .errors = 1, .spans = spans}))), {1600, 1000}};
  // The root lasts 1.2 s, which gives scale marks 300 ms apart. The error span is selected at
  // first, and with neither kind nor message set it shows the two placeholder texts. It runs from
  // 0.1 to 0.6995 s, that is 599.5 ms, so "600 ms" is both a scale mark and its duration. As the
  // root's only child it has "0 others".
  for (std::string_view text : {"SPAN TREE", "100%", "0 ms", "300 ms", "600 ms", "900 ms", "1200 ms", "FAILURE", "UNKNOWN",
                                "(no message)", "600 ms", "1 ERROR", "ATTRIBUTES \u00B7 0", "2 spans \u00B7 1.20s", "0 others"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));  // from the error span to... the first row again
  EXPECT_TRUE(h.findText("\u2014 root \u2014").exists());
  // The typed text is passed along with the key. Two presses take the zoom from 100% to 150%, and
  // 0 then resets it.
  EXPECT_TRUE(h.key(ui::KeyEquivalent('='), ui::EventModifiers::none, "="));
  EXPECT_TRUE(h.key(ui::KeyEquivalent('='), ui::EventModifiers::none, "="));
  EXPECT_TRUE(h.findText("150%").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent('0'), ui::EventModifiers::none, "0"));
  EXPECT_TRUE(h.findText("100%").exists());
  EXPECT_FALSE(h.key(ui::KeyEquivalent('5'), ui::EventModifiers::none, "5"));  // other digits go on to the root
  EXPECT_TRUE(h.key(ui::KeyEquivalent::escape));
  EXPECT_EQ(closed, 1);
}

TEST_F(TimelineScreenTest, OneMillisecondTraceScaleAndShortLivedInspector) {
  std::vector<SpanSpec> spans{{.id = 1, .name = "only", .end = 0.001}};
  ui::test::Harness h{ui::View(viewOf(fixtureSession({.id = "ms", .spans = spans}))), {1600, 1000}};
  // At one millisecond the inner marks are fractions of a millisecond, so whole-number labels
  // repeat: "0 ms" is expected four times before "1 ms" is reached.
  EXPECT_EQ(h.findAllText("0 ms").size(), 4u);
  EXPECT_TRUE(h.findText("1 ms").exists());
  EXPECT_TRUE(h.findText("HEALTHY").exists());
  EXPECT_TRUE(h.findText("\u2014 root \u2014").exists());
}

TEST_F(TimelineScreenTest, InspectorAttributesChainAndRoundedDurationGlow) {
  std::vector<SpanSpec> spans{{.id = 1, .name = "root", .end = 1.2}};
  // Four identical children: the root counts 4, and each child has 3 others beside it. Each lasts
  // 599.5 ms, to exercise the rounding.
  for (std::uint64_t i = 2; i <= 5; ++i) spans.push_back({.id = i, .parent = 1, .name = "child" + std::to_string(i), .start = 0.1, .end = 0.1 + 0.5995});
  auto session = fixtureSession({.id = "insp", .spans = spans});
  // 25 attributes on the selected span, plus the two error keys that are never listed.
  auto trace = session.trace;
  // The attributes are set on copies of the spans, from which a new trace is then made. Index 0 is
  // the root, which is also the selected span since none has an error.
  std::vector<tk::TelemetrySpan> copies(trace.orderedSpans().begin(), trace.orderedSpans().end());
  // The zero padding makes text order equal number order (k09 before k10), so a list cut at 20
  // ends at exactly k19.
  for (int i = 0; i < 25; ++i) copies[0].attributes["k" + std::string(i < 10 ? "0" : "") + std::to_string(i)] = tk::TelemetryAttributeValue::makeInt(i);
  copies[0].attributes["error.kind"] = tk::TelemetryAttributeValue::makeString("timeout");
  session.trace = *tk::Trace::make(fixtureID("insp"), copies);
  ui::test::Harness h{ui::View(viewOf(session)), {1600, 1400}};
  EXPECT_TRUE(h.findText("ATTRIBUTES \u00B7 20").exists());
  EXPECT_TRUE(h.findText("k19").exists());
  EXPECT_FALSE(h.findText("k20").exists());
  // The kind would sort ahead of every "k" name, so its absence comes from being left out and not
  // from the limit of 20.
  EXPECT_FALSE(h.findText("error.kind").exists());
  EXPECT_TRUE(h.findText("\u2014 root \u2014").exists());
  EXPECT_TRUE(h.findText("4").exists());  // children
  // Moves from the root to its first child, which has no attributes and no children of its own.
  h.key(ui::KeyEquivalent::downArrow);
  EXPECT_TRUE(h.findText("3 others").exists());
  EXPECT_TRUE(h.findText("600 ms").exists());  // 599.5 ms reads, and glows, as 600
  EXPECT_TRUE(h.findText("ATTRIBUTES \u00B7 0").exists());
  EXPECT_TRUE(h.findText("\u2014 none \u2014").exists());
}

TEST(TimelineState, LeavingARowClearsOnlyItsOwnHover) {
  Timeline::State state;
  Timeline::hoverRow(state, "a", true);
  Timeline::hoverRow(state, "b", true);   // straight onto the neighbour...
  // By now the state holds "b", so the late leave of "a" must be ignored. Clearing without
  // comparing ids would remove the highlight while the pointer rests on "b".
  Timeline::hoverRow(state, "a", false);  // ...whose leave comes after the enter
  EXPECT_EQ(state.hoveredSpanID, "b");
  Timeline::hoverRow(state, "b", false);
  EXPECT_EQ(state.hoveredSpanID, std::nullopt);
}

}  // namespace
}  // namespace skorvel::test
