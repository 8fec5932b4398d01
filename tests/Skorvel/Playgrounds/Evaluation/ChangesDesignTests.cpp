// The changes-since-last-cycle report: the sort menu's three orders (raw doubles put Citation
// before Tool Use), the footer's counts, equal scores and an empty table, the score bar's
// positions, the row highlight when the pointer moves between rows, and the page's fixed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalChangesSinceLastCycleVariant.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

std::vector<std::string> namesOf(const std::vector<CycleDiffData::EvaluatorDelta>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.name);
  return names;
}

TEST(ChangesDesign, SortOrdersAndRawValues) {
  using V = std::vector<std::string>;
  struct Case {
    ChangesSortMode mode;
    V order;
  };
  for (const Case& c : {Case{ChangesSortMode::largestDelta, V{"Grounding", "Latency", "Instruction Fit", "Citation", "Tool Use", "Safety"}},
                        Case{ChangesSortMode::alphabetical, V{"Citation", "Grounding", "Instruction Fit", "Latency", "Safety", "Tool Use"}},
                        Case{ChangesSortMode::worstFirst, V{"Grounding", "Latency", "Safety", "Tool Use", "Citation", "Instruction Fit"}}}) {
    EXPECT_EQ(namesOf(changes::sorted(CycleDiffData::evaluators(), c.mode)), c.order) << rawValue(c.mode);
    EXPECT_EQ(changesSortMode(rawValue(c.mode)), c.mode);
  }
  EXPECT_EQ(rawValue(ChangesSortMode::alphabetical), "A\u2013Z");
  EXPECT_FALSE(changesSortMode("A-Z").has_value());  // a hyphen is not the en dash
  EXPECT_FALSE(changesSortMode("").has_value());
}

TEST(ChangesDesign, FooterFiguresEqualScoresAndAnEmptyTable) {
  const auto& rows = CycleDiffData::evaluators();
  EXPECT_EQ(changes::improvedCount(rows), 4);
  EXPECT_EQ(changes::regressedCount(rows), 2);
  EXPECT_EQ(changes::biggestWin(rows)->name, "Instruction Fit");
  EXPECT_EQ(changes::biggestLoss(rows)->name, "Grounding");
  EXPECT_EQ(changes::formatDelta(0.93 - 0.88), "+0.05");
  EXPECT_EQ(changes::formatDelta(0.71 - 0.84), "\u22120.13");
  EXPECT_EQ(changes::formatDelta(0), "+0.00");

  const std::vector<CycleDiffData::EvaluatorDelta> equal{{"e", "Even", "S", 0.5, 0.5}};
  EXPECT_FALSE(changes::improved(equal[0]));
  EXPECT_EQ(changes::regressedCount(equal), 1);
  EXPECT_EQ(changes::improvedCount({}), 0);
  EXPECT_EQ(changes::regressedCount({}), 0);
  EXPECT_FALSE(changes::biggestWin({}).has_value());
  EXPECT_FALSE(changes::biggestLoss({}).has_value());

  ui::test::ensureApplication();
  ChangesSortMode mode = ChangesSortMode::largestDelta;
  std::optional<std::string> hovered;
  ui::test::Harness empty(ui::View(EvaluatorDeltasPanel{.sortMode = ui::Binding<ChangesSortMode>::of(mode),
                                                        .hoveredRow = ui::Binding<std::optional<std::string>>::of(hovered),
                                                        .rows = {}}),
                          {900, 400});
  EXPECT_TRUE(empty.findText("0 improved").exists());
  EXPECT_TRUE(empty.findText("0 regressed").exists());
  EXPECT_FALSE(empty.findText("biggest win").exists());
  EXPECT_FALSE(empty.findText("\u00b7").exists());
}

TEST(ChangesDesign, DiffBarPositions) {
  struct Case {
    double prev, curr, prevX, currX, center, width;
  };
  for (const Case& c : {Case{0.84, 0.71, 134.4, 113.6, 124.0, 20.8}, Case{0.5, 0.5, 80, 80, 80, 2},
                        Case{-0.2, 1.4, 0, 160, 80, 160}}) {
    const auto l = changes::diffBarLayout(c.prev, c.curr, 160);
    EXPECT_NEAR(l.prevX, c.prevX, 1e-9);
    EXPECT_NEAR(l.currX, c.currX, 1e-9);
    EXPECT_NEAR(l.spanCenter, c.center, 1e-9);
    EXPECT_NEAR(l.spanWidth, c.width, 1e-9);
  }
}

TEST(ChangesDesign, PageSortMenuAndRowHover) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalChangesSinceLastCycleVariant{}), {1620, 940});
  for (const char* text : {"WHAT CHANGED", "Sort: Largest delta", "4 improved", "2 regressed", "(62 runs \u00b7 1,408 events compared)",
                           "Cycle 41", "Cycle 42", "The story this cycle", "3 things to know", "Eval set status changes",
                           "New this cycle", "Resolved since last cycle", "+3 unchanged", "Instruction Fit", "\u22120.13"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  auto above = [&](const char* a, const char* b) { return h.findText(a).frame().y < h.findText(b).frame().y; };
  EXPECT_TRUE(above("Citation", "Tool Use"));

  h.click(h.findText("Sort: Largest delta").frame().center());
  ASSERT_TRUE(h.press("Worst first"));
  h.settle();
  EXPECT_TRUE(h.findText("Sort: Worst first").exists());
  EXPECT_TRUE(above("Safety", "Tool Use"));
  EXPECT_TRUE(above("Tool Use", "Citation"));
  h.click(h.findText("Sort: Worst first").frame().center());
  ASSERT_TRUE(h.press("A\u2013Z"));
  h.settle();
  EXPECT_TRUE(above("Citation", "Grounding"));
  EXPECT_TRUE(h.findText("4 improved").exists());  // the footer does not follow the order

  // Moving from one row straight into the next lights only the second; leaving lights none.
  ChangesSortMode mode = ChangesSortMode::largestDelta;
  std::optional<std::string> hovered;
  ui::test::Harness panel(ui::View(EvaluatorDeltasPanel{.sortMode = ui::Binding<ChangesSortMode>::of(mode),
                                                        .hoveredRow = ui::Binding<std::optional<std::string>>::of(hovered)}),
                          {1000, 500});
  const auto grounding = panel.findText("Grounding").frame();
  const auto latency = panel.findText("Latency").frame();
  panel.hover({grounding.x + 400, grounding.center().y});  // over the row's empty middle
  EXPECT_EQ(hovered, "grounding");
  panel.hover({latency.x + 400, latency.center().y});
  EXPECT_EQ(hovered, "latency");
  panel.hover({990, 490});
  EXPECT_EQ(hovered, std::nullopt);
}

// Distinct rows of 1-point-high elements across most of a panel's width: its dividers.
std::size_t changesDividersIn(ui::View panel, double width) {
  ui::test::Harness h(panel.frame(width, std::nullopt), {width, 700});
  std::set<double> rows;
  std::istringstream tree(h.dump());
  for (std::string line; std::getline(tree, line);) {
    double x = 0, y = 0, w = 0, height = 0;
    const auto open = line.rfind('(');
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%lf, %lf, %lf x %lf)", &x, &y, &w, &height) != 4) continue;
    if (height == 1.0 && w > width * 0.8) rows.insert(y);
  }
  return rows.size();
}

TEST(ChangesDesign, SidePanelsPillsDividersAndEmptyTables) {
  ui::test::ensureApplication();
  // Under the header, then between rows only; the flips panel adds one above its summary.
  EXPECT_EQ(changesDividersIn(ui::View(NewThisCyclePanel{}), 360), 1u + 3u);
  EXPECT_EQ(changesDividersIn(ui::View(ResolvedPanel{}), 360), 1u + 2u);
  EXPECT_EQ(changesDividersIn(ui::View(StatusFlipsPanel{}), 360), 1u + 1u + 1u);
  EXPECT_EQ(changesDividersIn(ui::View(StatusFlipsPanel{.rows = {}}), 360), 2u);

  ui::test::Harness pills(ui::VStack({ui::View(NewThisCyclePanel{}), ui::View(ResolvedPanel{})}), {360, 700});
  EXPECT_TRUE(pills.findText("4").exists());
  EXPECT_TRUE(pills.findText("3").exists());
  auto fewer = CycleDiffData::newItems();
  fewer.pop_back();
  ui::test::Harness three(ui::View(NewThisCyclePanel{.rows = fewer}), {360, 400});
  EXPECT_TRUE(three.findText("3").exists());
  EXPECT_FALSE(three.findText("RUN-8239").exists());

  ui::test::Harness story(ui::View(StoryPanel{.bullets = {}}), {900, 300});
  EXPECT_TRUE(story.findText("3 things to know").exists());
  EXPECT_FALSE(story.findText("Investigate").exists());
  ui::test::Harness flips(ui::View(StatusFlipsPanel{.rows = {}}), {360, 300});
  EXPECT_TRUE(flips.findText("+3 unchanged").exists());
  EXPECT_FALSE(flips.findText("Open set").exists());
}

}  // namespace
}  // namespace skorvel
