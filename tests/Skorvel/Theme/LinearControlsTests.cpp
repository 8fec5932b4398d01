#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/FilmGrainModifiers.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::test::Harness;
using namespace skorvel;

namespace {

// Pins a view at its ideal size in the top leading corner of a Linear canvas, so frames are
// easy to read and pixels have a known backdrop.
ui::View pinned(ui::View v, std::string label = "subject") {
  return ui::VStack(ui::HAlign::leading, 0, {ui::HStack({v.fixedSize().accessibilityLabel(std::move(label)), ui::Spacer()}), ui::Spacer()})
      .background(LinearPalette::canvas);
}

ui::Color foregroundOf(const ui::test::Found& f) { return f.element()->env->foregroundColor(); }

bool isPlain(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != img.pixel(0, 0)) return false;
  return true;
}

int grey(const QImage& img, double x, double y) { return qRed(img.pixel(int(x), int(y))); }

// White at `opacity` over the Linear canvas (16/255 grey), as the renderer composes it.
int overCanvas(double opacity) { return int(16 + (255 - 16) * opacity + 0.5); }

TEST(LinearEyebrow, ShowsTheTextInUpperCase) {
  EXPECT_EQ(LinearEyebrow::displayText("Latency p95"), "LATENCY P95");
  EXPECT_EQ(LinearEyebrow::displayText("\xC3\xA9t\xC3\xA9 stra\xC3\x9F" "e"), "\xC3\x89T\xC3\x89 STRASSE");
  EXPECT_EQ(LinearEyebrow::displayText(""), "");
  Harness h(pinned(ui::View(LinearEyebrow{"Latency p95", LinearPalette::accent})), {300, 60});
  auto t = h.findText("LATENCY P95");
  ASSERT_TRUE(t.exists());
  EXPECT_FALSE(h.findText("Latency p95").exists());
  EXPECT_EQ(foregroundOf(t), LinearPalette::accent);
}

TEST(LinearSectionHeader, SubtitleIsOptionalAndTrailingKeepsItsDistance) {
  auto header = [](std::optional<std::string> subtitle) {
    return ui::View(LinearSectionHeader{"Runs", std::move(subtitle), ui::Text("View all")});
  };
  Harness bare(pinned(header(std::nullopt).frame(300, std::nullopt)), {400, 80});
  EXPECT_EQ(bare.allTexts(), (std::vector<std::string>{"Runs", "View all"}));
  // Squeezed, the spacer keeps its 16-point minimum; given room, it pushes the trailing view to the end.
  Harness narrow(ui::View(LinearSectionHeader{"Runs of the evaluation suite", std::nullopt, ui::Text("View all")}).frame(150, 60),
                 {150, 60});
  EXPECT_GE(narrow.findText("View all").frame().minX() - narrow.findTextContaining("Runs").frame().maxX(), 16 - 0.01);
  EXPECT_NEAR(bare.findText("View all").frame().maxX(), bare.findLabel("subject").frame().maxX(), 0.01);

  Harness full(pinned(header("Last 24 hours")), {400, 80});
  auto title = full.findText("Runs").frame();
  auto sub = full.findText("Last 24 hours").frame();
  EXPECT_NEAR(sub.minY() - title.maxY(), 2, 0.01);
  EXPECT_DOUBLE_EQ(sub.minX(), title.minX());
  EXPECT_GE(full.findText("View all").frame().minX() - sub.maxX(), 16 - 0.01);
}

TEST(LinearStatusPill, ToneColoursAndOutlineInsets) {
  using T = LinearStatusPill::Tone;
  const std::pair<T, ui::Color> table[] = {{T::nominal, LinearPalette::success},
                                           {T::warning, LinearPalette::warning},
                                           {T::danger, LinearPalette::danger},
                                           {T::info, LinearPalette::accent},
                                           {T::neutral, LinearPalette::textMuted}};
  for (auto [tone, colour] : table) EXPECT_EQ(LinearStatusPill::color(tone), colour);
  EXPECT_NE(LinearStatusPill::color(T::info), LinearPalette::info);

  Harness h(pinned(ui::View(LinearStatusPill{"Healthy", T::info})), {300, 60});
  auto pill = h.findLabel("subject").frame();
  auto text = h.findText("Healthy").frame();
  EXPECT_NEAR(pill.height, text.height + 6, 0.01);
  EXPECT_NEAR(text.minX() - pill.minX(), 8 + 6 + 6, 0.01);
  EXPECT_NEAR(pill.maxX() - text.maxX(), 8, 0.01);
  // The dot is accent violet; nothing fills the pill around it.
  QImage img = h.render(4);
  QColor dot = img.pixelColor(int((pill.minX() + 11) * 4), int(pill.midY() * 4));
  EXPECT_NEAR(dot.red(), 0x71, 3);
  EXPECT_NEAR(dot.green(), 0x70, 3);
  EXPECT_NEAR(dot.blue(), 0xFF, 3);
  EXPECT_EQ(img.pixelColor(int((pill.minX() + 4) * 4), int(pill.midY() * 4)).red(), 16);
}

TEST(LinearDelta, ArrowFollowsSignColourFollowsGood) {
  struct Case {
    double value;
    bool good;
    const char* format;
    const char* symbol;
    const char* text;
    ui::Color colour;
  };
  const Case cases[] = {
      {0, true, "%.1f", "arrow.up.right", "0.0", LinearPalette::success},
      {-0.0, true, "%.1f", "arrow.up.right", "0.0", LinearPalette::success},
      {-2.5, true, "%.1f", "arrow.down.right", "2.5", LinearPalette::success},
      {3.14159, false, "%.2f%%", "arrow.up.right", "3.14%", LinearPalette::danger},
      {-12, false, "%+.0f ms", "arrow.down.right", "+12 ms", LinearPalette::danger},
      {1234.5, true, "%5.0f", "arrow.up.right", " 1234", LinearPalette::success},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(LinearDelta::symbolName(c.value), c.symbol);
    EXPECT_EQ(LinearDelta::text(c.value, c.format), c.text);
    EXPECT_EQ(LinearDelta::color(c.good), c.colour);
    Harness h(pinned(ui::View(LinearDelta{c.value, c.good, c.format})), {300, 40});
    auto arrow = h.findLabel(c.symbol);
    auto text = h.findText(c.text);
    ASSERT_TRUE(arrow.exists());
    ASSERT_TRUE(text.exists());
    EXPECT_EQ(foregroundOf(arrow), c.colour);
    EXPECT_EQ(foregroundOf(text), c.colour);
    EXPECT_NEAR(text.frame().minX() - arrow.frame().maxX(), 3, 0.01);
  }
}

TEST(LinearDelta, FormatsThatDoNotTakeOneNumberFallBackToOneDecimal) {
  for (const char* bad : {"%d", "%s", "%n", "%f %f", "%*f", "%.100f", "no number", "%", "%Lf", "%x"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(LinearDelta::text(-2.54, bad), "2.5");
  }
  EXPECT_EQ(LinearDelta::text(2, "%%%.0f%%"), "%2%");
  EXPECT_EQ(LinearDelta::text(2, "%lf"), "2.000000");
}

TEST(LinearKeyCap, OneCapPerKeyTwoPointsApart) {
  Harness empty(pinned(ui::View(LinearKeyCap{})), {200, 40});
  EXPECT_TRUE(empty.allTexts().empty());

  Harness h(pinned(ui::View(LinearKeyCap{{"\xE2\x8C\x98", "K"}})), {200, 40});
  auto cmd = h.findText("\xE2\x8C\x98").frame();
  auto k = h.findText("K").frame();
  // Each cap pads its text by 4 on either side; the caps stand 2 apart.
  EXPECT_NEAR(k.minX() - cmd.maxX(), 4 + 2 + 4, 0.01);
  EXPECT_NEAR(h.findLabel("subject").frame().height, cmd.height + 2, 0.01);

  Harness twice(pinned(ui::View(LinearKeyCap{{"G", "G"}})), {200, 40});
  EXPECT_EQ(twice.findAllText("G").size(), 2u);
}

TEST(LinearIconButton, FixedFrameAndEnabledPresses) {
  int presses = 0;
  Harness h(pinned(ui::View(LinearIconButton{"xmark", 20, true, [&] { ++presses; }})), {120, 60});
  auto frame = h.findLabel("subject").frame();
  EXPECT_DOUBLE_EQ(frame.width, LinearIconButton::kSide);
  EXPECT_DOUBLE_EQ(frame.height, LinearIconButton::kSide);
  h.click(frame.center());
  h.click(frame.center());
  EXPECT_EQ(presses, 2);

  int disabledPresses = 0;
  Harness off(pinned(ui::View(LinearIconButton{"xmark", 12, false, [&] { ++disabledPresses; }})), {120, 60});
  auto f = off.findLabel("subject");
  off.click(f.frame().center());
  EXPECT_EQ(disabledPresses, 0);
  EXPECT_NEAR(off.findLabel("xmark").opacity(), 0.45, 1e-9);
  EXPECT_EQ(foregroundOf(off.findLabel("xmark")), LinearPalette::textGhost);

  // Without an action a press does nothing and does not fail.
  Harness noop(pinned(ui::View(LinearIconButton{"xmark"})), {120, 60});
  noop.click(noop.findLabel("subject").frame().center());
}

TEST(LinearIconButton, HoverLightsGlyphAndFillOnlyWhileEnabled) {
  EXPECT_EQ(LinearIconButton::glyphColor(true, false), LinearPalette::textMuted);
  EXPECT_EQ(LinearIconButton::glyphColor(true, true), LinearPalette::text);
  EXPECT_EQ(LinearIconButton::glyphColor(false, true), LinearPalette::textGhost);

  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    Harness h(pinned(ui::View(LinearIconButton{"xmark", 12, enabled})), {120, 60});
    auto frame = h.findLabel("subject").frame();
    const ui::Point corner{frame.minX() + 2.5, frame.minY() + 2.5};
    EXPECT_EQ(grey(h.render(1), corner.x, corner.y), 16);
    h.hover(frame.center());
    EXPECT_EQ(foregroundOf(h.findLabel("xmark")), LinearIconButton::glyphColor(enabled, true));
    // The fill appears at once: no animation runs.
    EXPECT_EQ(grey(h.render(1), corner.x, corner.y), enabled ? overCanvas(0.06) : 16);
    h.unhover();
    EXPECT_EQ(foregroundOf(h.findLabel("xmark")), LinearIconButton::glyphColor(enabled, false));
    EXPECT_EQ(grey(h.render(1), corner.x, corner.y), 16);
  }
}

TEST(LinearDivider, OnePointAcrossTheSpaceOffered) {
  Harness across(ui::VStack(0, {ui::View(LinearDivider{}).accessibilityLabel("line"), ui::Spacer()}), {200, 50});
  EXPECT_EQ(across.findLabel("line").frame(), ui::Rect(0, 0, 200, 1));
  Harness down(ui::HStack(0, {ui::View(LinearDivider{ui::Axis::vertical}).accessibilityLabel("line"), ui::Spacer()}),
               {200, 50});
  EXPECT_EQ(down.findLabel("line").frame(), ui::Rect(0, 0, 1, 50));
}

TEST(LinearSparkline, PointsSpanTheSpace) {
  const ui::Size s{100, 40};
  EXPECT_TRUE(LinearSparkline::points({}, s).empty());
  EXPECT_TRUE(LinearSparkline::points({5}, s).empty());

  auto two = LinearSparkline::points({1, 2}, s);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], (ui::Point{0, 40}));
  EXPECT_EQ(two[1], (ui::Point{100, 0}));

  auto rise = LinearSparkline::points({1, 3, 2}, s);
  EXPECT_EQ(rise[1], (ui::Point{50, 0}));
  EXPECT_EQ(rise[2], (ui::Point{100, 20}));

  auto flat = LinearSparkline::points({7, 7, 7}, s);
  for (auto p : flat) EXPECT_DOUBLE_EQ(p.y, 40);
  EXPECT_EQ(flat.back(), (ui::Point{100, 40}));

  // A range of 0.00005 counts as 0.0001.
  auto tiny = LinearSparkline::points({0, 0.00005}, s);
  EXPECT_NEAR(tiny[1].y, 20, 1e-9);
}

TEST(LinearSparkline, DrawsNothingBelowTwoValuesButKeepsItsSpace) {
  auto scene = [](std::vector<double> v) {
    return ui::VStack(0, {ui::View(LinearSparkline{std::move(v), LinearPalette::success, 2}).frame(100, 40).accessibilityLabel("spark"),
                          ui::Spacer()})
        .background(LinearPalette::canvas);
  };
  Harness one(scene({3}), {100, 60});
  EXPECT_EQ(one.findLabel("spark").frame().size(), (ui::Size{100, 40}));
  QImage img = one.render(1);
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 100; x += 3) ASSERT_EQ(qGreen(img.pixel(x, y)), 16) << x << "," << y;

  Harness line(scene({0, 1}), {100, 60});
  QImage drawn = line.render(1);
  EXPECT_GT(qGreen(drawn.pixel(50, 20)), 60);  // the diagonal passes the centre
  EXPECT_EQ(qGreen(drawn.pixel(90, 35)), 16);  // and nothing fills below it
}

TEST(LinearCanvas, FillsWithGrainedCanvasColour) {
  Harness h(ui::View(LinearCanvas{}), {200, 120});
  QImage img = h.render(1);
  int lo = 255, hi = 0;
  long sum = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      const int v = qBlue(img.pixel(x, y));
      lo = std::min(lo, v), hi = std::max(hi, v), sum += v;
    }
  // Blue: the canvas grey plus the faint violet glow from above the top edge.
  const double mean = double(sum) / (200 * 120);
  EXPECT_GT(mean, 16);
  EXPECT_LT(mean, 16 + 255 * 0.035 + 2);
  EXPECT_GT(qBlue(img.pixel(100, 2)), qGreen(img.pixel(100, 2)));
  EXPECT_LE(hi - lo, 24);
  // The glow is smooth; grain makes neighbouring pixels differ.
  int jumps = 0;
  for (int x = 1; x < 200; ++x) jumps += std::abs(qGreen(img.pixel(x, 60)) - qGreen(img.pixel(x - 1, 60))) >= 2;
  EXPECT_GT(jumps, 10);
}

// Each grain modifier is its named effect at the given intensity over what it modifies.
TEST(FilmGrain, ModifiersRunTheirNamedEffect) {
  const ui::Color fill = LinearPalette::canvas;
  struct Case {
    ui::View view;
    const char* effect;
  };
  const Case cases[] = {{linearGrain(ui::Color_(fill), 0.05), kClassicGrainEffect},
                        {observatoryGrain(ui::Color_(fill), 0.05), kObservatoryGrainEffect}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    Harness h(c.view, {64, 48});
    QImage expected(64, 48, QImage::Format_ARGB32_Premultiplied);
    expected.fill(fill.toQColor());
    const ui::effects::Argument intensity = 0.05f;
    ASSERT_TRUE(ui::effects::apply(c.effect, expected, std::span(&intensity, 1)));
    QImage got = h.render(1).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) differing += std::abs(qGreen(got.pixel(x, y)) - qGreen(expected.pixel(x, y))) > 1;
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(isPlain(got));
  }
  // The two looks differ, so the comparison above tells them apart.
  QImage classic(64, 48, QImage::Format_ARGB32_Premultiplied), observatory(64, 48, QImage::Format_ARGB32_Premultiplied);
  classic.fill(fill.toQColor());
  observatory.fill(fill.toQColor());
  const ui::effects::Argument intensity = 0.05f;
  ui::effects::apply(kClassicGrainEffect, classic, std::span(&intensity, 1));
  ui::effects::apply(kObservatoryGrainEffect, observatory, std::span(&intensity, 1));
  EXPECT_NE(classic, observatory);
}

TEST(LinearHoverTint, TintsWhileHoveredAnimatedUnlessReduceMotion) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce);
    ui::View row = linearHoverTint(ui::Text("Row").foreground(LinearPalette::text).frame(120, 30), 6);
    Harness h(pinned(row).reduceMotion(reduce), {200, 60});
    auto f = h.findLabel("subject").frame();
    const ui::Point probe{f.minX() + 100, f.midY()};
    EXPECT_EQ(grey(h.render(1), probe.x, probe.y), 16);
    h.hover(f.center());
    const int midway = grey(h.render(1), probe.x, probe.y);
    if (reduce) EXPECT_EQ(midway, overCanvas(0.035));
    else EXPECT_LT(midway, overCanvas(0.035));
    h.advance(200ms);
    EXPECT_EQ(grey(h.render(1), probe.x, probe.y), overCanvas(0.035));
    h.unhover();
    h.advance(200ms);
    EXPECT_EQ(grey(h.render(1), probe.x, probe.y), 16);
  }
}

TEST(LinearSpotlightCard, CentreIsClampedToTheCard) {
  const ui::Size s{200, 100};
  struct Case {
    ui::Point at;
    ui::UnitPoint centre;
  };
  const Case cases[] = {{{100, 50}, {0.5, 0.5}}, {{200, 25}, {1, 0.25}}, {{260, -10}, {1, 0}}, {{-5, 150}, {0, 1}}};
  for (const auto& c : cases) EXPECT_EQ(LinearSpotlightCard::spotlightCenter(c.at, s), c.centre);
  EXPECT_EQ(LinearSpotlightCard::spotlightCenter({10, 10}, {0, 0}), (ui::UnitPoint{0, 0}));
}

TEST(LinearSpotlightCard, SpotlightFollowsPointerBorderBrightens) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce);
    ui::View card = linearSpotlightCard(ui::Color_(ui::Color::clear()).frame(300, 160), 10, 0.0, 0.3, 120);
    Harness h(pinned(card).reduceMotion(reduce), {360, 200});
    auto f = h.findLabel("subject").frame();
    EXPECT_FALSE(h.host().needsFrame());  // measuring the card settles after one pass
    // The right edge half-way down: away from the top sheen and from the spotlight on the left.
    const ui::Point border{f.maxX() - 0.5, f.midY()};
    const int restingBorder = grey(h.render(1), border.x, border.y);
    EXPECT_NEAR(restingBorder, overCanvas(LinearSpotlightCard::kBorderOpacity), 2);

    h.hover(ui::Point{f.minX() + 40, f.midY()});
    h.advance(300ms);
    QImage lit = h.render(1);
    EXPECT_NEAR(grey(lit, border.x, border.y), overCanvas(LinearSpotlightCard::kHoveredBorderOpacity), 2);
    const int nearPointer = grey(lit, f.minX() + 40, f.midY());
    const int farAway = grey(lit, f.maxX() - 20, f.midY());
    if (reduce) {
      EXPECT_EQ(nearPointer, farAway);  // no spotlight under reduce motion
    } else {
      EXPECT_GT(nearPointer, farAway + 30);
      // It follows the pointer at once.
      h.hover(ui::Point{f.maxX() - 20, f.midY()});
      QImage moved = h.render(1);
      EXPECT_GT(grey(moved, f.maxX() - 20, f.midY()), grey(moved, f.minX() + 40, f.midY()) + 30);
      h.hover(ui::Point{f.minX() + 40, f.midY()});
    }
    h.unhover();
    h.advance(300ms);
    EXPECT_EQ(grey(h.render(1), border.x, border.y), restingBorder);
  }
}

// Every control on one sheet, for people to look at.
TEST(Snapshots, LinearControlsGallery) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  using T = LinearStatusPill::Tone;
  ui::View pills = ui::HStack(8, {ui::View(LinearStatusPill{"Nominal", T::nominal}), ui::View(LinearStatusPill{"Warning", T::warning}),
                                  ui::View(LinearStatusPill{"Danger", T::danger}), ui::View(LinearStatusPill{"Info", T::info}),
                                  ui::View(LinearStatusPill{"Neutral", T::neutral})});
  ui::View deltas = ui::HStack(14, {ui::View(LinearDelta{4.2, true, "%.1f%%"}), ui::View(LinearDelta{-2.5, true, "%.1f"}),
                                    ui::View(LinearDelta{12, false, "%.0f ms"}), ui::View(LinearDelta{-0.8, false, "%.2f"})});
  ui::View buttons = ui::HStack(6, {ui::View(LinearIconButton{"xmark", 12}), ui::View(LinearIconButton{"magnifyingglass", 14}),
                                    ui::View(LinearIconButton{"arrow.clockwise", 12, false}),
                                    ui::View(LinearIconButton{"chevron.left", 20})});
  ui::View sparks = ui::HStack(16, {ui::View(LinearSparkline{{3, 5, 4, 8, 6, 9, 7, 11}, LinearPalette::accent, 1.5}).frame(120, 28),
                                    ui::View(LinearSparkline{{9, 8, 8, 6, 7, 4, 3}, LinearPalette::danger, 1.5}).frame(120, 28),
                                    ui::View(LinearSparkline{{5, 5, 5}, LinearPalette::success, 1.5}).frame(80, 28)});
  ui::View cards = ui::HStack(16, {linearHoverTint(ui::Text("Hover tint row").foreground(LinearPalette::text).padding(10, 6)),
                                   linearSpotlightCard(ui::VStack(ui::HAlign::leading, 4,
                                                                  {ui::View(LinearEyebrow{"Latency p95", LinearPalette::textFaint}),
                                                                   ui::Text("412 ms").font(LinearType::tile).foreground(LinearPalette::text)})
                                                           .padding(14)
                                                           .frame(220, std::nullopt, ui::Alignment::leading()))});
  ui::View sheet =
      ui::VStack(ui::HAlign::leading, 18,
                 {ui::View(LinearSectionHeader{"Evaluation runs", "Last 24 hours across every project",
                                               ui::View(LinearKeyCap{{"\xE2\x8C\x98", "K"}})})
                      .frame(560, std::nullopt),
                  ui::View(LinearSectionHeader{"No subtitle", std::nullopt, ui::View(LinearStatusPill{"Live", T::nominal})})
                      .frame(560, std::nullopt),
                  ui::View(LinearDivider{}).frame(560, std::nullopt), pills, deltas,
                  ui::HStack(16, {ui::View(LinearKeyCap{{"\xE2\x87\xA7", "\xE2\x8C\x98", "T"}}), ui::View(LinearKeyCap{{"Esc"}}),
                                  ui::View(LinearDivider{ui::Axis::vertical, LinearPalette::hairlineHi}).frame(std::nullopt, 16),
                                  buttons}),
                  sparks, cards})
          .padding(28)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
          .background(ui::View(LinearCanvas{}));
  Harness h(sheet, {640, 480});
  h.hover(h.findLabel("magnifyingglass").frame().center());
  EXPECT_FALSE(h.writePng("linear-controls.png", 2).empty());
  h.hover(h.findText("412 ms").frame().center());
  h.advance(300ms);
  EXPECT_FALSE(h.writePng("linear-controls-spotlight.png", 2).empty());
}

}  // namespace
