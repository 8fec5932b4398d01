// The run board mock: columns and counts, the card's derived figures (percent, bar, initials,
// change, hue), the single selection outline, tabs that only move their highlight, and the
// sideways scroll of a narrow window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearBoardVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/RunMockRules.h"
#include "Skorvel/Theme/LinearControls.h"

namespace skorvel::evalruns {
namespace {

namespace ui = platform::ui;

std::vector<std::string> idsOf(const std::vector<EvaluationRunPreview>& runs) {
  std::vector<std::string> ids;
  for (const auto& run : runs) ids.push_back(run.id);
  return ids;
}

TEST(RunBoardDesign, ColumnsHoldTheirRunsInTableOrder) {
  const auto columns = EvalLinearBoardVariant::defaultColumns();
  ASSERT_EQ(columns.size(), 4u);
  using V = std::vector<std::string>;
  EXPECT_EQ(idsOf(EvalLinearBoardVariant::runs(columns[0].status)), (V{"run-8240"}));
  EXPECT_EQ(idsOf(EvalLinearBoardVariant::runs(columns[1].status)), (V{"run-8237"}));
  EXPECT_EQ(idsOf(EvalLinearBoardVariant::runs(columns[2].status)), (V{"run-8239", "run-8236"}));
  EXPECT_EQ(idsOf(EvalLinearBoardVariant::runs(columns[3].status)), (V{"run-8241", "run-8238"}));
}

TEST(RunBoardDesign, CardFigures) {
  struct Case {
    double score;
    long long percent;
    double fill;
  };
  for (const Case& c : {Case{0.89, 89, 53.4}, Case{0.71, 71, 42.6}, Case{0.999, 99, 59.94}, Case{1, 100, 60},
                        Case{1.4, 140, 60}, Case{-0.2, -20, 0}}) {
    EXPECT_EQ(boardScorePercent(c.score), c.percent) << c.score;
    EXPECT_NEAR(boardScoreFill(c.score), c.fill, 1e-9) << c.score;
  }
  EXPECT_EQ(boardScoreFill(std::nan("")), 0);
  EXPECT_EQ(boardScorePercent(std::numeric_limits<double>::infinity()), 0);

  for (const auto& [model, initials] : std::vector<std::pair<std::string, std::string>>{
           {"gpt-4.1-mini", "GPT"}, {"llama-3.2", "LLA"}, {"auto", "AUT"}, {"-", "M"}, {"", "M"}, {"q2", "Q2"}})
    EXPECT_EQ(boardModelInitials(model), initials) << model;

  // The stable hash: the same on every launch, so the figures are fixed.
  EXPECT_EQ(boardHashMagnitude("run-8241") % 90, 40u);
  EXPECT_NEAR(boardChangeValue("run-8241"), 1.0, 1e-9);
  EXPECT_EQ(LinearDelta::text(boardChangeValue("run-8241"), "%.1f%%"), "1.0%");
  for (const char* id : {"run-8240", "run-8239", "run-8238", "x", ""}) {
    const double d = boardChangeValue(id);
    EXPECT_GE(d, -3.0) << id;
    EXPECT_LE(d, 5.9) << id;
    const double hue = boardAvatarHue(id);
    EXPECT_GE(hue, 0.0);
    EXPECT_LT(hue, 1.0);
  }
  EXPECT_EQ(colorFromHSB(0, 0, 1), ui::Color::rgb(1, 1, 1));
  EXPECT_EQ(colorFromHSB(0, 1, 1), ui::Color::rgb(1, 0, 0));
}

TEST(RunBoardDesign, HoverLeaveClearsOnlyItsOwnCard) {
  EvalLinearBoardVariant::State s;
  s.hoveredCardID = "run-8238";
  EvalLinearBoardVariant::pointerLeftCard(s, "run-8241");
  EXPECT_EQ(s.hoveredCardID, "run-8238");
  EvalLinearBoardVariant::pointerLeftCard(s, "run-8238");
  EXPECT_FALSE(s.hoveredCardID.has_value());
}

TEST(RunBoardDesign, ScreenTabsAndSelection) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearBoardVariant{}), {1620, 940});
  for (const char* text : {"Runs by status", "RUNNING", "QUEUED", "PASSED", "FAILED", "LLA", "GPT", "Core ML", "89", "1.42s"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText("1").size() + h.findAllText("2").size(), 4u);  // the four count badges
  EXPECT_FALSE(h.findText("Drop here to queue").exists());

  const auto before = h.allTexts();
  EXPECT_TRUE(h.press("Suite"));
  EXPECT_TRUE(h.press("Runtime"));
  EXPECT_TRUE(h.press("Runtime"));
  EXPECT_EQ(h.allTexts(), before);

  // One selection on the whole board: a card in one column, then one in another.
  auto clickText = [&](const char* text) {
    const auto f = h.findText(text).frame();
    h.click({f.x + f.width / 2, f.y + f.height / 2});
  };
  clickText("Grounding");
  clickText("Safety");
  clickText("Safety");
  EXPECT_TRUE(h.findText("Safety").exists());
}

// Two columns over one selection, as the board hands them out: a click in the second column moves
// the single selection there; clicking it again keeps it; hover leaves clear only their own card.
TEST(RunBoardDesign, OneSelectionAcrossColumns) {
  ui::test::ensureApplication();
  std::optional<std::string> selected, hovered;
  auto column = [&](EvaluationRunStatus status) {
    return ui::View(BoardColumnView{.column = {status, LinearPalette::danger},
                                    .runs = EvalLinearBoardVariant::runs(status),
                                    .hoveredCardID = ui::Binding<std::optional<std::string>>::of(hovered),
                                    .selectedCardID = ui::Binding<std::optional<std::string>>::of(selected)})
        .frame(280, 600);
  };
  ui::test::Harness h(ui::HStack(ui::VAlign::top, 16, {column(EvaluationRunStatus::failed), column(EvaluationRunStatus::passed)}), {600, 600});
  auto clickText = [&](const char* text) {
    const auto f = h.findText(text).frame();
    h.click({f.x + f.width / 2, f.y + f.height / 2});
  };
  clickText("Citation");
  EXPECT_EQ(selected, "run-8238");
  clickText("Tool Use");
  EXPECT_EQ(selected, "run-8239");
  clickText("Tool Use");
  EXPECT_EQ(selected, "run-8239");
  h.hover(h.findText("Grounding").frame().center());
  EXPECT_EQ(hovered, "run-8241");
  h.hover({599, 599});
  EXPECT_FALSE(hovered.has_value());
}

TEST(RunBoardDesign, EmptyColumnShowsThePlaceholder) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(BoardColumnView{.column = {EvaluationRunStatus::queued, LinearPalette::warning}, .runs = {}}), {280, 600});
  EXPECT_TRUE(h.findText("Drop here to queue").exists());
  EXPECT_TRUE(h.findText("0").exists());
}

TEST(RunBoardDesign, NarrowWindowScrollsTheBoardSideways) {
  ui::test::ensureApplication();
  for (const auto& [width, moves] : std::vector<std::pair<double, bool>>{{1216, false}, {1215, true}}) {
    ui::test::Harness h(ui::View(EvalLinearBoardVariant{}), {width, 940});
    const double before = h.findText("FAILED").frame().x;
    const double title = h.findText("Runs by status").frame().x;
    // Whichever sign the wheel takes, one of the two directions moves a board that overflows.
    h.scroll({600, 500}, -40, 0);
    const bool movedOneWay = h.findText("FAILED").frame().x != before;
    h.scroll({600, 500}, 80, 0);
    const bool movedOtherWay = h.findText("FAILED").frame().x != before;
    EXPECT_EQ(movedOneWay || movedOtherWay, moves) << width;
    EXPECT_EQ(h.findText("Runs by status").frame().x, title);  // the top bar stays in place
  }
}

}  // namespace
}  // namespace skorvel::evalruns
