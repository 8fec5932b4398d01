/*
 * Checks how spans and their events become the rows of an event stream, and how that list is
 * summarised, filtered and selected from. The tests build spans with a few events, pass them
 * through makeItems and read the sorted result. Summary, category chips, filter and selection then
 * work on that same list. Row texts are views into storage that travels with the list, so the last
 * two tests move a list and a TextArena and read the old views again.
 */
#include <gtest/gtest.h>

#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"
#include "tests/Skorvel/TraceWorkspace/WorkspaceTraces.h"

namespace {

using namespace workspacetest;
using namespace skorvel;
using V = TelemetryAttributeValue;

// Below one second the text is whole milliseconds, from there on seconds with two decimals and no
// minutes, so 999.999 gives "+1000.00s". The plus is a fixed prefix, hence "+-0ms" for a tiny
// negative time. Halves go to the even neighbour: 0.5 ms prints 0 and 1.5 ms prints 2.
TEST(EventStreamModel, TimesAndPreview) {
  struct Case { double seconds; const char* text; };
  for (Case c : {Case{0.25, "+250ms"}, Case{0.9994, "+999ms"}, Case{1, "+1.00s"}, Case{0.0004, "+0ms"}, Case{1.5, "+1.50s"}, Case{12.345, "+12.35s"},
                 Case{-0.0004, "+-0ms"}, Case{0.0005, "+0ms"}, Case{0.0015, "+2ms"}, Case{999.999, "+1000.00s"}})
    EXPECT_EQ(TraceWorkspaceEventItem::formatRelativeTime(c.seconds), c.text) << c.seconds;
  zolva::tracekit::TelemetryAttributes a;
  EXPECT_EQ(TraceWorkspaceEventItem::attributePreview(a), "-");
  // "b" goes in before "a", yet the preview shows "a": the smallest key is chosen, not the first
  // one inserted.
  a["b"] = V::makeInt(1);
  a["a"] = V::makeBool(true);
  EXPECT_EQ(TraceWorkspaceEventItem::attributePreview(a), "a=true");
  zolva::tracekit::TelemetryAttributes d;
  // A whole-number double keeps its ".0", which tells it apart from an integer attribute.
  d["k"] = V::makeDouble(2.0);
  EXPECT_EQ(TraceWorkspaceEventItem::attributePreview(d), "k=2.0");
}

TEST(EventStreamModel, CategoriesAndSeverities) {
  auto ok = span(1, 0, 5, "planner");
  // The anomaly score moves this first token out of the lifecycle category and into anomalies.
  ok.events = {event(1, "zolva.first_token", {{"zolva.anomaly.score", V::makeDouble(0.9)}}),
               event(2, "zolva.hw.thermal"), event(3, "zolva.policy.check"), event(4, "zolva.recommendation"),
               event(4.5, "custom")};
  auto failed = span(2, 0, 5, "tool");
  // Two of the event names repeat on a span with error status. That status lifts the first token
  // from warning to error and the policy check from normal to error. The empty message does not
  // weaken the status.
  failed.status = zolva::tracekit::TelemetryStatus::error("");
  failed.events = {event(1.2, "zolva.first_token", {{"zolva.anomaly.score", V::makeDouble(0.9)}}), event(1.3, "zolva.policy.check")};
  auto items = TraceWorkspaceEventItem::makeItems(trace({ok, failed}));
  ASSERT_EQ(items.size(), 7u);
  // Returns a copy of the first row whose span id ends in the given hex digit and whose name
  // matches. A miss records a failure and hands back a default item, so the remaining expectations
  // still run.
  auto find = [&](const std::string& spanHexTail, const std::string& name) {
    for (auto& i : items)
      if (i.spanId.ends_with(spanHexTail) && i.name == name) return i;
    ADD_FAILURE() << name;
    return TraceWorkspaceEventItem{};
  };
  EXPECT_EQ(find("1", "zolva.first_token").category, EventCategory::anomalies);
  EXPECT_EQ(find("1", "zolva.first_token").severity, TraceWorkspaceEventSeverity::warning);
  EXPECT_EQ(find("2", "zolva.first_token").severity, TraceWorkspaceEventSeverity::error);
  EXPECT_EQ(find("1", "zolva.hw.thermal").severity, TraceWorkspaceEventSeverity::warning);
  EXPECT_EQ(find("1", "zolva.policy.check").severity, TraceWorkspaceEventSeverity::normal);
  EXPECT_EQ(find("2", "zolva.policy.check").severity, TraceWorkspaceEventSeverity::error);
  EXPECT_EQ(find("1", "zolva.recommendation").category, EventCategory::recommendations);
  EXPECT_EQ(find("1", "custom").category, EventCategory::uncategorized);

  TraceWorkspaceEventSummary s(items);
  // The counts add up to the seven rows: 2 anomalies, 1 hardware, 2 policy, 1 recommendation and 1
  // uncategorized.
  EXPECT_EQ(s.eventCount, 7);
  EXPECT_EQ(s.anomalyCount, 2);
  EXPECT_EQ(s.hardwareCount, 1);
  EXPECT_EQ(s.policyCount, 2);
  EXPECT_EQ(s.recommendationCount, 1);
  auto chips = eventstream::categories(items);
  ASSERT_EQ(chips.size(), 5u);  // no lifecycle row: both first tokens are anomalies
  // Policy and anomalies both count 2 here and policy stands first; uncategorized closes the list.
  EXPECT_EQ(chips[0], (TraceWorkspaceEventCategoryCount{EventCategory::policy, 2}));
  EXPECT_EQ(chips.back(), (TraceWorkspaceEventCategoryCount{EventCategory::uncategorized, 1}));
  EXPECT_EQ(eventstream::filter(items, EventCategory::policy).size(), 2u);
  // An empty category means no filter, not "rows without a category".
  EXPECT_EQ(eventstream::filter(items, std::nullopt).size(), 7u);
  EXPECT_EQ(eventstream::chipLabel(EventCategory::recommendations), "Recommendations");
  EXPECT_EQ(eventstream::badgeText(EventCategory::uncategorized), "UNCATEGORIZED");
}

// A recorded exception is an anomaly row at error severity, also on a span whose status was left
// unset, and counts as an anomaly.
TEST(EventStreamModel, ExceptionEventIsAnErrorAnomaly) {
  auto unset = span(1, 0, 5, "tool");
  unset.events = {event(1, "exception", {{"exception.type", V::makeString("TimeoutError")},
                                         {"exception.message", V::makeString("timed out")},
                                         {"exception.stacktrace", V::makeString("at fetch (x.js:1:1)")}}),
                  event(2, "custom")};
  const auto items = TraceWorkspaceEventItem::makeItems(trace({unset}));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].category, EventCategory::anomalies);
  EXPECT_EQ(items[0].severity, TraceWorkspaceEventSeverity::error);
  // The exception raises its own row alone; its neighbour on the same span stays normal.
  EXPECT_EQ(items[1].severity, TraceWorkspaceEventSeverity::normal);
  EXPECT_EQ(TraceWorkspaceEventSummary(items).anomalyCount, 1);
}

TEST(EventStreamModel, OrderIdsAndSources) {
  auto a = span(1, 0, 5, "alpha");
  // A blank tool name counts as absent, so the source falls through to "tool.name", whose value is
  // trimmed to "search". The raw span name of the third span, used as the last resort, keeps its
  // spaces.
  a.attributes["gen_ai.tool.name"] = V::makeString("   ");
  a.attributes["tool.name"] = V::makeString(" search ");
  // Recorded out of time order, with two events equal in name and time, to test both the sorting
  // and the uniqueness of ids.
  a.events = {event(2, "second"), event(1, "same", {}), event(1, "same")};
  auto b = span(2, 0.5, 5, "beta");
  b.attributes["gen_ai.request.model"] = V::makeString("llama");
  b.events = {event(1, "b-same")};
  auto c = span(3, 0.6, 5, "  raw name ");
  c.events = {event(-1, "early")};
  // The spans are passed as b, a, c. At the shared time of 1 s the two rows of a still come before
  // that of b.
  auto items = TraceWorkspaceEventItem::makeItems(trace({b, a, c}));
  std::vector<std::string> names;
  for (auto& i : items) names.emplace_back(i.name);
  EXPECT_EQ(names, (std::vector<std::string>{"early", "same", "same", "b-same", "second"}));
  // The last part of an id is the event's position in its span's own list, not its row. "second"
  // holds position 0, so the twins get 1 and 2 and stay distinct.
  EXPECT_EQ(items[1].id, "0000000000000001:800000001.0:same:1");
  EXPECT_EQ(items[2].id, "0000000000000001:800000001.0:same:2");
  EXPECT_EQ(items[1].source, "search");
  EXPECT_EQ(items[3].source, "llama");
  EXPECT_EQ(items[0].source, "  raw name ");
  // Relative time counts from the start of the trace, not of the event's span: against its own
  // span, which starts at 0.6 s, this event would read -1.6.
  EXPECT_DOUBLE_EQ(items[0].relativeTime, -1);
  EXPECT_EQ(items[0].time, "+-1000ms");
  EXPECT_TRUE(TraceWorkspaceEventItem::makeItems(trace({span(9, 0, 1)})).empty());
  EXPECT_EQ(TraceWorkspaceEventSummary({}), TraceWorkspaceEventSummary({}));
}

TEST(EventStreamModel, SelectionRules) {
  auto a = span(1, 0, 5);
  a.events = {event(1, "x"), event(2, "y")};
  auto b = span(2, 0, 5);
  b.events = {event(1.5, "z")};
  auto items = TraceWorkspaceEventItem::makeItems(trace({a, b}));
  const std::string spanA = a.spanId.text(), spanB = b.spanId.text();
  // The rows are x, z, y by time. With no row chosen, the first row of the selected span is taken,
  // here z.
  EXPECT_EQ(eventstream::selectedEventID(items, std::nullopt, spanB), items[1].id);
  EXPECT_EQ(eventstream::selectedEventID(items, std::string(items[2].id), spanB), items[2].id);  // a clicked row keeps its highlight
  // An id that is no longer in the list is treated like no choice and falls back to the span's
  // first row.
  EXPECT_EQ(eventstream::selectedEventID(items, std::string("gone"), spanA), items[0].id);
  EXPECT_FALSE(eventstream::selectedEventID(items, std::nullopt, "0000000000000009").has_value());
  EXPECT_EQ(eventstream::selectedSource(items, std::nullopt), "-");
  EXPECT_EQ(eventstream::selectedSource(items, std::string("gone")), "-");
  EXPECT_EQ(eventstream::selectedSource(items, std::string(items[0].id)), "span");
}

TEST(EventStreamModel, TextsLiveInTheList) {
  auto a = span(0xabc, 0, 5, "alpha");
  // The value of 100 characters must reach the preview uncut.
  a.events = {event(1, "first", {{"k", V::makeString(std::string(100, 'v'))}}), event(2, "second")};
  auto b = span(0xdef, 0, 5, "alpha");
  b.events = {event(1.5, "third")};
  auto made = TraceWorkspaceEventItem::makeItems(trace({a, b}));
  // Moving the list keeps every view: the texts stay where they were.
  const TraceWorkspaceEventItem* before = made.data();
  TraceWorkspaceEventItems items = std::move(made);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items.data(), before);
  EXPECT_EQ(items[0].id, "0000000000000abc:800000001.0:first:0");
  EXPECT_EQ(items[0].spanId, "0000000000000abc");
  EXPECT_EQ(items[0].name, "first");
  std::string preview(100, 'v');
  preview.insert(0, "k=");
  EXPECT_EQ(items[0].attribute, preview);
  EXPECT_EQ(items[1].spanId, "0000000000000def");
  EXPECT_EQ(items[1].source, "alpha");
  EXPECT_EQ(items[1].source.data(), items[0].source.data());  // one text per span name
  EXPECT_EQ(items[2].time, "+2.00s");
  EXPECT_EQ(items[2].attribute, "-");
}

TEST(TextArena, ViewsOutliveMovesAndBlocks) {
  TextArena arena;
  EXPECT_TRUE(arena.copy("").empty());
  // The views from here on are taken before, during and after the oversized copy, so a block that
  // moved or was reused would show up in the checks below.
  const std::string_view joined = arena.append({"ab", ":", "cd"});
  EXPECT_EQ(joined, "ab:cd");
  const std::string big(TextArena::blockSize + 10, 'x');
  const std::string_view large = arena.copy(big);  // a block of its own
  const std::string_view after = arena.copy("next");
  std::vector<std::string_view> many;
  // The string from to_string dies at the end of this statement, so append has to copy the bytes
  // rather than refer to them.
  for (int i = 0; i < 20'000; ++i) many.push_back(arena.append({"text-", std::to_string(i)}));
  TextArena moved = std::move(arena);
  TextArena assigned;
  // Covers move construction and move assignment in one chain; the views must still read correctly
  // after both.
  assigned = std::move(moved);
  EXPECT_EQ(joined, "ab:cd");
  EXPECT_EQ(large, big);
  EXPECT_EQ(after, "next");
  EXPECT_EQ(many.front(), "text-0");
  EXPECT_EQ(many.back(), "text-19999");
  EXPECT_GE(assigned.capacity(), 2 * TextArena::blockSize);
  EXPECT_EQ(moved.capacity(), 0u);
  EXPECT_EQ(moved.copy("again"), "again");  // a moved-from arena starts afresh
}

}  // namespace
