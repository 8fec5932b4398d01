/*
 * Checks how a quality report becomes badge text, colours and on-screen sections. Some tests call
 * the popover's static helpers directly, while the others wrap a popover in a view, mount it in a
 * harness of a given size and look up texts or the progress bar. Reports are either built by hand
 * with just a score and summary, or produced by the analyzer, so the second kind also depends on
 * its scoring.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Pages/Insights/Popover/PromptResponseQualityPopover.h"
#include "Skorvel/Pages/Insights/Popover/QualityPopoverTheme.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
namespace theme = quality_popover_theme;
using ui::test::Harness;

PromptResponseQualityReport reportWithScore(std::int64_t score) {
  PromptResponseQualityReport r;
  r.score = score;
  r.summary = "Summary text.";
  return r;
}

ui::View popover(PromptResponseQualityReport report, ui::Color accent = ui::Color::rgb(1, 0, 1)) {
  return ui::View(PromptResponseQualityPopover{"Prompt", std::move(report), accent});
}

TEST(PromptResponseQualityPopover, TierBadgeAndColours) {
  EXPECT_EQ(PromptResponseQualityPopover::tierBadgeText(reportWithScore(97)), "S+ \u2022 97");
  EXPECT_EQ(PromptResponseQualityPopover::tierColor("S+"), theme::nodeSafety);
  EXPECT_EQ(PromptResponseQualityPopover::tierColor("S"), theme::nodeSafety);
  // The helper is static and receives just the tier name, so this is the theme's accent and cannot
  // be the accent colour handed to a popover instance.
  EXPECT_EQ(PromptResponseQualityPopover::tierColor("B"), theme::accent);
  EXPECT_EQ(PromptResponseQualityPopover::tierColor("C"), theme::nodeInference);
  EXPECT_EQ(PromptResponseQualityPopover::tierColor("D"), theme::nodeTool);
  EXPECT_EQ(PromptResponseQualityPopover::tierColor("F"), theme::error);
  EXPECT_EQ(PromptResponseQualityPopover::severityBadgeText(PromptResponseIssueSeverity::medium), "Medium");
  EXPECT_EQ(PromptResponseQualityPopover::severityColor(PromptResponseIssueSeverity::medium), theme::nodeTool);
  EXPECT_EQ(PromptResponseQualityPopover::severityColor(PromptResponseIssueSeverity::high), theme::error);
  EXPECT_EQ(PromptResponseQualityPopover::severityColor(PromptResponseIssueSeverity::low), theme::nodeInference);
}

TEST(PromptResponseQualityPopover, ShowsFiguresAndSections) {
  auto report = PromptResponseQualityAnalyzer::analyzeRequest("fix it");
  Harness h(popover(report), {420, 900});
  EXPECT_TRUE(h.findText("Prompt Quality").exists());
  EXPECT_TRUE(h.findText("D \u2022 53").exists());
  EXPECT_TRUE(h.findText("Score").exists());
  EXPECT_TRUE(h.findText("53").exists());
  EXPECT_TRUE(h.findText("4").exists());
  EXPECT_TRUE(h.findText("1s").exists());
  EXPECT_TRUE(h.findText("Detected Issues").exists());
  EXPECT_TRUE(h.findText("Thin context").exists());
  EXPECT_TRUE(h.findText("High").exists());
  // The analyzer gives "fix it" four issues: thin-context is the High one, and the missing
  // constraints, format and acceptance criteria supply the three Low badges.
  EXPECT_EQ(h.findAllText("Low").size(), 3u);
  EXPECT_TRUE(h.findText("Suggestions (if any)").exists());
  EXPECT_TRUE(h.findText("Add intent, constraints, and acceptance criteria.").exists());
  EXPECT_TRUE(h.findText("Strengths").exists());
  EXPECT_TRUE(h.findText("Prompt expresses a concrete user intent.").exists());
  // Recommendations show only as suggestions, never inside the issue rows.
  EXPECT_EQ(h.findAllText("Add intent, constraints, and acceptance criteria.").size(), 1u);
  EXPECT_NEAR(h.findText("Prompt Quality").frame().x, 10 + 0, 40);
  h.writePng("quality-popover.png");
}

TEST(PromptResponseQualityPopover, EmptySections) {
  // This report has no issues, strengths or suggestions. The first two sections then vanish with
  // their headings, but the suggestions section stays and shows a placeholder.
  Harness h(popover(reportWithScore(80)), {420, 600});
  EXPECT_FALSE(h.findText("Detected Issues").exists());
  EXPECT_TRUE(h.findText("Suggestions (if any)").exists());
  EXPECT_TRUE(h.findText("No actionable suggestions.").exists());
  EXPECT_FALSE(h.findText("Strengths").exists());
  EXPECT_TRUE(h.findText("0s").exists());
}

TEST(PromptResponseQualityPopover, ReduceMotionFillsTheBarAtOnce) {
  ui::EnvironmentValues env;
  env.reduceMotion = true;
  Harness h(popover(reportWithScore(97)), {420, 600}, env);
  // No time is advanced here, unlike in the next test: with reduced motion the bar must already
  // stand at 97 / 100 = 0.97.
  h.settle();
  EXPECT_NEAR(h.find(ui::test::role::progress).value(), 0.97, 1e-9);
}

TEST(PromptResponseQualityPopover, BarFillsToTheScore) {
  Harness h(popover(reportWithScore(49)), {420, 600});
  h.settle();
  // The fill is animated, so the clock is moved one second on before reading the final value of 49
  // / 100. A score of 49 also falls just below tier D, which starts at 50.
  h.advance(std::chrono::milliseconds(1000));
  EXPECT_NEAR(h.find(ui::test::role::progress).value(), 0.49, 1e-9);
  EXPECT_TRUE(h.findText("F \u2022 49").exists());
}

}  // namespace
}  // namespace skorvel
