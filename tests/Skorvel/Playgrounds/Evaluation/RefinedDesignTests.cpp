// The refined evaluation design over the preview tables: the rail's search, the tabs' underline,
// run rows, the inspector, and the design inside the playground root.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvalPlaygroundRoot.h"
#include "Skorvel/Playgrounds/Evaluation/EvalRefinedClassicVariant.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

class RefinedDesign : public ::testing::Test {
 protected:
  RefinedDesign() { ui::test::ensureApplication(); }
  playgrounds::FixedPlaygroundClock clock{800'000'000};
  ui::test::Harness h{ui::View(EvalRefinedClassicVariant{}), {1620, 1400}};
  bool shows(std::string_view text) { return h.findText(text).exists(); }
  void search(std::string_view text) {
    auto field = h.find(ui::test::role::textField);
    ASSERT_TRUE(field.exists());
    h.click(field.frame().center());
    h.type(text);
    h.advance(200ms);
  }
  // The quality card's value: the text right under "QUALITY".
  bool qualityShows(std::string_view value) {
    const auto label = h.findText("QUALITY").frame();
    for (auto& f : h.findAllText(value))
      if (std::abs(f.frame().minX() - label.minX()) < 1 && f.frame().minY() > label.maxY()) return true;
    return false;
  }
};

// In the areas the playground gives the design, the metric cards and the gates and trend
// panels show whole: cards go two by two, the panels one under the other, rather than being cut.
TEST(RefinedDesignLayout, CardsAndPanelsStayWholeInNarrowWindows) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{800'000'000};
  const std::set<std::string> whole{"RUNTIME", "QUALITY", "REPLAY RUNS", "P95 LATENCY", "1.42s", "Quality Gates"};
  for (const ui::Size size : {ui::Size{1300, 1000}, ui::Size{1440, 1000}}) {
    ui::test::Harness h(ui::View(EvalRefinedClassicVariant{}), size);
    std::set<std::string> seen;
    for (const auto& t : ui::visibleTexts(h.host())) {
      if (!whole.contains(t.text)) continue;
      seen.insert(t.text);
      EXPECT_FALSE(t.drawnCut) << t.text << " at " << size.width << ": drawn as " << *t.drawnCut;
      EXPECT_FALSE(t.clipped) << t.text << " at " << size.width;
    }
    EXPECT_EQ(seen, whole) << size.width;
  }
}

// However many cards go across, a card's detail line wraps rather than cut ("2 queued · 1 running").
TEST(RefinedDesignLayout, CardDetailsWrapRatherThanCut) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{800'000'000};
  for (double width = 1300; width <= 1700; width += 25) {
    ui::test::Harness h(ui::View(EvalRefinedClassicVariant{}), {width, 1000});
    std::size_t details = 0;
    for (const auto& t : ui::visibleTexts(h.host())) {
      if (t.text != "2 queued \u00B7 1 running" && t.text != "auto-trigger on push" && t.text != "+220ms vs budget") continue;
      ++details;
      EXPECT_FALSE(t.drawnCut) << t.text << " at " << width << ": drawn as " << *t.drawnCut;
    }
    EXPECT_EQ(details, 3u) << width;
  }
}

TEST_F(RefinedDesign, OpensOnTheReleaseSetAndTheFirstRun) {
  for (const char* text : {"on-device evaluator runtime", "12 evaluators", "TODAY", "EARLIER", "0.86 target", "+4.2% wow",
                           "PROVENANCE", "SELECTED EVALUATION", "warn", "+18%", "run-8241", "6 issues"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_TRUE(qualityShows("82%"));
  EXPECT_EQ(h.findAllText("ok").size(), 3u);
}

TEST_F(RefinedDesign, TheSearchFiltersTilesButNotTheBadgeOrTheSelection) {
  ASSERT_TRUE(h.press("Safety Regression"));
  h.render(1);
  EXPECT_TRUE(qualityShows("91%"));
  search("gate");
  EXPECT_FALSE(shows("Hosted evaluator"));  // the selected set's tile is filtered out
  EXPECT_TRUE(shows("OpenClaw gateway"));
  EXPECT_TRUE(qualityShows("91%"));  // but the quality card keeps it
  EXPECT_TRUE(shows("5"));           // the badge counts the whole table
  ASSERT_TRUE(h.press("Clear search"));
  h.render(1);
  EXPECT_TRUE(shows("Hosted evaluator"));
  EXPECT_FALSE(h.findLabel("Clear search").exists());

  search("  ");
  EXPECT_TRUE(shows("Pinned traces"));
  EXPECT_TRUE(h.findLabel("Clear search").exists());  // blanks are text
}


// The distinct rows (by y) of 1-point-high lines at least `minWidth` wide inside `area`.
std::set<long> hairlineRows(ui::test::Harness& h, ui::Rect area, double minWidth) {
  std::set<long> rows;
  h.host().rootElement()->visit([&](ui::Element& e) {
    const auto& f = e.frame;
    if (std::abs(f.height - 1) < 0.01 && f.width >= minWidth && f.minX() >= area.minX() && f.maxX() <= area.maxX() + 0.5 &&
        f.minY() >= area.minY() && f.maxY() <= area.maxY())
      rows.insert(std::lround(f.minY() * 10));
  });
  return rows;
}

// The distinct columns of 1-point-wide vertical lines taller than `minHeight` inside `area`.
std::size_t verticalLines(ui::test::Harness& h, ui::Rect area, double minHeight) {
  std::set<std::pair<long, long>> lines;
  h.host().rootElement()->visit([&](ui::Element& e) {
    const auto& f = e.frame;
    if (e.children.empty() && std::abs(f.width - 1) < 0.01 && f.height > minHeight && area.contains(f.center()))
      lines.insert({std::lround(f.minX() * 10), std::lround(f.minY() * 10)});
  });
  return lines.size();
}

TEST_F(RefinedDesign, TheSummaryHasSixRowsAndFiveHairlines) {
  const auto first = h.findText("Evaluator").frame();
  const auto last = h.findText("71%").frame();
  const ui::Rect area(first.minX() - 20, first.minY() - 12, 380, last.maxY() - first.minY() + 12);
  EXPECT_EQ(hairlineRows(h, area, 200).size(), 5u);
}

TEST_F(RefinedDesign, OnlyTheLastTimelineEntryHasNoConnector) {
  const auto first = h.findText("Replay run completed").frame();
  const auto last = h.findText("from incident inc_2781").frame();
  // The rail runs 22 points before the titles (a 12-point column and 10 of spacing).
  const ui::Rect rail(first.minX() - 24, first.minY() - 4, 16, last.maxY() - first.minY() + 40);
  EXPECT_EQ(verticalLines(h, rail, 4), 3u);
  const auto lastTitle = h.findText("New eval set promoted").frame();
  const ui::Rect belowLast(rail.minX(), lastTitle.maxY(), rail.width, 60);
  EXPECT_EQ(verticalLines(h, belowLast, 1), 0u);
}

// Whether some pixel of `frame` shows `color` (text strokes are antialiased: the core pixels
// carry it).
bool drawsIn(const QImage& image, ui::Rect frame, ui::Color color) {
  for (int y = int(frame.minY()); y < int(frame.maxY()); ++y)
    for (int x = int(frame.minX()); x < int(frame.maxX()); ++x) {
      const QColor px = image.pixelColor(x, y);
      if (std::abs(px.redF() - color.red) < 0.06 && std::abs(px.greenF() - color.green) < 0.06 &&
          std::abs(px.blueF() - color.blue) < 0.06)
        return true;
    }
  return false;
}

TEST_F(RefinedDesign, ProvenanceNodesTakeTheirTints) {
  const double inspectorX = 1620 - 380;
  auto inInspector = [&](std::string_view text) {
    std::optional<ui::Rect> lowest;
    for (auto& f : h.findAllText(text))
      if (f.frame().minX() > inspectorX && (!lowest || f.frame().minY() > lowest->minY())) lowest = f.frame();
    return lowest;
  };
  auto check = [&](std::string_view model, std::string_view runtime, std::string_view score, ui::Color scoreColor) {
    const QImage image = h.render(1);
    const auto m = inInspector(model), r = inInspector(runtime), sc = inInspector(score);
    ASSERT_TRUE(m && r && sc);
    EXPECT_TRUE(drawsIn(image, *m, EvaluationStyle::violet)) << model;
    EXPECT_TRUE(drawsIn(image, *r, EvaluationStyle::blue)) << runtime;
    EXPECT_TRUE(drawsIn(image, *sc, scoreColor)) << score;
  };
  check("gpt-4.1-mini", "OpenClaw", "71", EvaluationStyle::red);
  ASSERT_TRUE(h.press("MLX"));  // run-8239, passed
  h.render(1);
  check("qwen2.5", "MLX", "96", EvaluationStyle::green);
}

TEST_F(RefinedDesign, ARunClickMovesTheInspector) {
  ASSERT_TRUE(h.press("Safety"));
  h.render(1);
  EXPECT_TRUE(shows("run-8240"));
  EXPECT_TRUE(shows("1 issues"));
  EXPECT_TRUE(shows("llama-3.2"));
  EXPECT_TRUE(shows("89%"));
}

// The underline's centre: the blue run of pixels just under the tab labels.
std::optional<double> underlineMidX(ui::test::Harness& h) {
  const auto runs = h.findText("Runs").frame();
  const QImage image = h.render(1);
  for (int y = int(runs.maxY()); y < int(runs.maxY()) + 16 && y < image.height(); ++y) {
    int first = -1, last = -1;
    // Across the tab pills only (the filter's badge is blue too).
    const int from = int(runs.minX()) - 20, to = int(h.findText("Trends").frame().maxX()) + 20;
    for (int x = std::max(0, from); x < to && x < image.width(); ++x) {
      const QColor px = image.pixelColor(x, y);
      if (px.blue() > 200 && px.red() < 120 && px.green() > 100 && px.green() < 170) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0 && last - first > 8 && last - first < 120) return (first + last + 1) / 2.0;
  }
  return std::nullopt;
}

TEST_F(RefinedDesign, TheUnderlineSlidesToTheChosenTab) {
  auto start = underlineMidX(h);
  ASSERT_TRUE(start);
  const double runs = h.findText("Runs").frame().midX();
  const double gates = h.findText("Gates").frame().midX();
  EXPECT_NEAR(*start, runs, 1.5);
  ASSERT_TRUE(h.press("Gates"));
  h.advance(60ms);
  auto moving = underlineMidX(h);
  ASSERT_TRUE(moving);
  EXPECT_GT(*moving, runs + 1);
  EXPECT_LT(*moving, gates - 1);
  h.advance(1500ms);
  auto end = underlineMidX(h);
  ASSERT_TRUE(end);
  EXPECT_NEAR(*end, gates, 1.5);
}

TEST_F(RefinedDesign, HoverLightsOnlyUnselectedRows) {
  const QImage before = h.render(1);
  auto pixelAt = [&](const QImage& image, ui::Point p) { return image.pixelColor(int(p.x), int(p.y)); };
  // A point in each row's empty stretch, between the runtime and started cells.
  auto rowPoint = [&](std::string_view runtime) {
    const auto f = h.findText(runtime).frame();
    return ui::Point{f.maxX() + 40, f.midY()};
  };
  const ui::Point selected = rowPoint("OpenClaw"), other = rowPoint("MLX");
  h.hover(other);
  h.advance(300ms);
  const QImage hovered = h.render(1);
  EXPECT_NE(pixelAt(hovered, other), pixelAt(before, other));
  h.hover(selected);
  h.advance(300ms);
  const QImage onSelected = h.render(1);
  EXPECT_EQ(pixelAt(onSelected, selected), pixelAt(before, selected));
  EXPECT_EQ(pixelAt(onSelected, other), pixelAt(before, other));  // faded out again
}

TEST(RefinedInRoot, AFocusedSearchKeepsDigitsAndArrows) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalPlaygroundRoot{.initial = EvalVariant::refined}), {1620, 940});
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click(field.frame().center());
  h.type("v42");
  h.key(ui::KeyEquivalent::leftArrow);
  h.advance(400ms);
  EXPECT_TRUE(h.findText("Eval \u00B7 Refined").exists());
  EXPECT_EQ(h.find(ui::test::role::textField).accessibilityValue(), "v42");
  EXPECT_TRUE(h.findText("Replay candidate v42").exists());
  EXPECT_FALSE(h.findText("96 production traces").exists());
}

TEST(RefinedInRoot, SwitchingAwayEndsThePulseAndTheFades) {
  ui::test::ensureApplication();
  ui::test::Harness h(ui::View(EvalPlaygroundRoot{.initial = EvalVariant::classic}), {1620, 940});
  for (int i = 0; i < 200; ++i) {
    h.key(i % 2 == 0 ? '2' : '1');
    h.advance(20ms);
  }
  h.advance(1s);
  h.render(1);
  EXPECT_TRUE(h.findText("Eval \u00B7 Classic").exists());
  std::size_t leaving = 0;
  h.host().rootElement()->visit([&](ui::Element& e) { leaving += e.leaving.size(); });
  EXPECT_EQ(leaving, 0u);
  EXPECT_FALSE(h.host().needsFrame());  // no pulse keeps frames coming
}

}  // namespace
}  // namespace skorvel
