// The run list mock: the first selection, clicks and hover on rows, score tones and fills, the
// issue cell and the fixed footer.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearBoardVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInboxVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearListVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearTriageVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/RunMockRules.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::evalruns {
namespace {

namespace ui = platform::ui;
using Look = EvalLinearListVariant::RowLook;

// The tops of the 2-point selection bars in the laid-out tree.
std::vector<double> selectionBarTops(ui::test::Harness& h) {
  // Reads the bars from the text dump, where a laid-out node's line ends in "(x, y, w x height)".
  // The width of 2 and height of 44 are what tell a selection bar from other shapes, so changing
  // either in the design makes this return an empty list.
  std::vector<double> tops;
  std::istringstream tree(h.dump());
  for (std::string line; std::getline(tree, line);) {
    double x = 0, y = 0, w = 0, height = 0;
    // The last parenthesis is taken because text earlier on the line may contain one too.
    const auto open = line.rfind('(');
    // The npos check must come first, as open is then added to the line's pointer. Lines that do
    // not yield all four numbers are skipped.
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%lf, %lf, %lf x %lf)", &x, &y, &w, &height) != 4) continue;
    if (w == 2.0 && height == 44.0 && line.find("Shape") != std::string::npos) tops.push_back(y);
  }
  return tops;
}

TEST(RunListDesign, RowLookFollowsSelectionAndHover) {
  EvalLinearListVariant::State s;
  // A fresh state already has run-8241 selected. The look holds the selected flag, the tint's
  // opacity and the hover flag, in that order.
  EXPECT_EQ(EvalLinearListVariant::rowLook(s, "run-8241"), (Look{true, 0.04, false}));
  EXPECT_EQ(EvalLinearListVariant::rowLook(s, "run-8238"), (Look{false, 0, false}));
  s.hoveredRunID = "run-8241";
  EXPECT_EQ(EvalLinearListVariant::rowLook(s, "run-8241"), (Look{true, 0.04, true}));  // selected wins the tint
  s.hoveredRunID = "run-8238";
  // Hover alone gives the fainter tint, 0.025 against 0.04 for the selected row.
  EXPECT_EQ(EvalLinearListVariant::rowLook(s, "run-8238"), (Look{false, 0.025, true}));
  EvalLinearListVariant::pointerLeft(s);  // a leave clears whichever row set the hover
  EXPECT_FALSE(s.hoveredRunID.has_value());
}

TEST(RunListDesign, ScoreTonesFillsAndIssues) {
  struct Case {
    double score;
    ui::Color tone;
    double fill;
  };
  // The scores sit at or near the edges of the tone bands: 0.75 is still a warning while 0.74 is
  // danger. The fill is score × 60 with a minimum of 2, so 0.74 gives 44.4 and 0 still shows a
  // sliver.
  for (const Case& c : {Case{0.9, LinearPalette::success, 54}, Case{0.8, LinearPalette::accentHi, 48},
                        Case{0.75, LinearPalette::warning, 45}, Case{0.74, LinearPalette::danger, 44.4},
                        Case{0.71, LinearPalette::danger, 42.6}, Case{0, LinearPalette::danger, 2},
                        Case{1, LinearPalette::success, 60}}) {
    EXPECT_EQ(listScoreTone(c.score), c.tone) << c.score;
    EXPECT_NEAR(listScoreFill(c.score), c.fill, 1e-9) << c.score;
  }
  // NaN lands on the minimum width, so no invalid number reaches the layout.
  EXPECT_EQ(listScoreFill(std::nan("")), 2);
  EXPECT_EQ(listIssuesText(0), "\u2014");
  // A negative count reads like zero, as a dash.
  EXPECT_EQ(listIssuesText(-3), "\u2014");
  EXPECT_EQ(listIssuesText(6), "6");
}

TEST(RunListDesign, PageTextsAndClickSelection) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearListVariant{}), {1620, 940});
  for (const char* text : {"Runs", "Release Gate", "Showing 6 runs", "2 failed", "1 running", "Newest", "EVALUATOR", "ID",
                           "run-8236", "0.71", "1.42s", "Navigate"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_FALSE(h.findText("gpt-4.1-mini").exists());  // the model is not a column
  EXPECT_EQ(h.findAllText("All").size(), 3u);
  EXPECT_EQ(h.findAllText("\u2014").size(), 2u);  // the two runs without issues

  // Both frames are taken before the click and reused after it, which relies on rows staying in
  // place when the selection moves.
  const auto first = h.findText("run-8241").frame();
  const auto other = h.findText("run-8238").frame();
  auto bars = selectionBarTops(h);
  ASSERT_EQ(bars.size(), 1u) << h.dump();
  // The bar is 44 high and centred on its row, so its top is 22 above the middle of the row's
  // text.
  EXPECT_NEAR(bars[0], first.y + first.height / 2 - 22, 1);

  h.click({other.x + other.width / 2, other.y + other.height / 2});
  bars = selectionBarTops(h);
  // Exactly one bar must remain: two would mean the first row kept its selection after the click.
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_NEAR(bars[0], other.y + other.height / 2 - 22, 1);
  h.click({other.x + other.width / 2, other.y + other.height / 2});  // clicking it again keeps it
  EXPECT_EQ(selectionBarTops(h).size(), 1u);
}

}  // namespace
}  // namespace skorvel::evalruns

namespace skorvel::evalruns {
namespace {

// Narrower than a row's fixed widths (1,122 points), the page is cut on the trailing side: the
// first columns stay where they are.
TEST(RunListDesign, NarrowWindowClipsTheTrailingSide) {
  ui::test::ensureApplication();
  // One width has room for the 1,122 points and one does not. Content centred in the narrow window
  // would move left by (1,122 − 1,000) ÷ 2 = 61 points, and the expected 32 would fail.
  for (const double width : {1620.0, 1000.0}) {
    ui::test::Harness h(ui::View(EvalLinearListVariant{}), {width, 940});
    EXPECT_NEAR(h.findText("run-8241").frame().x, 32, 0.01) << width;
    EXPECT_NEAR(h.findText("ID").frame().x, 32, 0.01) << width;
    EXPECT_NEAR(h.findText("Showing 6 runs").frame().x, 32, 0.01) << width;
  }
}

TEST(RunListDesign, OtherRunMocksKeepTheirLeadingEdgeInANarrowWindow) {
  ui::test::ensureApplication();
  struct Case {
    ui::View design;
    const char* text;
    double x;
  };
  // Each design is checked by a text near its leading edge, with its own margin: 16 for triage and
  // inbox, 24 for the board. The board scrolls sideways at this width, but its title belongs to
  // the top bar, which stays put.
  for (const Case& c : {Case{ui::View(EvalLinearTriageVariant{}), "Triage queue", 16}, Case{ui::View(EvalLinearInboxVariant{}), "TODAY", 16},
                        Case{ui::View(EvalLinearBoardVariant{}), "Runs by status", 24}}) {
    ui::test::Harness h(c.design, {700, 940});
    EXPECT_NEAR(h.findText(c.text).frame().x, c.x, 0.01) << c.text;
  }
}

}  // namespace
}  // namespace skorvel::evalruns
