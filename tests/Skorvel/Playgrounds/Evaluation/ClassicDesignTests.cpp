// The classic evaluation design over the preview tables: the quality card per set, the run table,
// the inspector per run, the trend chart's grid and the two button looks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicParts.h"
#include "Skorvel/Playgrounds/Evaluation/EvalPlaygroundRoot.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundView.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

class ClassicDesign : public ::testing::Test {
 protected:
  ClassicDesign() { ui::test::ensureApplication(); }
  ui::test::Harness h{ui::View(EvaluationPlaygroundView{.includesGlobalSidebar = true}), {1620, 1400}};
  bool shows(std::string_view text) { return h.findText(text).exists(); }
  // The card's dot, on the label's line towards the card's trailing edge.
  bool qualityDotIs(ui::Color color) {
    const auto label = h.findText("Quality").frame();
    const QImage image = h.render(1);
    const int y = int(label.midY());
    for (int x = int(label.maxX()); x < int(label.maxX()) + 260 && x < image.width(); ++x) {
      const QColor px = image.pixelColor(x, y);
      if (std::abs(px.redF() - color.red) < 0.03 && std::abs(px.greenF() - color.green) < 0.03 &&
          std::abs(px.blueF() - color.blue) < 0.03)
        return true;
    }
    return false;
  }
  // The value under a metric card's label.
  std::string qualityValue() {
    auto label = h.findText("Quality").frame();
    for (const char* v : {"82%", "91%", "96%", "88%", "74%"})
      if (auto f = h.findText(v); f.exists() && std::abs(f.frame().minX() - label.minX()) < 1) return v;
    return {};
  }
};

// In the windows the playground opens at, the gate and trend tiles keep every word whole: a
// title never breaks inside itself ("Thresho / ld", "7d scor / e").
TEST(ClassicDesignTiles, TitlesStayOnOneLineAtEverySize) {
  ui::test::ensureApplication();
  for (const ui::Size size : {ui::Size{1300, 728}, ui::Size{1440, 808}, ui::Size{1920, 988}}) {
    ui::test::Harness h(ui::View(EvaluationPlaygroundView{.includesGlobalSidebar = true}), size);
    for (const char* title : {"Pass rate", "Threshold", "Blocking", "7d score", "Drift", "Failures"}) {
      const auto found = h.findText(title);
      if (!found.exists()) continue;  // scrolled out of a short window
      EXPECT_LT(found.frame().height, 16) << title << " at " << size.width << "x" << size.height;
    }
  }
}

// In the areas the playground gives the design, no line is cut: the metric cards go two by two
// where four across cannot all show whole ("+220ms vs budget"), and the trend card goes under
// the gates where side by side would cut a gate's title or detail.
TEST(ClassicDesignLayout, NoLineIsCutInTheWindowsUsersHave) {
  ui::test::ensureApplication();
  for (const ui::Size size : {ui::Size{1300, 1400}, ui::Size{1440, 1400}, ui::Size{1600, 1400}}) {
    ui::test::Harness h(ui::View(EvaluationPlaygroundView{.includesGlobalSidebar = true}), size);
    std::set<std::string> seen;
    for (const auto& t : ui::visibleTexts(h.host())) {
      seen.insert(t.text);
      if (t.cutsOnPurpose) continue;
      EXPECT_FALSE(t.drawnCut) << t.text << " at " << size.width << ": drawn as " << *t.drawnCut;
    }
    for (const char* text : {"+220ms vs budget", "Minimum quality score", "Release gate requires 0.86 or higher"})
      EXPECT_TRUE(seen.contains(text)) << text << " at " << size.width;
  }
}

TEST_F(ClassicDesign, TheQualityCardFollowsTheSelectedSet) {
  struct Case {
    const char* set;
    const char* value;
    ui::Color color;
  };
  EXPECT_EQ(qualityValue(), "82%");
  for (const Case& c : {Case{"Safety Regression", "91%", EvaluationStyle::blue},
                        Case{"Tool Use Accuracy", "96%", EvaluationStyle::green},
                        Case{"Grounding", "88%", EvaluationStyle::amber},
                        Case{"Latency Budget", "74%", EvaluationStyle::red},
                        Case{"Release Gate", "82%", EvaluationStyle::red}}) {
    ASSERT_TRUE(h.press(c.set)) << c.set;
    h.render(1);
    EXPECT_EQ(qualityValue(), c.value) << c.set;
    EXPECT_TRUE(qualityDotIs(c.color)) << c.set;
  }
  // A set never moves the inspector's run.
  EXPECT_TRUE(shows("run-8241"));
}

TEST_F(ClassicDesign, TheInspectorFollowsTheClickedRun) {
  EXPECT_TRUE(shows("6 issues"));
  EXPECT_TRUE(shows("gpt-4.1-mini"));
  EXPECT_TRUE(shows("71%"));

  ASSERT_TRUE(h.press("Safety"));  // the run row, by its evaluator
  h.render(1);
  EXPECT_TRUE(shows("run-8240"));
  EXPECT_TRUE(shows("1 issues"));
  EXPECT_TRUE(shows("89%"));
  EXPECT_TRUE(shows("llama-3.2"));

  ASSERT_TRUE(h.press("Tool Use"));
  h.render(1);
  EXPECT_TRUE(shows("0 issues"));
  EXPECT_TRUE(shows("96%"));

  ASSERT_TRUE(h.press("Gateway"));  // the queued run's runtime cell
  h.render(1);
  EXPECT_TRUE(shows("run-8237"));
  EXPECT_TRUE(shows("Queued"));
  EXPECT_EQ(h.findAllText("pending").size(), 2u);  // the table's cell and the inspector's row
}

TEST_F(ClassicDesign, RunRowsAreSeparatedByFiveLines) {
  // The started cells of the first and last rows.
  const auto top = h.findText("2m ago"), bottom = h.findText("41m ago");
  ASSERT_TRUE(top.exists() && bottom.exists());
  std::set<long> rows;
  h.host().rootElement()->visit([&](ui::Element& e) {
    const auto& f = e.frame;
    if (std::abs(f.height - 1) < 0.01 && f.width > 500 && f.minY() > top.frame().minY() && f.minY() < bottom.frame().maxY() + 30)
      rows.insert(std::lround(f.minY() * 10));
  });
  EXPECT_EQ(rows.size(), 5u);  // none under the last row
}

TEST_F(ClassicDesign, TheRailNarrowsByTheSearchText) {
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click(field.frame().center());
  h.type("traces");
  h.render(1);
  EXPECT_TRUE(shows("96 production traces"));
  EXPECT_TRUE(shows("Pinned traces"));
  EXPECT_FALSE(shows("Hosted evaluator"));
  EXPECT_TRUE(shows("Safety Regression"));  // the run table lists every run whatever the search
}

TEST(ClassicDesignParts, ScoreBarsLatencyAndGrid) {
  EXPECT_EQ(classic::scoreBarTint(0.86), EvaluationStyle::green);
  EXPECT_EQ(classic::scoreBarTint(0.859), EvaluationStyle::amber);
  int amber = 0;
  for (const auto& run : EvaluationPreviewData::runs()) amber += classic::latencyColor(run) == EvaluationStyle::amber;
  EXPECT_EQ(amber, 2);  // the two failed runs; "pending" stays muted
  const auto ys = classic::trendGridYs(138);
  EXPECT_DOUBLE_EQ(ys[0], 27.6);
  EXPECT_DOUBLE_EQ(ys[1], 55.2);
  EXPECT_DOUBLE_EQ(ys[2], 82.8);
  EXPECT_DOUBLE_EQ(ys[3], 110.4);
}

TEST(ClassicDesignParts, ScoreBarFillsTheClampedShare) {
  ui::test::ensureApplication();
  struct Case {
    double score;
    double fill;
  };
  for (const Case& c : {Case{-0.1, 0}, Case{0.5, 36}, Case{1.2, 72}}) {
    ui::test::Harness h(classic::scoreBar(c.score).frame(130, 20, ui::Alignment::leading()), {130, 20});
    const QImage image = h.render(1);
    // Along the track's middle row, the fill's colour runs from the left for `fill` points.
    int filled = 0;
    for (int x = 0; x < 72; ++x) {
      const QColor px = image.pixelColor(x, 10);
      filled += px.green() > 100 || px.red() > 150;
    }
    EXPECT_NEAR(filled, c.fill, 4) << c.score;
  }
}

TEST(ClassicDesignParts, ButtonsLookPressedWhilePressed) {
  ui::test::ensureApplication();
  auto sample = [](const ui::ButtonStyle& style, bool pressed) {
    ui::ButtonStyleConfiguration config{.label = ui::Text("  "), .isPressed = pressed};
    ui::test::Harness h(style.makeBody(config).frame(60, 30).background(ui::Color_(ui::Color::black())), {60, 30});
    return h.render(1).pixelColor(30, 15);
  };
  const EvaluationPrimaryButtonStyle primary;
  const EvaluationSecondaryButtonStyle secondary;
  EXPECT_LT(sample(primary, true).blue(), sample(primary, false).blue());   // blue at 0.72
  EXPECT_GT(sample(secondary, true).blue(), sample(secondary, false).blue());  // surface2 over surface1
}

TEST(ClassicDesignInRoot, ARepeatedKeyKeepsTheDesignsState) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalPlaygroundRoot{.initial = EvalVariant::classic}), {1620, 940});
  ASSERT_TRUE(h.press("Safety"));
  h.render(1);
  ASSERT_TRUE(h.findText("run-8240").exists());
  h.key('1');
  h.advance(400ms);
  EXPECT_TRUE(h.findText("run-8240").exists());
  h.key('2');
  h.advance(400ms);
  h.key('1');
  h.advance(400ms);
  EXPECT_TRUE(h.findText("run-8241").exists());  // switched away and back: afresh
}

}  // namespace
}  // namespace skorvel
