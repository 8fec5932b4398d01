// The drill-down of one evaluated item: issue order, selection, highlighted lines and the diff.
#include "Skorvel/Pages/Evals/Components/Drilldown/EvalDrilldown.h"

#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using Issue = EvalIssueRow::IssueItem;

EvalGateViolation violation(std::string id, bool blocking, EvalViolationSeverity severity = EvalViolationSeverity::high) {
  EvalGateViolation v;
  v.id = std::move(id);
  // Reads v.id, since the parameter has been moved from by now.
  v.message = "Gate " + v.id;
  v.expected = "B";
  v.actual = "D";
  v.blocking = blocking;
  v.severity = severity;
  return v;
}

// Each pair becomes one evidence range, first and last line as given and unchecked, so a test can
// pass ranges that name no lines.
PromptResponseIssue qualityIssue(std::string id, std::vector<std::pair<int, int>> lines) {
  PromptResponseIssue i;
  i.id = std::move(id);
  i.title = "Issue " + i.id;
  i.detail = "detail";
  i.recommendation = "fix it";
  for (auto [a, b] : lines) {
    PromptResponseEvidenceRange r;
    r.lineStart = a;
    r.lineEnd = b;
    i.evidence.push_back(r);
  }
  return i;
}

// One blocking and one non-blocking gate, a request issue whose two ranges overlap and stand out
// of order, and a response issue without evidence, over a four-line request body.
EvalRunItemResult item() {
  EvalRunItemResult r;
  r.gateViolations = {violation("a", true), violation("b", false)};
  r.requestQuality.issues = {qualityIssue("thin-context", {{3, 3}, {2, 4}})};
  r.responseQuality.issues = {qualityIssue("x", {})};
  r.requestBody = "one\ntwo\nthree\nfour";
  return r;
}

TEST(EvalDrilldown, GathersIssuesInSourceOrder) {
  const auto issues = EvalEvidencePanel::issues(item());
  ASSERT_EQ(issues.size(), 4u);
  // The source is put before the id, so a request issue and a response issue with the same id
  // would stay apart.
  EXPECT_EQ(issues[0].id, "gate-a");
  EXPECT_EQ(issues[1].id, "gate-b");
  EXPECT_EQ(issues[2].id, "request-thin-context");
  // Counts the ranges, not the lines: 3-3 lies within 2-4 and still counts.
  EXPECT_EQ(issues[2].evidenceCount, 2);
  EXPECT_EQ(issues[3].id, "response-x");
  EXPECT_EQ(issues[3].evidenceCount, 0);
}

TEST(EvalDrilldown, ResolvesTheSelection) {
  const auto r = item();
  auto gate = EvalEvidencePanel::selectedIssue(r, "gate-a");
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->detail, "Expected: B\nActual: D");
  EXPECT_EQ(gate->recommendation, "This is a blocking violation.");
  EXPECT_FALSE(gate->evidenceText);
  EXPECT_EQ(EvalEvidencePanel::selectedIssue(r, "gate-b")->recommendation, "This is a non-blocking warning.");
  auto request = EvalEvidencePanel::selectedIssue(r, "request-thin-context");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->evidenceText, r.requestBody);
  // Lines counted from 1 with the last included become offsets from 0 with the end left out: 3-3
  // gives {2, 3} and 2-4 gives {1, 4}. The order is kept and overlaps are not merged.
  EXPECT_EQ(request->highlightRanges, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 3}, {1, 4}}));
  EXPECT_FALSE(EvalEvidencePanel::selectedIssue(r, "gate-x"));  // never falls through to another source
  EXPECT_FALSE(EvalEvidencePanel::selectedIssue(r, "other-a"));

  // Ranges that cannot name lines are skipped.
  auto broken = r;
  broken.requestQuality.issues = {qualityIssue("bad", {{0, 2}, {5, 3}, {1, 1}})};
  EXPECT_EQ(EvalEvidencePanel::selectedIssue(broken, "request-bad")->highlightRanges,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}}));
}

TEST(EvalDrilldown, SortsMostSevereFirstThenBySource) {
  using S = EvalViolationSeverity;
  // Severity decides first: g1, p1 and o1 are high, g2 is medium and r1 low. Among the high ones
  // gate comes before response, and an unknown source comes last.
  const auto sorted = EvalIssueListView::sortedIssues({{"g1", "", S::high, "gate", 0},
                                                       {"r1", "", S::low, "request", 0},
                                                       {"p1", "", S::high, "response", 0},
                                                       {"g2", "", S::medium, "gate", 0},
                                                       {"o1", "", S::high, "elsewhere", 0}});
  std::string order;
  for (const auto& i : sorted) order += i.id + " ";
  EXPECT_EQ(order, "g1 p1 o1 g2 r1 ");
}

TEST(EvalDrilldown, LinesSplitAtLineFeedsOnly) {
  // The carriage return stays on its line, and the final line feed opens an empty third line.
  const auto lines = EvalEvidenceTextView::lines("a\r\nb\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "a\r");
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(EvalEvidenceTextView::lines("").size(), 1u);
}

TEST(EvalDrilldown, DiffAndDurationTexts) {
  EXPECT_EQ(EvalDiffPanel::formatDelta(std::nullopt), "--");
  // The number is already a percentage, so -4 reads "-4.0%" and is not multiplied by 100; zero
  // carries a plus sign.
  EXPECT_EQ(EvalDiffPanel::formatDelta(0), "+0.0%");
  EXPECT_EQ(EvalDiffPanel::formatDelta(-4), "-4.0%");
  EXPECT_EQ(EvalDiffPanel::formatDelta(12.34), "+12.3%");
  EXPECT_EQ(EvalDiffBlockRow::rangeText(EvalLineRange{2, 7}), "L3-7");
  EXPECT_FALSE(EvalDiffBlockRow::rangeText(EvalLineRange{4, 4}));  // empty: absent
  EXPECT_FALSE(EvalDiffBlockRow::rangeText(std::nullopt));
  EXPECT_EQ(EvalRunItemDetailView::formatDuration(std::nullopt), "\u2014");
  EXPECT_EQ(EvalRunItemDetailView::formatDuration(0), "0ms");
  EXPECT_EQ(EvalRunItemDetailView::formatDuration(999.4), "999ms");
  // The unit is chosen before rounding: 999.6 is below 1000, so it stays in milliseconds and
  // rounds up to "1000ms".
  EXPECT_EQ(EvalRunItemDetailView::formatDuration(999.6), "1000ms");
  EXPECT_EQ(EvalRunItemDetailView::formatDuration(1000), "1.0s");
  EXPECT_EQ(EvalRunItemDetailView::formatDuration(61000), "61.0s");
}

TEST(EvalDrilldown, DiffPanelShowsChangedBlocksWithTheirRanges) {
  EvalItemDiffSummary d;
  // The unchanged block must leave no trace. In the changed one the second range {3, 9} reads
  // L4-9, and the empty second text leaves out the "Current" part.
  d.blocks = {{"u", EvalItemDiffBlock::Kind::unchanged, EvalLineRange{0, 2}, EvalLineRange{0, 2}, "same", "same"},
              {"c", EvalItemDiffBlock::Kind::changed, EvalLineRange{2, 7}, EvalLineRange{3, 9}, "old", ""}};
  ui::test::Harness h(ui::View(EvalDiffPanel{d}), {600, 400});
  EXPECT_TRUE(h.findText("+0").exists());
  EXPECT_TRUE(h.findText("-0").exists());
  EXPECT_TRUE(h.findText("L3-7").exists());
  EXPECT_TRUE(h.findText("-> L4-9").exists());
  EXPECT_TRUE(h.findText("Baseline").exists());
  EXPECT_FALSE(h.findText("Current").exists());
  EXPECT_FALSE(h.findText("Unchanged").exists());
  ui::test::Harness none(ui::View(EvalDiffPanel{std::nullopt}), {600, 400});
  EXPECT_TRUE(none.findText("No Diff Available").exists());
}

// A caller that owns the selected issue, as a screen placing the detail would.
struct DetailHost {
  EvalRunItemResult item;
  // Points at the test's variable and is written each time the body is built, so the variable must
  // outlive the harness.
  std::optional<std::string>* seen = nullptr;
  struct State {
    std::optional<std::string> selected;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    *seen = s.selected;
    return ui::View(EvalRunItemDetailView{item, std::nullopt, ctx.binding(s, &State::selected)});
  }
};

TEST(EvalDrilldown, DetailSelectsAndDeselectsThroughTheBinding) {
  std::optional<std::string> selected;
  auto r = item();
  r.label = "Checkout flow";
  r.pinResolutionSource = EvalPinResolutionSource::itemPin;
  r.metrics.totalTokens = 12345;
  ui::test::Harness h(ui::View(DetailHost{r, &selected}), {900, 600});
  EXPECT_TRUE(h.findText("12345").exists());
  EXPECT_TRUE(h.findText("Runtime: \u2014").exists());
  EXPECT_TRUE(h.findText("Select an Issue").exists());
  h.click(h.findText("Gate a").frame().center());
  // Lets the tap's state change rebuild the body, which is what copies the selection out to the
  // test.
  h.settle();
  EXPECT_EQ(selected, "gate-a");
  EXPECT_TRUE(h.findText("Expected: B\nActual: D").exists());
  // A second tap on the selected row clears the selection.
  h.click(h.findText("Gate a").frame().center());
  h.settle();
  EXPECT_FALSE(selected);
  h.writePng("eval-item-detail.png", 1);
}

TEST(EvalDrilldown, DetailModeSegmentsShowTheirSymbols) {
  std::optional<std::string> selected;
  ui::test::Harness h(ui::View(DetailHost{item(), &selected}), {900, 600});
  const std::pair<const char*, const char*> segments[] = {{"Evidence", "doc.text.magnifyingglass"},
                                                          {"Diff", "arrow.left.arrow.right"}};
  for (const auto& [title, symbol] : segments) {
    const auto image = h.find(ui::test::role::image, symbol);
    ASSERT_TRUE(image.exists()) << symbol;
    EXPECT_LT(image.frame().maxX(), h.findText(title).frame().x) << title;
  }
  // DetailHost hands over no diff, so this segment leads to the empty notice.
  ASSERT_TRUE(h.press("Diff"));
  EXPECT_TRUE(h.findText("No Diff Available").exists());
}

}  // namespace
}  // namespace skorvel
