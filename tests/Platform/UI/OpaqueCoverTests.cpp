// An opaque kept picture that repeats while the window is painted again on every frame (a
// starfield ticking over a still sky): what lies under it is painted only around it, and every
// frame still has the pixels of painting everything, also when the picture changes, moves, goes
// or is cut by a clip.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>
#include <memory>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/OpaqueCover.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/UI.h"

namespace ui = platform::ui;
using ui::test::Harness;
using ui::test::largestChannelDifference;

namespace {

constexpr ui::Size kSize{320, 200};

struct Knobs {
  int tick = 0;     // moves the dot drawn over the sky: the whole window is painted again
  int slide = 0;    // moves the sky
  int shade = 0;    // changes what the sky shows
  bool sky = true;  // whether it is there at all
  bool clipped = false;
  bool material = false;  // a material under the sky's edge, blurring what lies behind it
};

struct Control {
  ui::StateHandle<Knobs> knobs;
  std::vector<QRegion> belowClips;  // the device clip the layer under the sky painted with
};

ui::Color skyColor(int shade) { return ui::Color(0.05, 0.08, 0.2 + 0.1 * (shade % 5), 1); }

// The still sky: built again only when its own inputs change.
struct Sky {
  int shade = 0;
  bool clipped = false;
  friend bool operator==(const Sky&, const Sky&) = default;
  ui::View body(ui::Context&) const {
    ui::View sky = ui::keptPicture(ui::ZStack({ui::Color_(skyColor(shade)),
                                               ui::Circle().fill(ui::Color(0.9, 0.9, 1.0, 0.6)).frame(50, 50).offset(30, -10)})
                                       .frame(240, 120),
                                   0, skyColor(shade));
    return clipped ? sky.frame(160, 120, ui::Alignment::topLeading()).clipped() : sky;
  }
};

struct Page {
  std::shared_ptr<Control> control;
  using State = Knobs;
  friend bool operator==(const Page&, const Page&) = default;
  ui::View body(Knobs& k, ui::Context& ctx) const {
    control->knobs = ctx.state(k);
    auto* c = control.get();
    ui::View below = ui::Canvas([c](ui::GraphicsContext& g, ui::Size size) {
      QPainter& q = g.painter();
      c->belowClips.push_back(q.hasClipping() ? q.worldTransform().map(q.clipRegion()) : QRegion(0, 0, 1 << 20, 1 << 20));
      q.fillRect(QRectF(0, 0, size.width, size.height), QColor(200, 40, 40));
      q.fillRect(QRectF(10, 150, 300, 30), QColor(40, 200, 40));
    });
    const int tick = k.tick;
    ui::View dots = ui::Canvas([tick](ui::GraphicsContext& g, ui::Size size) {
      QPainter& q = g.painter();
      q.setPen(Qt::NoPen);
      q.setBrush(QColor(255, 255, 255, 180));
      for (int i = 0; i < 12; ++i) q.drawEllipse(QPointF(std::fmod(17.0 * i + 3.0 * tick, size.width), 9.0 + 16 * i), 2.5, 2.5);
    });
    ui::Views layers{below};
    if (k.material)
      layers.push_back(ui::materialFill(ui::RoundedRectangle(8), ui::Material::thin)
                           .frame(100, 50)
                           .padding(ui::EdgeInsets{.top = 142, .leading = 100, .bottom = 0, .trailing = 0}));
    if (k.sky)
      layers.push_back(ui::View(Sky{k.shade, k.clipped})
                           .offset(k.slide, 0)
                           .padding(ui::EdgeInsets{.top = 20, .leading = 30, .bottom = 0, .trailing = 0}));
    layers.push_back(dots);
    return ui::ZStack(ui::Alignment::topLeading(), std::move(layers))
        .frame(kSize.width, kSize.height, ui::Alignment::topLeading())
        .background(ui::Color(0.02, 0.02, 0.03, 1));
  }
};

// One window painted frame after frame on the same image, as a backing store is, beside a fresh
// paint of the same state on an image of its own.
struct Window {
  std::shared_ptr<Control> control = std::make_shared<Control>();
  Harness harness;
  QImage backing{int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied};
  Window() : harness(ui::View(Page{control}), kSize) {
    harness.host().windowBackground = ui::Color::black();
    backing.fill(Qt::transparent);
    harness.settle();
    frame();
  }
  void change(void (*f)(Knobs&)) {
    control->knobs.update([f](Knobs& k) { f(k); });
    harness.settle();
  }
  void frame() {
    control->belowClips.clear();
    QPainter q(&backing);
    harness.host().paintDirty(q);
  }
  QImage fresh() {
    QImage image(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter q(&image);
    harness.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
    return image;
  }
};

const QRect kSkyPixels(30, 20, 240, 120);

TEST(OpaqueCover, WhatLiesUnderARepeatedOpaquePictureIsPaintedOnlyAroundIt) {
  Window w;
  w.change([](Knobs& k) { ++k.tick; });
  w.frame();  // the sky's picture is made on its second paint, laid as a copy from then on
  const auto used = ui::opaqueCoversUsed();
  const auto missed = ui::opaqueCoversMissed();
  for (int i = 0; i < 3; ++i) {
    w.change([](Knobs& k) { ++k.tick; });
    w.frame();
    ASSERT_EQ(w.control->belowClips.size(), 1u);
    EXPECT_FALSE(w.control->belowClips[0].intersects(kSkyPixels.adjusted(1, 1, -1, -1))) << "frame " << i;
    EXPECT_TRUE(w.control->belowClips[0].contains(QPoint(10, 170)));
  }
  EXPECT_EQ(ui::opaqueCoversUsed() - used, 3u);
  EXPECT_EQ(ui::opaqueCoversMissed() - missed, 0u);
  EXPECT_EQ(largestChannelDifference(w.backing, w.fresh()), 0);
}

TEST(OpaqueCover, FramesKeepThePixelsOfPaintingEverythingWhenThePictureChangesMovesOrGoes) {
  Window w;
  void (*const steps[])(Knobs&) = {
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { ++k.shade; },                // the picture paints afresh
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { k.slide += 25; },            // moves over what lay around it
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { k.slide -= 40; },
      [](Knobs& k) { k.sky = false; },            // gone: what it covered shows
      [](Knobs& k) { k.sky = true; },
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { k.clipped = true; },         // a clip lets only part of it through
      [](Knobs& k) { ++k.tick; },
      [](Knobs& k) { ++k.tick; },
  };
  const auto used = ui::opaqueCoversUsed();
  const auto missed = ui::opaqueCoversMissed();
  int step = 0;
  for (auto f : steps) {
    w.change(f);
    w.frame();
    EXPECT_EQ(largestChannelDifference(w.backing, w.fresh()), 0) << "step " << step;
    ++step;
  }
  // Painted around the sky on most frames; those where it changed or moved were painted again.
  EXPECT_GE(ui::opaqueCoversUsed() - used, 3u);
  EXPECT_GE(ui::opaqueCoversMissed() - missed, 1u) << "used " << ui::opaqueCoversUsed() - used;
}

TEST(OpaqueCover, APictureCutByAClipCoversOnlyWhatTheClipLetsThrough) {
  Window w;
  w.change([](Knobs& k) { k.clipped = true; });
  w.frame();
  for (int i = 0; i < 3; ++i) {
    w.change([](Knobs& k) { ++k.tick; });
    w.frame();
  }
  ASSERT_EQ(w.control->belowClips.size(), 1u);
  // The clip lets 160 of the picture's 240 points through: the rest of it is painted under.
  EXPECT_TRUE(w.control->belowClips[0].contains(QPoint(230, 80)));
  EXPECT_FALSE(w.control->belowClips[0].contains(QPoint(100, 80)));
  EXPECT_EQ(largestChannelDifference(w.backing, w.fresh()), 0);
}

}  // namespace

namespace {

TEST(OpaqueCover, AMaterialUnderThePictureBlursWhatAFullPaintWouldShowIt) {
  Window w;
  w.change([](Knobs& k) { k.material = true; });
  w.frame();
  const auto missed = ui::opaqueCoversMissed();
  for (int i = 0; i < 6; ++i) {
    w.change([](Knobs& k) { ++k.tick; });
    w.frame();
    EXPECT_EQ(largestChannelDifference(w.backing, w.fresh()), 0) << "frame " << i;
  }
  // Found out once; the sky is not painted around again while the material reads under it.
  EXPECT_LE(ui::opaqueCoversMissed() - missed, 1u);
}

}  // namespace
