// Pieces the onboarding screens need of the toolkit: fixed-distance and top-anchored transitions,
// press tracking beside a button's click, and colour effects over flat fills.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

// The third argument is how much of the transition is applied: at 1 the view sits at the full
// offset of 6 with opacity 0, at 0.5 it is 6 * 0.5 = 3 away. Running the same numbers on a tiny
// and a large size shows that the offset is not a fraction of the view.
TEST(Transitions, OffsetMovesAFixedDistanceWhateverTheSize) {
  const auto t = ui::Transition::opacity().combined(ui::Transition::offset(0, 6));
  for (ui::Size size : {ui::Size{10, 10}, ui::Size{400, 900}}) {
    auto out = ui::transitionEffect(t, true, 1, size);
    EXPECT_DOUBLE_EQ(out.dy, 6);
    EXPECT_DOUBLE_EQ(out.opacity, 0);
    auto half = ui::transitionEffect(t, true, 0.5, size);
    EXPECT_DOUBLE_EQ(half.dy, 3);
  }
  // With false as the second argument an asymmetric transition takes its second half, so the
  // result is -4 and not the 6 of the first.
  auto removal = ui::transitionEffect(
      ui::Transition::asymmetric(ui::Transition::offset(0, 6), ui::Transition::offset(0, -4)), false, 1, {10, 10});
  EXPECT_DOUBLE_EQ(removal.dy, -4);
}

TEST(Transitions, ScaleKeepsItsAnchor) {
  // The opacity transition names no anchor, so combining it must not reset the top anchor set by
  // the scale.
  auto e = ui::transitionEffect(ui::Transition::scaleTo(0.98, ui::UnitPoint::top()).combined(ui::Transition::opacity()),
                                true, 1, {100, 50});
  EXPECT_DOUBLE_EQ(e.scale, 0.98);
  EXPECT_EQ(e.anchor, ui::UnitPoint::top());
  EXPECT_EQ(ui::transitionEffect(ui::Transition::scaleTo(0.5), true, 1, {1, 1}).anchor, ui::UnitPoint::center());
}

// The view's closures hold this by reference, so each test declares its log before the harness and
// the log outlives it.
struct PressLog {
  int changes = 0, ends = 0, clicks = 0;
};

ui::View pressTracked(PressLog& log) {
  // A minimum distance of 0 lets the drag start on pointer down, which is why onChanged counts
  // once before any move. Being simultaneous, the drag leaves the button to count its click too.
  return ui::Button(ui::Text("Go").frame(120, 40), [&log] { ++log.clicks; })
      .buttonStyle(ui::PlainButtonStyle{})
      .simultaneousDrag(ui::DragHandlers{.minimumDistance = 0,
                                         .onChanged = [&log](const ui::DragValue&) { ++log.changes; },
                                         .onEnded = [&log](const ui::DragValue&) { ++log.ends; }});
}

TEST(PressTracking, ReportsThePressAtPointerDownAndKeepsTheClick) {
  PressLog log;
  Harness h(pressTracked(log), {300, 200});
  const ui::Point c = h.findText("Go").frame().center();
  h.host().mouseMoved(c);
  h.host().mouseDown(c, ui::MouseButton::left);
  EXPECT_EQ(log.changes, 1);  // before any movement
  EXPECT_EQ(log.ends, 0);
  h.host().mouseUp(c);
  EXPECT_EQ(log.ends, 1);
  EXPECT_EQ(log.clicks, 1);
}

TEST(PressTracking, DraggingOffEndsThePressWithoutAClick) {
  PressLog log;
  Harness h(pressTracked(log), {300, 200});
  const ui::Point c = h.findText("Go").frame().center();
  // The button is 120 by 40, so a release 200 right of and 80 below its centre falls outside it:
  // the drag still ends, but no click follows.
  h.drag(c, {c.x + 200, c.y + 80}, 3);
  EXPECT_EQ(log.changes, 4);  // down and three moves
  EXPECT_EQ(log.ends, 1);
  EXPECT_EQ(log.clicks, 0);
  h.click({5, 190});  // a press outside reaches nothing
  EXPECT_EQ(log.changes, 4);
  EXPECT_EQ(log.ends, 1);
}

// The mask drops the alpha byte, so only the colour channels decide.
int nonBlackPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0;
  return n;
}

TEST(ColorEffects, GrainOverAFlatFillShowsAndIsKeptWhileNothingChanges) {
  ui::effects::clearCaches();
  Harness h(ui::Color_(ui::Color::black()).colorEffect("observatoryGrain", {0.2}), {120, 80});
  QImage first = h.render(1);
  EXPECT_GT(nonBlackPixels(first), 100);
  // A lookup raises either hits or misses, so an unchanged sum after the second render means that
  // none took place.
  const auto afterFirst = ui::effects::cacheStats();
  QImage second = h.render(1);
  const auto afterSecond = ui::effects::cacheStats();
  EXPECT_EQ(first, second);
  // The element kept its picture: not even a cache lookup.
  EXPECT_EQ(afterSecond.hits + afterSecond.misses, afterFirst.hits + afterFirst.misses);
}

TEST(ColorEffects, AnUnknownNameLeavesTheContent) {
  Harness h(ui::Color_(ui::Color::black()).colorEffect("noSuchEffect", {0.2}), {40, 40});
  EXPECT_EQ(nonBlackPixels(h.render(1)), 0);
}

// The size unpacks into two floats ahead of 1.5, giving 600, 200, 1.5. At a render scale of 1 the
// pixel size is also 600 by 200.
TEST(ColorEffects, SizeArgumentsReachTheEffectAsPoints) {
  ui::effects::clearCaches();
  Harness h(ui::Color_(ui::Color::black()).colorEffect("onboardingOrbit", {ui::Size{600, 200}, 1.5}).frame(600, 200),
            {600, 200});
  EXPECT_GT(nonBlackPixels(h.render(1)), 100);
  // Read after the render, so the miss that first made the picture is not counted.
  const auto before = ui::effects::cacheStats();
  // The very picture the view asked for: the same name, pixel size, fill and (w, h, t) floats.
  const std::vector<ui::effects::Argument> args{ui::effects::Float2{600, 200}, 1.5f};
  // One more hit and no new miss show that these arguments match the view's own cache entry.
  EXPECT_FALSE(ui::effects::filled("onboardingOrbit", {600, 200}, ui::Color::black().toQColor(), args, 1).isNull());
  const auto after = ui::effects::cacheStats();
  EXPECT_EQ(after.hits, before.hits + 1);
  EXPECT_EQ(after.misses, before.misses);
}

}  // namespace
