/*
 * Checks the text and colours of the small eval badges: helper functions are called directly,
 * while views are laid out in a test harness and searched for their text.
 */
#include "Skorvel/Pages/Evals/Components/Shared/EvalBadges.h"

#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(EvalBadges, TierColoursByUpperCasedLetter) {
  // The tier is upper-cased and matched whole, without trimming: "s+" takes the colour of "S",
  // while "A+" and " A" fall back to the faint one.
  const std::pair<const char*, ui::Color> cases[] = {
      {"F", Zolva::Color::error},         {"d", Zolva::Color::nodeTool},    {"C", Zolva::Color::nodeInference},
      {"B", Zolva::Color::accent},        {"a", Zolva::Color::nodeSafety},  {"S", Zolva::Color::nodeAgent},
      {"s+", Zolva::Color::nodeAgent},    {" A", Zolva::Color::textFaint},  {"", Zolva::Color::textFaint},
      {"A+", Zolva::Color::textFaint}};
  for (const auto& [tier, color] : cases) EXPECT_EQ(EvalQualityScoreHelper::tierColor(tier), color) << tier;
}

TEST(EvalBadges, PillsAndStrips) {
  EXPECT_EQ(EvalStatusPill::label(EvalRunStatus::partial), "Partial");
  EXPECT_EQ(EvalStatusPill::color(EvalRunStatus::failed), EvalStatusPill::color(EvalRunStatus::error));
  // Two metrics share a title, and both must be drawn.
  ui::test::Harness strip(ui::View(EvalMetricStrip{{{"Tokens", "120"}, {"Tokens", "48"}, {"Score", "0.9"}}}), {400, 60});
  EXPECT_EQ(strip.findAllText("Tokens").size(), 2u);
  ui::test::Harness badge(ui::View(EvalTierBadge{"b", EvalTierBadge::Size::large}), {100, 100});
  EXPECT_TRUE(badge.findText("b").exists());  // shown as given
}

}  // namespace
}  // namespace skorvel
