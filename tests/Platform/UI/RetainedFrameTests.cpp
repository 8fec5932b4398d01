// Painting a frame again with nothing changed copies a picture of it: the pixels must be those of
// painting the tree, and any change (state, hover, a running animation, another area or scale)
// must paint the tree afresh.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

struct Toggle {
  struct State {
    bool lit = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    // The swatch fills the window behind the controls.
    return ui::ZStack({ui::Rectangle().fill(s.lit ? ui::Color::white() : ui::Color::black()),
                       ui::VStack(8, {ui::Button("Flip", [st = ctx.state(s)] { st.update([](State& x) { x.lit = !x.lit; }); }),
                                      ui::Text("Frames repeat").foreground(ui::Color::white(1, 0.6))})
                           .padding(10)
                           .background(ui::Color(0.1, 0.2, 0.3))})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  }
};

constexpr ui::Size kSize{200, 160};

QImage paintFrame(Harness& h, double scale, ui::Rect dirty = ui::Rect(0, 0, kSize.width, kSize.height)) {
  QImage target(int(kSize.width * scale), int(kSize.height * scale), QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter q(&target);
  q.scale(scale, scale);
  h.host().paint(q, dirty);
  q.end();
  return target;
}

QRgb swatch(const QImage& frame, double scale) { return frame.pixel(int(4 * scale), int(4 * scale)); }

TEST(RetainedFrame, RepeatedFramesHaveThePixelsOfTheFirst) {
  for (double scale : {1.0, 2.0}) {
    Harness h(ui::View(Toggle{}), kSize);
    h.settle();
    const QImage first = paintFrame(h, scale);
    EXPECT_EQ(paintFrame(h, scale), first) << scale;  // makes the picture
    EXPECT_EQ(paintFrame(h, scale), first) << scale;  // copies it
  }
}

TEST(RetainedFrame, AChangeIsPaintedNotCopied) {
  Harness h(ui::View(Toggle{}), kSize);
  h.settle();
  paintFrame(h, 2);
  const QImage dark = paintFrame(h, 2);
  paintFrame(h, 2);
  ASSERT_TRUE(h.press("Flip"));
  h.settle();
  const QImage lit = paintFrame(h, 2);
  EXPECT_NE(swatch(lit, 2), swatch(dark, 2));
  EXPECT_EQ(qRed(swatch(lit, 2)), 255);
  EXPECT_EQ(paintFrame(h, 2), lit);
}

TEST(RetainedFrame, AnotherScaleOrAreaIsPaintedAfresh) {
  Harness h(ui::View(Toggle{}), kSize);
  h.settle();
  paintFrame(h, 1);
  paintFrame(h, 1);
  const QImage twice = paintFrame(h, 2);
  EXPECT_EQ(twice.size(), QSize(400, 320));
  EXPECT_EQ(swatch(twice, 2), qRgb(0, 0, 0));  // the black swatch over the whole 2x picture
  EXPECT_EQ(twice.pixel(396, 316), qRgb(0, 0, 0));
  // Only the top half asked for: nothing painted below it.
  const QImage top = paintFrame(h, 2, ui::Rect(0, 0, kSize.width, kSize.height / 2));
  EXPECT_EQ(qAlpha(top.pixel(10, 300)), 0);
  EXPECT_EQ(paintFrame(h, 2, ui::Rect(0, 0, kSize.width, kSize.height / 2)), top);
}

TEST(RetainedFrame, RunningAnimationsArePaintedEveryFrame) {
  struct Fader {
    struct State {
      bool on = false;
    };
    ui::View body(State& s, ui::Context& ctx) const {
      return ui::VStack({ui::Rectangle().fill(ui::Color::white()).frame(80, 40).opacity(s.on ? 1 : 0),
                         ui::Button("Fade", [st = ctx.state(s)] {
                           ui::withAnimation(ui::Animation::linear(1), [&] { st.update([](State& x) { x.on = true; }); });
                         })});
    }
  };
  Harness h(ui::View(Fader{}), kSize);
  h.settle();
  ASSERT_TRUE(h.press("Fade"));
  h.host().advanceFrame(h.host().now() + 0.25);
  const QImage early = paintFrame(h, 1);
  // Same clock: an animation in flight is still painted, not copied, and matches.
  EXPECT_EQ(paintFrame(h, 1), early);
  h.host().advanceFrame(h.host().now() + 0.5);
  EXPECT_NE(paintFrame(h, 1), early);
}

TEST(RetainedFrame, HoverChangesArePainted) {
  Harness h(ui::View(Toggle{}), kSize);
  h.settle();
  paintFrame(h, 1);
  const QImage idle = paintFrame(h, 1);
  ASSERT_TRUE(h.hover("Flip"));
  h.settle();
  paintFrame(h, 1);
  h.unhover();
  h.settle();
  EXPECT_EQ(paintFrame(h, 1), idle);
}

TEST(RetainedFrame, RepeatsReplaceOpaqueFramesAndBlendTranslucentOnes) {
  // One device painted again and again over a red fill: an opaque window covers it wholly, a
  // window with clear areas lets it show through there, on the copies as on the first paint.
  struct Patch {
    ui::View body(ui::Context&) const {
      return ui::Rectangle().fill(ui::Color::white()).frame(40, 40).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    }
  };
  struct Case {
    ui::View view;
    QRgb corner;
  };
  for (auto& c : {Case{ui::View(Toggle{}), qRgb(0, 0, 0)}, Case{ui::View(Patch{}), qRgb(255, 0, 0)}}) {
    Harness h(c.view, kSize);
    h.settle();
    QImage target(400, 320, QImage::Format_ARGB32_Premultiplied), first;
    for (int round = 0; round < 3; ++round) {  // painted, then the picture made, then copied
      target.fill(Qt::red);
      QPainter q(&target);
      q.scale(2, 2);
      h.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
      q.end();
      EXPECT_EQ(target.pixel(2, 2), c.corner) << round;
      if (round == 0) first = target.copy();
      EXPECT_EQ(target, first) << round;
    }
  }
}

}  // namespace
