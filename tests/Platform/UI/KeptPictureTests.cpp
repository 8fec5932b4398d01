// A kept picture stands in for a subtree that did not change while its neighbours did: its pixels
// must be those of painting the subtree, and any change under it (its own state, another frame,
// hover, a running animation) must paint it afresh.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/Text.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

constexpr ui::Size kSize{320, 200};

// A card with text, a stroked outline, shadows and a button whose label follows its own state.
struct Card {
  struct State {
    int presses = 0;
  };
  // No inputs: a parent's render leaves the card as it is.
  friend bool operator==(const Card&, const Card&) = default;
  ui::View body(State& s, ui::Context& ctx) const {
    return ui::VStack(6, {ui::Text("Kept card").foreground(ui::Color::white(1, 0.8)),
                          ui::Circle().fill(ui::Color(0.9, 0.4, 0.2)).frame(18, 18).shadow(ui::Color(0.9, 0.4, 0.2, 0.6), 4),
                          ui::Button("Pressed " + std::to_string(s.presses),
                                     [st = ctx.state(s)] { st.update([](State& v) { ++v.presses; }); })})
        .padding(12)
        .background(ui::RoundedRectangle(10).fill(ui::Color(0.15, 0.2, 0.3, 0.9)))
        .overlay(ui::RoundedRectangle(10).strokeBorder(ui::Color::white(1, 0.3), 1))
        .shadow(ui::Color(0, 0, 0, 0.5), 6, 0, 3);
  }
};

// A ticking text beside the card, so that every frame paints the window again while the page and
// the card stay as they are.
struct Control {
  ui::StateHandle<int> ticks;   // the text's
  ui::StateHandle<int> slides;  // the page's: moves the card
};

struct Ticker {
  std::shared_ptr<Control> control;
  using State = int;
  ui::View body(int& ticks, ui::Context& ctx) const {
    control->ticks = ctx.state(ticks);
    return ui::Text("Tick " + std::to_string(ticks)).foreground(ui::Color::white()).frame(80, 20);
  }
  friend bool operator==(const Ticker&, const Ticker&) = default;
};

struct Page {
  std::shared_ptr<Control> control;
  bool kept = true;
  bool spinner = false;  // a spinner beside the card animates for ever
  using State = int;
  ui::View body(int& slides, ui::Context& ctx) const {
    control->slides = ctx.state(slides);
    ui::View card = ui::View(Card{});
    if (kept) card = ui::keptPicture(card, 16);
    return ui::HStack(20, {ui::View(Ticker{control}), card.offset(slides, 0),
                           spinner ? ui::ProgressView() : ui::View(ui::EmptyView())})
        .padding(24)
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color(0.05, 0.06, 0.08));
  }
};

QImage paintFrame(Harness& h, double scale = 1) {
  QImage target(int(kSize.width * scale), int(kSize.height * scale), QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter q(&target);
  q.scale(scale, scale);
  h.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
  q.end();
  return target;
}

using platform::ui::test::largestChannelDifference;

struct Pair {
  std::shared_ptr<Control> keptControl = std::make_shared<Control>();
  std::shared_ptr<Control> plainControl = std::make_shared<Control>();
  bool slide;
  Harness kept;
  Harness plain;
  explicit Pair(bool slide = false, bool spinner = false)
      : slide(slide), kept(ui::View(Page{keptControl, true, spinner}), kSize), plain(ui::View(Page{plainControl, false, spinner}), kSize) {
    kept.settle();
    plain.settle();
  }
  void tick() {
    for (auto* control : {keptControl.get(), plainControl.get()}) {
      control->ticks.update([](int& t) { ++t; });
      if (slide) control->slides.update([](int& t) { ++t; });
    }
    kept.settle();
    plain.settle();
  }
};

TEST(KeptPicture, FramesAroundAStillSubtreeHaveThePixelsOfPaintingIt) {
  for (double scale : {1.0, 2.0}) {
    Pair pages;
    const auto before = ui::keptPicturesMade();
    for (int frame = 0; frame < 5; ++frame) {
      pages.tick();
      EXPECT_LE(largestChannelDifference(paintFrame(pages.kept, scale), paintFrame(pages.plain, scale)), 1) << scale << " " << frame;
    }
    // Painted directly at first, kept once painted twice in the same situation, then copied.
    EXPECT_EQ(ui::keptPicturesMade() - before, 1u) << scale;
  }
}

// An opaque panel (its picture is laid over as a copy) and a translucent one beside a ticking text.
struct PanelPage {
  std::shared_ptr<Control> control;
  bool kept = true;
  ui::Color fill;
  using State = int;
  ui::View body(int&, ui::Context&) const {
    ui::View panel = ui::Text("Still panel").foreground(ui::Color(0.9, 0.8, 0.2)).frame(140, 60).background(fill);
    if (kept) panel = ui::keptPicture(panel);
    return ui::HStack(20, {ui::View(Ticker{control}), panel})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color(0.3, 0.1, 0.5));
  }
};

TEST(KeptPicture, OpaqueAndTranslucentPicturesHaveThePixelsOfPaintingThem) {
  for (const ui::Color fill : {ui::Color(0.1, 0.6, 0.3), ui::Color(0.1, 0.6, 0.3, 0.5)}) {
    auto keptControl = std::make_shared<Control>(), plainControl = std::make_shared<Control>();
    Harness kept(ui::View(PanelPage{keptControl, true, fill}), kSize), plain(ui::View(PanelPage{plainControl, false, fill}), kSize);
    const auto before = ui::keptPicturesMade();
    for (int frame = 0; frame < 4; ++frame) {
      for (auto* control : {keptControl.get(), plainControl.get()}) control->ticks.update([](int& t) { ++t; });
      kept.settle();
      plain.settle();
      EXPECT_LE(largestChannelDifference(paintFrame(kept), paintFrame(plain)), 1) << fill.alpha << " " << frame;
    }
    EXPECT_EQ(ui::keptPicturesMade() - before, 1u) << fill.alpha;
  }
}

// Text on a row that stands on the page's opaque colour, kept with that colour as its backdrop
// (or without one), inside a layer that may fade the whole page.
struct BackdropPage {
  std::shared_ptr<Control> control;
  bool kept = true;
  double opacity = 1;
  std::optional<ui::Color> backdrop = page;
  using State = int;
  static constexpr ui::Color page = ui::Color::rgb(0.06, 0.07, 0.09);
  ui::View body(int&, ui::Context&) const {
    ui::View row = ui::HStack(8, {ui::Text("Antialiased row text").foreground(ui::Color::rgb(0.9, 0.92, 0.95)),
                                  ui::Circle().fill(ui::Color::rgb(0.3, 0.8, 0.5, 0.5)).frame(10, 10)})
                       .padding(ui::EdgeInsets{5.5, 9, 5.25, 9});
    if (kept) row = ui::keptPicture(row, 0, backdrop);
    return ui::VStack(7.5, {ui::View(Ticker{control}), row})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(page)
        .opacity(opacity);
  }
};

TEST(KeptPicture, APictureOnItsBackdropHasThePixelsOfPaintingItInPlaceAndIsCopied) {
  struct Case {
    double opacity;
    std::optional<ui::Color> backdrop;
    bool opaque;      // the picture is laid over as a copy
    bool samePixels;  // as painted in place
  };
  const ui::Color translucent = BackdropPage::page.opacity(0.5);
  // Without a backdrop the row's text is antialiased onto clear pixels, which comes out lighter
  // than onto the page, and its clear gaps keep the picture blended. Under a fade, or with a
  // translucent colour, the backdrop is left out.
  for (const Case& c : {Case{1, BackdropPage::page, true, true}, Case{0.6, BackdropPage::page, false, true},
                        Case{1, std::nullopt, false, false}, Case{1, translucent, false, false}}) {
    for (double scale : {1.0, 2.0}) {
      auto keptControl = std::make_shared<Control>(), plainControl = std::make_shared<Control>();
      Harness kept(ui::View(BackdropPage{keptControl, true, c.opacity, c.backdrop}), kSize);
      Harness plain(ui::View(BackdropPage{plainControl, false, c.opacity, c.backdrop}), kSize);
      const auto made = ui::keptPicturesMade(), opaque = ui::keptOpaquePicturesMade();
      for (int frame = 0; frame < 4; ++frame) {
        for (auto* control : {keptControl.get(), plainControl.get()}) control->ticks.update([](int& t) { ++t; });
        kept.settle();
        plain.settle();
        const int difference = largestChannelDifference(paintFrame(kept, scale), paintFrame(plain, scale));
        if (c.samePixels) {
          EXPECT_LE(difference, 1) << c.opacity << " " << scale << " " << frame;
        }
      }
      EXPECT_EQ(ui::keptPicturesMade() - made, 1u) << c.opacity << " " << scale;
      EXPECT_EQ(ui::keptOpaquePicturesMade() - opaque, c.opaque ? 1u : 0u) << c.opacity << " " << scale;
    }
  }
}

TEST(KeptPicture, AnAnimationBesideItLeavesThePictureKept) {
  Pair pages(false, true);
  const auto before = ui::keptPicturesMade();
  for (int frame = 0; frame < 4; ++frame) {
    pages.tick();
    // The spinner's phase follows the clock, which both hosts share at 0 here.
    EXPECT_LE(largestChannelDifference(paintFrame(pages.kept), paintFrame(pages.plain)), 1) << frame;
  }
  EXPECT_EQ(ui::keptPicturesMade() - before, 1u);
}

TEST(KeptPicture, AChangeInsideIsPaintedAfresh) {
  Pair pages;
  for (int frame = 0; frame < 3; ++frame) {
    pages.tick();
    paintFrame(pages.kept);
  }
  ASSERT_TRUE(pages.kept.press("Pressed 0"));
  ASSERT_TRUE(pages.plain.press("Pressed 0"));
  pages.kept.unhover();
  pages.plain.unhover();
  for (int frame = 0; frame < 3; ++frame) {
    pages.tick();
    const QImage kept = paintFrame(pages.kept);
    EXPECT_LE(largestChannelDifference(kept, paintFrame(pages.plain)), 1) << frame;
  }
  EXPECT_TRUE(pages.kept.findText("Pressed 1").exists());
}

TEST(KeptPicture, AMovingSubtreeIsPaintedEveryFrame) {
  Pair pages(true);
  const auto before = ui::keptPicturesMade();
  for (int frame = 0; frame < 4; ++frame) {
    pages.tick();
    EXPECT_LE(largestChannelDifference(paintFrame(pages.kept), paintFrame(pages.plain)), 1) << frame;
  }
  EXPECT_EQ(ui::keptPicturesMade(), before);
}

TEST(KeptPicture, HoverInsidePaintsDirectly) {
  Pair pages;
  ASSERT_TRUE(pages.kept.hover("Pressed 0"));
  ASSERT_TRUE(pages.plain.hover("Pressed 0"));
  const auto before = ui::keptPicturesMade();
  for (int frame = 0; frame < 4; ++frame) {
    pages.tick();
    EXPECT_LE(largestChannelDifference(paintFrame(pages.kept), paintFrame(pages.plain)), 1) << frame;
  }
  EXPECT_EQ(ui::keptPicturesMade(), before);
}

// A card whose colour animates when its state flips.
struct Fading {
  std::shared_ptr<ui::StateHandle<bool>> handle;
  using State = bool;
  ui::View body(bool& lit, ui::Context& ctx) const {
    *handle = ctx.state(lit);
    return ui::HStack({ui::Text(lit ? "on" : "off"),
                       ui::keptPicture(ui::Rectangle().fill(lit ? ui::Color::white() : ui::Color::black()).frame(60, 60)
                                           .animation(ui::Animation::linear(1), lit))});
  }
};

TEST(KeptPicture, WhileTheHostAnimatesThePictureIsNotKept) {
  auto handle = std::make_shared<ui::StateHandle<bool>>();
  Harness h(ui::View(Fading{handle}), kSize);
  h.settle();
  paintFrame(h);
  handle->update([](bool& v) { v = true; });
  h.settle();
  const auto before = ui::keptPicturesMade();
  QImage last;
  for (int step = 0; step < 4; ++step) {
    h.advance(std::chrono::milliseconds(100));
    const QImage now = paintFrame(h);
    if (!last.isNull()) {
      EXPECT_NE(now, last) << step;  // the fill moves on every frame
    }
    last = now;
  }
  EXPECT_EQ(ui::keptPicturesMade(), before);
}

}  // namespace

namespace {

// The card in the middle of a rounded clip off whole points, whose edges and corners are painted
// through pictures of their own that walk all the clip holds, the card too.
struct ClippedPage {
  std::shared_ptr<Control> control;
  using State = int;
  ui::View body(int&, ui::Context&) const {
    return ui::HStack(20, {ui::View(Ticker{control}), ui::keptPicture(ui::View(Card{}), 16)})
        .padding(24)
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color(0.05, 0.06, 0.08))
        .clipShape(ui::RoundedRectangle(12))
        .padding(ui::EdgeInsets{3.3, 2.6, 3.3, 2.6});
  }
};

}  // namespace

TEST(KeptPicture, ARoundedClipsCornersLeaveThePictureKept) {
  auto control = std::make_shared<Control>();
  Harness h(ui::View(ClippedPage{control}), kSize);
  h.settle();
  const auto before = ui::keptPicturesMade();
  for (int frame = 0; frame < 4; ++frame) {
    control->ticks.update([](int& t) { ++t; });
    h.settle();
    (void)paintFrame(h);
  }
  EXPECT_EQ(ui::keptPicturesMade() - before, 1u);
}
