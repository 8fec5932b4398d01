// The triage mock: the primary run of every set, the tile's fill and inset rules, the hero's
// figures for the selected set, the evidence card and the activity column's quality text.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearTriageVariant.h"

namespace skorvel::evalruns {
namespace {

namespace ui = platform::ui;

TEST(RunTriageDesign, PrimaryRunOfEverySet) {
  struct Case {
    const char* setID;
    const char* runID;
  };
  for (const Case& c : {Case{"release", "run-8241"}, Case{"safety", "run-8240"}, Case{"tool", "run-8239"},
                        Case{"latency", "run-8237"}, Case{"grounding", "run-8241"}, Case{"unknown", "run-8241"}}) {
    const auto& set = EvalLinearTriageVariant::selectedSet(c.setID);
    EXPECT_EQ(TriageHero::primaryRun(set).id, c.runID) << c.setID;
  }
  EXPECT_EQ(EvalLinearTriageVariant::selectedSet("unknown").id, "release");
  EXPECT_EQ(EvalLinearTriageVariant::selectedSet("Release").id, "release");  // ids match exactly
  EXPECT_EQ(EvalLinearTriageVariant::selectedSet("grounding").detail, "Pinned traces");
}

TEST(RunTriageDesign, TileLookAndQualityText) {
  using L = QueueTile::Look;
  EXPECT_EQ(QueueTile::look(true, false), (L{0.045, true, true, 8}));
  EXPECT_EQ(QueueTile::look(true, true), (L{0.045, true, true, 8}));  // selection wins over hover
  EXPECT_EQ(QueueTile::look(false, true), (L{0.025, false, false, 10}));
  EXPECT_EQ(QueueTile::look(false, false), (L{0, false, false, 10}));

  EXPECT_EQ(TriageActivityColumn::qualityText(EvalLinearTriageVariant::trend()), "0.90");
  EXPECT_EQ(TriageActivityColumn::qualityText({}), "0.00");
  EXPECT_EQ(EvalLinearTriageVariant::trend().size(), 12u);
}

// The activity spine: the 1-point shape in the activity column, from 8 points below the first
// row's top to 8 points above the last row's bottom.
TEST(RunTriageDesign, SpineRunsBetweenTheMarkersOnly) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearTriageVariant{}), {1620, 940});
  const auto first = h.findText("Replay run completed").frame();
  const auto last = h.findText("from incident inc_2781").frame();
  std::vector<ui::Rect> spines;
  std::istringstream tree(h.dump());
  for (std::string line; std::getline(tree, line);) {
    double x = 0, y = 0, w = 0, height = 0;
    const auto open = line.rfind('(');
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%lf, %lf, %lf x %lf)", &x, &y, &w, &height) != 4) continue;
    if (line.find("Shape") != std::string::npos && w == 1.0 && height > 40 && x > 1620 - 320) spines.push_back({x, y, w, height});
  }
  ASSERT_EQ(spines.size(), 1u) << h.dump();
  EXPECT_GT(spines[0].y, first.y - 1);
  EXPECT_LT(spines[0].y + spines[0].height, last.y + last.height);
}

TEST(RunTriageDesign, ScreenFollowsTheSelectedTile) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalLinearTriageVariant{}), {1620, 940});
  for (const char* text : {"Triage queue", "5", "NOW TRIAGING", "Grounding \u00b7 Release Gate", "96 production traces", "Failed",
                           "0.71", "1.42s", "OpenClaw", "6", "18 runs", "0.82", "Failure breakdown", "Mark resolved", "Reassign\u2026",
                           "ACTIVITY", "Replay run completed", "New eval set promoted", "7d quality", "0.90"})
    EXPECT_TRUE(h.findText(text).exists() || h.findTextContaining(text).exists()) << text;
  EXPECT_EQ(h.findAllText("Open trace").size(), 3u);

  const auto tile = h.findText("Latency Budget").frame();
  h.click({tile.x + tile.width / 2, tile.y + tile.height / 2});
  EXPECT_TRUE(h.findText("Latency \u00b7 Latency Budget").exists());
  EXPECT_TRUE(h.findText("Queued").exists());
  EXPECT_TRUE(h.findText("pending").exists());
  EXPECT_TRUE(h.findText("0.90").exists());  // the activity column does not follow the rail

  // The rail's tile, not the hero's evaluator of the same name.
  ui::Rect grounding{};
  for (const auto& found : h.findAllText("Grounding"))
    if (found.frame().x < 260) grounding = found.frame();
  ASSERT_GT(grounding.width, 0);
  h.click({grounding.x + grounding.width / 2, grounding.y + grounding.height / 2});
  EXPECT_TRUE(h.findText("Grounding \u00b7 Release Gate").exists());
  EXPECT_TRUE(h.findText("Pinned traces").exists());
}

}  // namespace
}  // namespace skorvel::evalruns
