// The planning mocks: the project page's texts, its four recent runs and their score bars, and the
// roadmap's placements, bar floor, progress fill, the current quarter and the zoom pills.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearRoadmapVariant.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalPlanningModel.h"

namespace skorvel::evalplanning {
namespace {

namespace ui = platform::ui;

TEST(ProjectPage, FiguresRunsAndBars) {
  EXPECT_NEAR(scoreBarWidth(0.71), 28.4, 1e-9);
  EXPECT_NEAR(scoreBarWidth(0.89), 35.6, 1e-9);
  EXPECT_NEAR(scoreBarWidth(0.96), 38.4, 1e-9);
  EXPECT_NEAR(scoreBarWidth(0.78), 31.2, 1e-9);
  EXPECT_EQ(scoreBarWidth(1.3), 40);
  EXPECT_EQ(scoreBarWidth(-0.2), 0);
  EXPECT_EQ(scoreBarWidth(std::nan("")), 0);
  EXPECT_EQ(wholePercent(0.829), 82);
  EXPECT_EQ(wholePercent(std::numeric_limits<double>::infinity()), 0);

  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearProjectVariant{}), {1620, 940});
  for (const char* text : {"Release Gate readiness", "2 / 4 gates", "50%", "RELEASE GATE \u00b7 V0.42", "At risk",
                           "Predicted: Mon 27 May", "Minimum quality score", "Drift warnings", "Grounding", "Citation",
                           "Linked evidence", "Replay note"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  // Four of the six runs: the latency and instruction-fit runs never show.
  EXPECT_FALSE(h.findText("Instruction Fit").exists());
  EXPECT_FALSE(h.findText("pending").exists());
  EXPECT_TRUE(h.press("Promote candidate"));
  EXPECT_TRUE(h.press("View all \u2192"));
  EXPECT_TRUE(h.findText("Release Gate readiness").exists());  // the buttons change nothing
}

TEST(ProjectPage, TheKeyCapsNameThePromoteShortcutAsThisPlatformSpellsIt) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearProjectVariant{}), {1620, 940});
  EXPECT_TRUE(h.findText("Ctrl").exists());
  EXPECT_TRUE(h.findText("Enter").exists());
  EXPECT_FALSE(h.findText("\u2318").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent::returnKey, ui::EventModifiers::command));  // the cap's keys act
}

// The hairlines of a card: distinct rows of elements 1 point high across most of its width.
std::size_t dividersIn(ui::View panel) {
  ui::test::Harness h(panel, {900, 600});
  std::set<double> rows;
  std::istringstream tree(h.dump());
  for (std::string line; std::getline(tree, line);) {
    double x = 0, y = 0, w = 0, height = 0;
    const auto open = line.rfind('(');
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%lf, %lf, %lf x %lf)", &x, &y, &w, &height) != 4) continue;
    if (height == 1.0 && w > 600) rows.insert(y);
  }
  return rows.size();
}

TEST(ProjectPage, DividersOnlyBetweenRows) {
  ui::test::ensureApplication();
  EXPECT_EQ(dividersIn(ui::View(ProjectGateChecklistPanel{})), 3u);
  EXPECT_EQ(dividersIn(ui::View(ProjectRecentRunsPanel{})), 3u);
  EXPECT_EQ(dividersIn(ui::View(ProjectLinkedEvidencePanel{})), 2u);
}

TEST(RoadmapPage, PlacementsBarsAndTheCurrentQuarter) {
  struct Case {
    const char* id;
    RoadmapPlacement placement;
  };
  for (const Case& c : {Case{"release", {0.10, 0.66}}, Case{"safety", {0.40, 0.60}}, Case{"tool", {0.46, 0.60}},
                        Case{"grounding", {0.60, 0.85}}, Case{"latency", {0.05, 0.50}}, Case{"Release", {0.20, 0.70}},
                        Case{"", {0.20, 0.70}}})
    EXPECT_EQ(placement(c.id), c.placement) << c.id;
  EXPECT_EQ(roadmapBarWidth({0.40, 0.60}, 100), 24);  // 20 points: the floor holds
  EXPECT_EQ(roadmapBarWidth({0.40, 0.52}, 200), 24);  // exactly 24
  EXPECT_NEAR(roadmapBarWidth({0.10, 0.66}, 1000), 560, 1e-9);
  EXPECT_EQ(roadmapProgressWidth(0, 100), 0);
  EXPECT_EQ(roadmapProgressWidth(0.03, 100), 0);
  EXPECT_EQ(roadmapProgressWidth(1, 100), 96);

  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearRoadmapVariant{}), {1620, 940});
  EXPECT_TRUE(h.findText("Evaluator roadmap").exists());
  EXPECT_TRUE(h.findText("DEPENDENCIES").exists());
  EXPECT_EQ(h.findAllText("current").size(), 1u);
  EXPECT_EQ(h.findAllText("82%").size(), 2u);  // the bar and the score column
  EXPECT_TRUE(h.findText("Jan \u00b7 Feb \u00b7 Mar").exists());
  EXPECT_TRUE(h.findText("4 of 5 milestones on track").exists());
  const auto before = h.allTexts();
  EXPECT_TRUE(h.press("Week"));
  EXPECT_TRUE(h.press("New milestone"));
  EXPECT_EQ(h.allTexts(), before);  // only the pill's look changes
}

}  // namespace
}  // namespace skorvel::evalplanning
