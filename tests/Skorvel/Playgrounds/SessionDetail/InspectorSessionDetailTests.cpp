// The inspector design: outline order and depth (orphans, equal starts, loops), the chronology,
// selection and stepping, attribute rows and failure fields, the chain, and the screen's keys.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorSessionDetailView.h"
#include "tests/Skorvel/Playgrounds/SessionDetail/SessionDetailFixtures.h"

namespace skorvel::test {
namespace {

namespace ui = platform::ui;
using Inspector = InspectorSessionDetailView;
using Value = tk::TelemetryAttributeValue;

// Writes each row as name:depth in row order, so one string comparison covers both the order and
// the nesting.
std::string outline(const tk::Trace& trace) {
  std::string out;
  for (const auto& row : InspectorRow::build(trace)) out += row.span.name + ":" + std::to_string(row.depth) + " ";
  return out;
}

TEST(InspectorOutline, DepthFirstRootsByStartOrphansAndLoopsLast) {
  // A second root starting before the first root's child still follows that whole subtree; an
  // orphan (parent not in the trace) is a root; equal-start children keep the end order.
  const auto trace = fixtureTrace("outline", {
                                                 {.id = 1, .name = "root", .start = 0, .end = 10},
                                                 {.id = 2, .name = "late-root", .start = 1, .end = 2},
                                                 {.id = 3, .parent = 1, .name = "child-long", .start = 3, .end = 9},
                                                 {.id = 4, .parent = 1, .name = "child-short", .start = 3, .end = 4},
                                                 {.id = 5, .parent = 4, .name = "grandchild", .start = 3.5, .end = 3.6},
                                                 {.id = 6, .parent = 99, .name = "orphan", .start = 0.5, .end = 1},
                                                 {.id = 7, .parent = 8, .name = "loop-a", .start = 5, .end = 6},
                                                 {.id = 8, .parent = 7, .name = "loop-b", .start = 6, .end = 7},
                                                 {.id = 9, .parent = 9, .name = "self", .start = 2, .end = 3},
                                             });
  // Roots go by start: root at 0, orphan at 0.5, late-root at 1. Each root's subtree is finished
  // before the next root. Both children of root start at 3, and child-short comes first because it
  // ends at 4 rather than 9. The spans whose parents form a loop are reached from no root, so they
  // follow at the end by start: self at 2, loop-a at 5, loop-b at 6.
  EXPECT_EQ(outline(trace),
            "root:0 child-short:1 grandchild:2 child-long:1 orphan:0 late-root:0 self:0 loop-a:1 loop-b:0 ");
  EXPECT_EQ(InspectorRow::build(trace).size(), 9u);  // one row per span, loops included
}

TEST(InspectorChronology, TwoEventsPerSpanInTimeOrder) {
  const auto trace = fixtureTrace("events", {{.id = 1, .name = "a", .start = 0, .end = 1},
                                             {.id = 2, .parent = 1, .name = "b", .start = 0.2, .end = 0.2, .error = true},
                                             {.id = 3, .parent = 1, .name = "c", .start = 0.2, .end = 0.5}});
  std::string out;
  for (const auto& e : InspectorEvent::build(trace))
    out += e.span.name + (e.kind == InspectorEvent::Kind::start ? "+" : e.kind == InspectorEvent::Kind::end ? "-" : "!") + " ";
  // b starts and fails at 0.2, and c starts at the same moment. Both events of b still come before
  // c+, so equal times keep the span order, and within one span the start comes first. A failed
  // span's second event is an error in place of an end, so the count stays at two per span.
  EXPECT_EQ(out, "a+ b+ b! c+ c- a- ");
  // Rounds to the nearest whole millisecond, 12.4 down and 12.6 up, and puts a plus before
  // positive values so that offsets read as offsets.
  EXPECT_EQ(Inspector::signedWholeMs(0.0124), "+12");
  EXPECT_EQ(Inspector::signedWholeMs(0.0126), "+13");
  EXPECT_EQ(Inspector::signedWholeMs(-0.003), "-3");  // the sign once
  // NaN has no whole number to round to, so it gets the dash.
  EXPECT_EQ(Inspector::wholeMs(std::numeric_limits<double>::quiet_NaN()), "\u2014");
}

TEST(InspectorSelection, DefaultsToTheFirstFailedSpanAndStepsWrapping) {
  const auto trace = fixtureTrace("select", {{.id = 1, .name = "root", .start = 0, .end = 1},
                                             {.id = 2, .parent = 1, .name = "ok", .start = 0.1, .end = 0.2},
                                             {.id = 3, .parent = 1, .name = "bad", .start = 0.3, .end = 0.4, .error = true}});
  const std::string root = tk::TelemetrySpanId{1}.text(), bad = tk::TelemetrySpanId{3}.text();
  EXPECT_EQ(Inspector::defaultSelection(trace), bad);
  // With no failure, the earliest span is chosen by its start, not by its place in the list: id 4
  // is given second but starts at 0.
  EXPECT_EQ(Inspector::defaultSelection(fixtureTrace("clean", {{.id = 5, .start = 1, .end = 2}, {.id = 4, .start = 0, .end = 3}})),
            tk::TelemetrySpanId{4}.text());
  // The rows are root, ok, bad. Stepping past either end comes round to the other.
  EXPECT_EQ(Inspector::steppedSelection(trace, root, -1), bad);  // up from the first row: the last
  EXPECT_EQ(Inspector::steppedSelection(trace, bad, 1), root);
  EXPECT_EQ(Inspector::steppedSelection(trace, std::nullopt, 1), root);
  // When the current id is missing or not in the trace there is no row to step from. The result is
  // then the first row for both directions, so stepping up does not give the last.
  EXPECT_EQ(Inspector::steppedSelection(trace, std::string("nomatch"), -1), root);
  // An unknown id falls back to the first span. This is not the default selection, which in this
  // trace would be bad.
  EXPECT_EQ(Inspector::selectedSpan(trace, std::string("nomatch"))->name, "root");
  EXPECT_EQ(Inspector::selectedSpan(trace, bad)->name, "bad");
}

TEST(InspectorAttributes, SortedCappedWithoutErrorFieldsAndFailureFallbacks) {
  tk::TelemetrySpan span;
  for (int i = 0; i < 35; ++i) {
    char key[16];
    // Keys go in from k34 down to k00, so a result starting at k00 proves the rows are sorted and
    // not left in insertion order. Two digits make text order and number order agree.
    std::snprintf(key, sizeof key, "k%02d", 34 - i);
    span.attributes.insert_or_assign(key, Value::makeInt(i));
  }
  span.attributes.insert_or_assign("Zeta", Value::makeString("upper first"));
  // Error fields are left out of the rows whatever their type. This key would sort between Zeta
  // and k00, so rows[1] being k00 shows that it is gone.
  span.attributes.insert_or_assign("error.kind", Value::makeInt(7));
  auto rows = Inspector::attributeRows(span);
  // Of the 36 remaining attributes, 20 are kept. The cap comes after the sort: Zeta and then k00
  // to k18.
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0].key, "Zeta");  // upper-case ASCII sorts first
  EXPECT_EQ(rows[1].key, "k00");
  EXPECT_EQ(rows[19].key, "k18");
  EXPECT_EQ(Inspector::errorKind(span), "UNKNOWN");  // a number is no kind
  EXPECT_EQ(Inspector::errorMessage(span), "(no message)");

  tk::TelemetrySpan onlyErrors;
  onlyErrors.attributes.insert_or_assign("error.kind", Value::makeString("timeout"));
  onlyErrors.attributes.insert_or_assign("error.message", Value::makeString("took too long"));
  EXPECT_TRUE(Inspector::attributeRows(onlyErrors).empty());
  // The kind is shown in capitals, while the message keeps its own spelling.
  EXPECT_EQ(Inspector::errorKind(onlyErrors), "TIMEOUT");
  EXPECT_EQ(Inspector::errorMessage(onlyErrors), "took too long");
  // Replaces the string with a bool under the same key. Only a string counts as a message, so the
  // fallback text returns even though the attribute exists.
  onlyErrors.attributes.insert_or_assign("error.message", Value::makeBool(true));
  EXPECT_EQ(Inspector::errorMessage(onlyErrors), "(no message)");
}

TEST(InspectorChain, ParentSiblingsAndChildren) {
  const auto trace = fixtureTrace("chain", {{.id = 1, .name = "root", .start = 0, .end = 1},
                                            {.id = 2, .parent = 1, .name = "a", .start = 0.1, .end = 0.2},
                                            {.id = 3, .parent = 1, .name = "b", .start = 0.2, .end = 0.3},
                                            {.id = 4, .parent = 1, .name = "c", .start = 0.3, .end = 0.4},
                                            {.id = 5, .parent = 42, .name = "orphan", .start = 0.5, .end = 0.6}});
  // The ordered spans follow the starts, so index 0 is root, 1 is a and 4 is the orphan.
  const auto spans = trace.orderedSpans();
  auto root = Inspector::chain(trace, spans[0]);
  EXPECT_EQ(root.parentText, "\u2014 root \u2014");
  // The orphan also shows as a root, but it is not counted as a sibling of the real one.
  EXPECT_EQ(root.siblingsText, "0 others");
  EXPECT_EQ(root.childrenText, "3");
  auto a = Inspector::chain(trace, spans[1]);
  EXPECT_EQ(a.parentText, "root");
  // Siblings are the other spans under the same parent, the span itself left out: b and c for a.
  EXPECT_EQ(a.siblingsText, "2 others");
  auto orphan = Inspector::chain(trace, spans[4]);
  // The span names parent 42, which is not in the trace. It therefore has no parent to jump to and
  // reads as a root.
  EXPECT_FALSE(orphan.parent);
  EXPECT_EQ(orphan.parentText, "\u2014 root \u2014");
}

// An attribute key longer than its column keeps both its ends and reads whole on hover.
TEST(InspectorScreen, ALongAttributeKeyKeepsBothEndsAndShowsWholeOnHover) {
  ui::test::ensureApplication();
  const std::string key = "device.gpu.utilization_pct_of_peak";
  auto session = fixtureSession({.id = "keys", .spans = {{.id = 1, .name = "agent.run", .start = 0, .end = 1,
                                                          .attributes = {{key, Value::makeString("87")}}}}});
  ui::test::Harness h(ui::View(Inspector{.session = session}), {1600, 1000});
  h.settle();
  // The lookup takes the whole key even though the column draws a shortened one. The drawn form
  // has to be read from the node itself.
  const auto found = h.findText(key);
  ASSERT_TRUE(found.exists());
  EXPECT_EQ(found.help(), key);
  const auto shown = found.element()->node->drawnCutText(*found.element());
  // The value is read through the pointer just below, so the test must stop here when there is no
  // cut text.
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->starts_with("device.")) << *shown;
  EXPECT_TRUE(shown->ends_with("of_peak")) << *shown;
}

TEST(InspectorScreen, ArrowsStepTheOutlineAndTheJumpWalksToTheRoot) {
  ui::test::ensureApplication();
  // The spans form one chain, agent.run, plan, tool.call, so the outline has one row per level and
  // two jumps lead from the last row to the root.
  auto session = fixtureSession({.id = "insp", .errors = 1,
                                 .spans = {{.id = 1, .name = "agent.run", .start = 0, .end = 1},
                                           {.id = 2, .parent = 1, .name = "plan", .start = 0.1, .end = 0.5},
                                           {.id = 3, .parent = 2, .name = "tool.call", .start = 0.2, .end = 0.3, .error = true,
                                            .attributes = {{"error.message", Value::makeString("boom")}}}}});
  ui::test::Harness h(ui::View(Inspector{.session = session}), {1600, 1000});
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 tool.call").exists());  // the first failed span
  EXPECT_TRUE(h.findText("boom").exists());
  EXPECT_TRUE(h.findText("FAILURE").exists());
  EXPECT_TRUE(h.findText("3 spans").exists());
  EXPECT_TRUE(h.findText("6 events").exists());

  // Each key press is followed by settle, because the texts checked next come from the screen
  // rebuilt with the new selection.
  EXPECT_TRUE(h.key(ui::KeyEquivalent::downArrow));  // the last row: on to the first
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 agent.run").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent::upArrow));
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 tool.call").exists());
  EXPECT_FALSE(h.key('7'));  // left to the playground root

  // A click on an outline row or a chronology row selects its span.
  auto plans = h.findAllText("plan");
  // The chain names plan only because its child tool.call is selected. The count therefore depends
  // on the selection made by the key presses above.
  ASSERT_EQ(plans.size(), 4u);  // the outline row, the chain's parent, its start and its end
  h.click(plans[0].frame().center());
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 plan").exists());
  // Matches come in tree order with the chronology after the outline. agent.run ends last, so its
  // end event is the last match.
  h.click(h.findAllText("agent.run").back().frame().center());  // its end in the chronology
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 agent.run").exists());
  // Goes back to the deepest span through its outline row, so that the jumps below have two levels
  // to climb.
  h.click(h.findAllText("tool.call")[0].frame().center());
  h.settle();

  ASSERT_TRUE(h.press("Jump to parent"));
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 plan").exists());
  // The second press needs the settle before it: the button must first be rebuilt for plan, whose
  // parent is agent.run.
  ASSERT_TRUE(h.press("Jump to parent"));
  h.settle();
  EXPECT_TRUE(h.findText("selected \u00B7 agent.run").exists());
  EXPECT_FALSE(h.findLabel("Jump to parent").exists());  // the root has no parent to jump to
  EXPECT_TRUE(h.findText("\u2014 root \u2014").exists());
}

}  // namespace
}  // namespace skorvel::test
