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
#include <utility>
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
  bool panel = false;     // an opaque colour panel over the layer under the sky
  bool seeThrough = false;  // the panel's colour lets what lies under it show
  int panelSlide = 0;
  bool spots = false;     // two small spots blinking over the panel, in place of the dots
};

struct Control {
  ui::StateHandle<Knobs> knobs;
  std::vector<QRegion> belowClips;  // the device clip the layer under the sky painted with
  // All it painted in a frame: around a cover it is painted one rectangle at a time.
  QRegion belowPainted() const {
    QRegion all;
    for (const QRegion& r : belowClips) all += r;
    return all;
  }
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

// The layer under the sky, which records the clip it is painted with: built again only when the
// window is, so that what moves over it alone does not paint it.
struct Below {
  Control* control;
  friend bool operator==(const Below&, const Below&) = default;
  ui::View body(ui::Context&) const {
    auto* c = control;
    return ui::Canvas([c](ui::GraphicsContext& g, ui::Size size) {
      QPainter& q = g.painter();
      c->belowClips.push_back(q.hasClipping() ? q.worldTransform().map(q.clipRegion()) : QRegion(0, 0, 1 << 20, 1 << 20));
      q.fillRect(QRectF(0, 0, size.width, size.height), QColor(200, 40, 40));
      q.fillRect(QRectF(10, 150, 300, 30), QColor(40, 200, 40));
    });
  }
};

struct Page {
  std::shared_ptr<Control> control;
  using State = Knobs;
  friend bool operator==(const Page&, const Page&) = default;
  ui::View body(Knobs& k, ui::Context& ctx) const {
    control->knobs = ctx.state(k);
    ui::View below = ui::View(Below{control.get()});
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
    if (k.panel)
      layers.push_back(ui::Color_(ui::Color(0.1, 0.3, 0.2, k.seeThrough ? 0.7 : 1))
                           .frame(200, 110)
                           .offset(k.panelSlide, 0)
                           .padding(ui::EdgeInsets{.top = 30, .leading = 50, .bottom = 0, .trailing = 0}));
    if (k.sky)
      layers.push_back(ui::View(Sky{k.shade, k.clipped})
                           .offset(k.slide, 0)
                           .padding(ui::EdgeInsets{.top = 20, .leading = 30, .bottom = 0, .trailing = 0}));
    if (k.spots)
      for (const auto [x, y] : {std::pair{70, 50}, std::pair{150, 110}})
        layers.push_back(ui::Circle().fill(ui::Color(1, 1, 1, k.tick % 2 ? 0.8 : 0.4)).frame(8, 8).offset(x, y));
    else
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
    const QRegion below = w.control->belowPainted();
    EXPECT_FALSE(below.intersects(kSkyPixels.adjusted(1, 1, -1, -1))) << "frame " << i;
    EXPECT_TRUE(below.contains(QPoint(10, 170))) << "frame " << i;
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
  // The clip lets 160 of the picture's 240 points through: the rest of it is painted under.
  EXPECT_TRUE(w.control->belowPainted().contains(QPoint(230, 80)));
  EXPECT_FALSE(w.control->belowPainted().contains(QPoint(100, 80)));
  EXPECT_EQ(largestChannelDifference(w.backing, w.fresh()), 0);
}

}  // namespace

namespace {

// The same window painted as a window's update region is, parts and system clip, at a scale.
struct ScaledWindow : Window {
  double scale;
  QImage window;
  explicit ScaledWindow(double scale, void (*setUp)(Knobs&))
      : scale(scale), window(int(kSize.width * scale), int(kSize.height * scale), QImage::Format_ARGB32_Premultiplied) {
    change(setUp);
    window.fill(Qt::transparent);
    QPainter q(&window);
    q.scale(scale, scale);
    harness.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
  }
  void paint() {
    control->belowClips.clear();
    harness.host().paintDirty(window, scale);
  }
  QImage whole() {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter q(&image);
    q.scale(scale, scale);
    harness.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
    return image;
  }
};

TEST(OpaqueCover, WhatLiesUnderAnOpaqueColourIsPaintedOnlyAroundItAndFramesStayWhole) {
  for (const double scale : {1.0, 2.0}) {
    ScaledWindow w(scale, [](Knobs& k) {
      k.sky = false;
      k.panel = true;
      k.spots = true;
    });
    w.change([](Knobs& k) { ++k.tick; });
    w.paint();
    const auto used = ui::opaqueCoversUsed();
    const auto missed = ui::opaqueCoversMissed();
    for (int i = 0; i < 3; ++i) {
      w.change([](Knobs& k) { ++k.tick; });
      w.paint();
      // Only the spots changed, over the panel: nothing under the panel is painted.
      EXPECT_TRUE(w.control->belowClips.empty()) << "scale " << scale << ", frame " << i;
      EXPECT_EQ(largestChannelDifference(w.window, w.whole()), 0) << "scale " << scale << ", frame " << i;
    }
    EXPECT_EQ(ui::opaqueCoversUsed() - used, 3u) << "scale " << scale;
    EXPECT_EQ(ui::opaqueCoversMissed() - missed, 0u) << "scale " << scale;

    void (*const steps[])(Knobs&) = {
        [](Knobs& k) { k.seeThrough = true; },   // what lies under it shows again
        [](Knobs& k) { ++k.tick; },
        [](Knobs& k) { k.seeThrough = false; },
        [](Knobs& k) { ++k.tick; },
        [](Knobs& k) { k.panelSlide += 30; },    // moves over what lay around it
        [](Knobs& k) { ++k.tick; },
        [](Knobs& k) { k.panel = false; },       // gone: what it covered shows
        [](Knobs& k) { ++k.tick; },
        [](Knobs& k) { k.panel = true; },
        [](Knobs& k) { ++k.tick; },
        [](Knobs& k) { k.sky = true; },          // a kept picture over part of it
        [](Knobs& k) { ++k.tick; },
        [](Knobs& k) { ++k.tick; },
    };
    int step = 0;
    for (auto f : steps) {
      w.change(f);
      w.paint();
      EXPECT_EQ(largestChannelDifference(w.window, w.whole()), 0) << "scale " << scale << ", step " << step;
      ++step;
    }
  }
}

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
  // Found out once for each opaque layer of the sky (its colour, painted in place until its picture
  // is kept, and the picture); neither is painted around again while the material reads under it.
  EXPECT_LE(ui::opaqueCoversMissed() - missed, 2u);
}

}  // namespace
