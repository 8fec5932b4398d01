// Painting only what a frame changed, over the previous frame, must give the pixels of painting
// the whole window afresh: sequences of animation frames, state changes, hover, scrolling, a
// resize and a keyed part changing, at pixel ratio 1 and 2.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/InkParts.h"
#include "Platform/UI/KeyedPicture.h"
#include "Platform/UI/LayerEffect.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TimelineView.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

constexpr ui::Size kSize{320, 240};

struct Look {
  bool pulsing = false;
  bool hot = false;
  int count = 0;
  std::uint64_t key = 1;
  int rows = 30;
  bool swapped = false;
  [[maybe_unused]] friend bool operator==(const Look&, const Look&) = default;  // lets a look skip same-value updates
};

struct Control {
  ui::StateHandle<Look> look;
};

// A card with a shadow and a pulsing dot, a hover spot, a counter, a keyed part and a list that
// scrolls, over an opaque page.
struct Page {
  std::shared_ptr<Control> control;
  using State = Look;
  ui::View body(Look& look, ui::Context& ctx) const {
    control->look = ctx.state(look);
    auto st = ctx.state(look);
    ui::View dot = ui::Circle()
                       .fill(ui::Color::rgb(0.2, 0.6, 0.9))
                       .frame(12, 12)
                       .scaleEffect(look.pulsing ? 1.8 : 1)
                       .opacity(look.pulsing ? 0.3 : 1);
    ui::View card = ui::HStack(8, {dot, ui::Text("Agent flow").foreground(ui::Color::black())})
                        .padding(10)
                        .background(ui::Color::white())
                        .shadow(ui::Color(0, 0, 0, 0.3), 6, 0, 2);
    ui::View spot = ui::Rectangle()
                        .fill(look.hot ? ui::Color::rgb(0.9, 0.4, 0.2) : ui::Color::rgb(0.3, 0.3, 0.35))
                        .frame(60, 30)
                        .onHover([st](bool in) { st.update([in](Look& l) { l.hot = in; }); });
    ui::View keyed = ui::keyedPicture(look.key, ui::Rectangle()
                                                    .fill(look.key % 2 ? ui::Color::rgb(0.1, 0.5, 0.3) : ui::Color::rgb(0.5, 0.1, 0.3))
                                                    .frame(50, 30));
    std::vector<ui::View> rows;
    for (int i = 0; i < look.rows; ++i)
      rows.push_back(ui::Text("Row " + std::to_string(i)).foreground(ui::Color::black()).padding(3).frame(ui::FrameBounds{.maxWidth = ui::infinity}));
    // Two overlapping squares that trade places in the drawing order, keeping their identities.
    ui::View a = ui::Rectangle().fill(ui::Color::rgb(0.8, 0.2, 0.2)).frame(24, 24).id("a");
    ui::View b = ui::Rectangle().fill(ui::Color::rgb(0.2, 0.2, 0.8)).frame(24, 24).offset(8, 8).id("b");
    ui::View pair = look.swapped ? ui::ZStack({b, a}) : ui::ZStack({a, b});
    return ui::VStack(10, {ui::HStack(12, {card, spot, keyed, pair}),
                           ui::Text("Count " + std::to_string(look.count)).foreground(ui::Color::black()),
                           ui::ScrollView(ui::VStack(0, rows)).frame(200, 100)})
        .padding(12)
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color::rgb(0.92, 0.93, 0.95));
  }
};

// A window's backing store: each frame paints only the host's dirty region over the last.
struct Window {
  Harness h;
  std::shared_ptr<Control> control;
  double scale;
  double clock = 0;
  QImage shown;
  ui::Rect damage;  // the bounds of what the last frame painted
  Window(std::shared_ptr<Control> c, double s) : Window(ui::View(Page{c}), s) { control = std::move(c); }
  Window(ui::View root, double s) : h(std::move(root), kSize), scale(s) {
    h.settle();
    shown = QImage(int(kSize.width * scale), int(kSize.height * scale), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);  // what the window shows before it paints
    QPainter q(&shown);
    q.scale(scale, scale);
    h.host().paintDirty(q);
  }
  QImage full() {
    const ui::Size size = h.host().size();
    QImage img(int(size.width * scale), int(size.height * scale), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter q(&img);
    q.scale(scale, scale);
    h.host().paint(q, ui::Rect(0, 0, size.width, size.height));
    return img;
  }
  // Returns the area painted, in points.
  double frame(double step) {
    clock += step;
    h.host().advanceFrame(clock);
    double area = 0;
    for (const ui::Rect& r : h.host().dirtyRegion()) area += r.width * r.height;
    damage = h.host().dirtyRect();
    h.host().paintDirty(shown, scale);
    return area;
  }
  void resize(ui::Size s) {
    h.host().resize(s);
    QImage grown(int(s.width * scale), int(s.height * scale), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::black);  // what the window shows before it paints
    QPainter q(&grown);
    q.drawImage(0, 0, shown);
    q.end();
    shown = grown;
  }
};

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

struct Step {
  const char* name;
  std::function<void(Window&)> act;
  double seconds;
};

TEST(Damage, PaintingWhatChangedMatchesAFullPaint) {
  const std::vector<Step> steps = {
      {"idle", [](Window&) {}, 0.1},
      {"count", [](Window& w) { w.control->look.update([](Look& l) { ++l.count; }); }, 0.1},
      {"pulse starts", [](Window& w) {
         ui::withAnimation(ui::Animation::easeInOut(0.5).repeatForever(true), [&] { w.control->look.update([](Look& l) { l.pulsing = true; }); });
       }, 0.05},
      {"pulse frame", [](Window&) {}, 0.1},
      {"pulse frame", [](Window&) {}, 0.2},
      {"pulse frame", [](Window&) {}, 0.25},
      {"hover in", [](Window& w) { w.h.host().mouseMoved({170, 28}); }, 0.1},
      {"hover out", [](Window& w) { w.h.host().mouseMoved({5, 230}); }, 0.1},
      {"scroll", [](Window& w) { w.h.host().scrollWheel({80, 160}, 0, 37); }, 0.1},
      {"scroll more", [](Window& w) { w.h.host().scrollWheel({80, 160}, 0, 50); }, 0.1},
      {"keyed part", [](Window& w) { w.control->look.update([](Look& l) { ++l.key; }); }, 0.1},
      {"drawing order", [](Window& w) { w.control->look.update([](Look& l) { l.swapped = true; }); }, 0.1},
      {"rows removed", [](Window& w) { w.control->look.update([](Look& l) { l.rows = 5; }); }, 0.1},
      {"rows added", [](Window& w) { w.control->look.update([](Look& l) { l.rows = 40; }); }, 0.1},
      {"pulse stops", [](Window& w) { w.control->look.update([](Look& l) { l.pulsing = false; }); }, 0.1},
      {"settled", [](Window&) {}, 1.0},
      {"resize", [](Window& w) { w.resize({360, 260}); }, 0.1},
      {"after resize", [](Window& w) { w.control->look.update([](Look& l) { ++l.count; }); }, 0.1},
  };
  for (double scale : {1.0, 2.0}) {
    auto control = std::make_shared<Control>();
    Window w(control, scale);
    EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << "first frame at ratio " << scale;
    for (const Step& s : steps) {
      s.act(w);
      w.frame(s.seconds);
      EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << s.name << " at ratio " << scale;
    }
  }
}

TEST(Damage, TheFirstFrameIsTheWholeWindow) {
  auto control = std::make_shared<Control>();
  Harness h(ui::View(Page{control}), kSize);
  h.host().advanceFrame(0.1);
  ASSERT_EQ(h.host().dirtyRegion().size(), 1u);
  EXPECT_EQ(h.host().dirtyRegion()[0], ui::Rect(0, 0, kSize.width, kSize.height));
}

TEST(Damage, AFrameWhereNothingChangedPaintsNothing) {
  auto control = std::make_shared<Control>();
  Window w(control, 1);
  w.frame(0.1);
  EXPECT_EQ(w.frame(0.1), 0);
  EXPECT_TRUE(w.h.host().dirtyRegion().empty());
}

TEST(Damage, APulseRepaintsItsCardOnly) {
  auto control = std::make_shared<Control>();
  Window w(control, 1);
  ui::withAnimation(ui::Animation::easeInOut(0.5).repeatForever(true), [&] { control->look.update([](Look& l) { l.pulsing = true; }); });
  w.frame(0.1);
  const double painted = w.frame(0.1);
  EXPECT_GT(painted, 0);
  EXPECT_LT(painted, 0.25 * kSize.width * kSize.height);
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

// A pulse that repeats for ever beside a 1/30 s timeline: the timeline's frames come more often
// than the pulse's own steps, and the pulse is painted again on its steps only.
TEST(Damage, AnEndlessPulsePaintsOnItsOwnStepsBesideAFasterTimeline) {
  auto control = std::make_shared<Control>();
  Window w(ui::ZStack({ui::View(Page{control}),
                       ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), [](double) { return ui::Text("tick"); })}),
           1);
  ui::withAnimation(ui::Animation::easeInOut(0.5).repeatForever(true), [&] { control->look.update([](Look& l) { l.pulsing = true; }); });
  w.frame(1.0 / 30);
  int painted = 0;
  for (int i = 0; i < 30; ++i) painted += w.frame(1.0 / 30) > 0;
  const int steps = int(std::lround(30 / 30.0 / ui::kEndlessAnimationFrameInterval));
  EXPECT_NEAR(painted, steps, 1);
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

// A running step's pulsing dot at the end of a rounded, outlined row that lies between device
// pixels: its frames paint around the dot, pixel for pixel as a full repaint, though the row's
// corners and outline lie near it.
TEST(Damage, APulsingDotInARoundedRowPaintsAsAFullRepaint) {
  for (const double scale : {1.0, 2.0}) {
    auto row = [](double t) {
      const double phase = std::fmod(t, 1.0);
      ui::View dot = ui::ZStack({ui::Circle().fill(ui::Color::rgb(0.3, 0.5, 0.95)).frame(8, 8),
                                 ui::Circle()
                                     .stroke(ui::Color(0.3, 0.5, 0.95, 0.3), ui::StrokeStyle{2})
                                     .frame(12, 12)
                                     .scaleEffect(1 + 0.6 * phase)
                                     .opacity(0.8 * (1 - phase))})
                         .frame(12, 12);
      return ui::HStack(ui::VAlign::center, 8, {ui::Text("step").foreground(ui::Color::white()), ui::Spacer(), dot})
          .padding(12, 8)
          .frame(220, 36)
          .background(ui::Color(0.2, 0.2, 0.25, 0.6))
          .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::rgb(0.5, 0.4, 0.9), 1.5))
          .clipShape(ui::RoundedRectangle(6))
          .padding(ui::EdgeInsets{20.5, 30.25, 0, 0});
    };
    Window w(ui::ZStack(ui::Alignment::topLeading(),
                        {ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), row)}),
             scale);
    w.frame(1.0 / 30);
    for (int i = 0; i < 12; ++i) {
      EXPECT_GT(w.frame(1.0 / 30), 0) << "frame " << i << " at ratio " << scale;
      EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << "frame " << i << " at ratio " << scale;
    }
  }
}

// The page renders again, with one text changed: its nodes are built anew, and only what paints
// differently is painted.
TEST(Damage, AStateChangeRepaintsWhatItChanged) {
  auto control = std::make_shared<Control>();
  Window w(control, 1);
  control->look.update([](Look& l) { ++l.count; });
  const double painted = w.frame(0.1);
  EXPECT_GT(painted, 0);
  EXPECT_LT(painted, 0.25 * kSize.width * kSize.height);
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

// The counter counts on: a frame whose damage is one rectangle, left to paint.
ui::Rect countOn(Window& w) {
  w.control->look.update([](Look& l) { ++l.count; });
  w.h.host().advanceFrame(w.clock += 0.1);
  EXPECT_EQ(w.h.host().dirtyRegion().size(), 1u);
  return w.h.host().dirtyRegion().empty() ? ui::Rect() : w.h.host().dirtyRegion()[0];
}

// A window paints a region in bands: the pieces of a rectangle painted one by one take it off.
TEST(Damage, PaintingARectangleInPiecesTakesItOff) {
  Window w(std::make_shared<Control>(), 1);
  const ui::Rect r = countOn(w);
  QPainter q(&w.shown);
  w.h.host().paint(q, ui::Rect(r.x, r.y, r.width, std::floor(r.height / 2)));
  EXPECT_FALSE(w.h.host().dirtyRegion().empty());
  w.h.host().paint(q, ui::Rect(r.x, r.y + std::floor(r.height / 2), r.width, r.height - std::floor(r.height / 2)));
  q.end();
  EXPECT_TRUE(w.h.host().dirtyRegion().empty());
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

// A rectangle painted through a clip to part of it (a window's bands joined into one) takes off
// only what the clip let through; the rest is painted on the next pass.
TEST(Damage, PaintingThroughAClipTakesOffOnlyWhatItShows) {
  Window w(std::make_shared<Control>(), 1);
  const ui::Rect r = countOn(w);
  const ui::Rect upper(r.x, r.y, r.width, std::floor(r.height / 2));
  QPainter q(&w.shown);
  q.setClipRect(QRectF(upper.x, upper.y, upper.width, upper.height));
  w.h.host().paint(q, r, {upper});
  q.setClipping(false);
  ASSERT_EQ(w.h.host().dirtyRegion().size(), 1u);
  EXPECT_EQ(w.h.host().dirtyRegion()[0], ui::Rect(r.x, upper.maxY(), r.width, r.maxY() - upper.maxY()));
  w.h.host().paintDirty(q);
  q.end();
  EXPECT_TRUE(w.h.host().dirtyRegion().empty());
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

// The reference is a new host brought to the same state and time.
TEST(Damage, MatchesANewHostAtTheSameState) {
  for (double scale : {1.0, 2.0}) {
    auto control = std::make_shared<Control>();
    Window w(control, scale);
    control->look.update([](Look& l) { l.count = 3; l.key = 2; });
    w.frame(0.1);
    control->look.update([](Look& l) { l.hot = true; });
    w.frame(0.1);
    auto other = std::make_shared<Control>();
    Window fresh(other, scale);
    other->look.update([](Look& l) { l.count = 3; l.key = 2; l.hot = true; });
    fresh.frame(0.2);
    EXPECT_EQ(differingPixels(w.shown, fresh.full()), 0) << scale;
  }
}

// A window's host paints from its background: where the content paints nothing (around a root
// smaller than the window, under its clear parts, past the view's edge in a backing store wider
// than it) nothing of the frames before shows, so a card that moves or a window that grows shows
// no second, older card.
struct Card {
  std::shared_ptr<ui::StateHandle<int>> shift;
  using State = int;
  ui::View body(int& dx, ui::Context& ctx) const {
    *shift = ctx.state(dx);
    return ui::Text("1.12s").foreground(ui::Color::black()).padding(8).background(ui::Color::rgb(0.9, 0.8, 0.3)).offset(dx, 0);
  }
};

TEST(Damage, NothingOfAnEarlierFrameShowsWhereTheContentPaintsNothing) {
  struct Case {
    const char* name;
    std::function<void(Harness&, ui::StateHandle<int>&, QImage& shown)> change;
  };
  const std::vector<Case> cases = {
      {"the card moves over a clear root", [](Harness&, ui::StateHandle<int>& shift, QImage&) { shift.update([](int& dx) { dx = 60; }); }},
      {"the window grows and the card is centred again",
       [](Harness& h, ui::StateHandle<int>&, QImage& shown) {
         h.host().resize({kSize.width + 80, kSize.height});
         QImage grown(int(kSize.width + 80), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
         grown.fill(Qt::black);
         QPainter q(&grown);
         q.drawImage(0, 0, shown);
         q.end();
         shown = grown;
       }},
  };
  for (const Case& c : cases) {
    auto shift = std::make_shared<ui::StateHandle<int>>();
    Harness h(ui::View(Card{shift}), kSize);
    h.host().windowBackground = ui::Color::white();
    h.settle();
    QImage shown(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);
    {
      QPainter q(&shown);
      h.host().paintDirty(q);
    }
    c.change(h, *shift, shown);
    h.host().advanceFrame(1);
    {
      QPainter q(&shown);
      h.host().paintDirty(q);
    }
    QImage fresh(shown.size(), QImage::Format_ARGB32_Premultiplied);
    fresh.fill(Qt::magenta);
    {
      QPainter q(&fresh);
      h.host().paint(q, ui::Rect(0, 0, shown.width(), shown.height()));
    }
    EXPECT_EQ(differingPixels(shown, fresh), 0) << c.name;
  }
}

// A picture of a window (a snapshot) shows the background it is asked for where the content paints
// nothing, not the window's.
TEST(Damage, APictureOfTheWindowShowsItsOwnBackground) {
  auto shift = std::make_shared<ui::StateHandle<int>>();
  Harness h(ui::View(Card{shift}), kSize);
  h.host().windowBackground = ui::Color::white();
  h.settle();
  const QImage picture = h.host().renderImage(1, ui::Color::black());
  EXPECT_EQ(picture.pixel(2, 2), qRgb(0, 0, 0));
  EXPECT_EQ(h.host().windowBackground, ui::Color::white());
}

// A window whose backing store is wider than the view asks for a rectangle past its edge: that
// part shows no pixel of before either.
TEST(Damage, APaintPastTheViewsEdgeLeavesNothingOfBefore) {
  auto control = std::make_shared<Control>();
  Harness h(ui::View(Page{control}), kSize);
  h.host().windowBackground = ui::Color::black();
  h.settle();
  QImage shown(int(kSize.width) + 40, int(kSize.height), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::magenta);  // what an earlier, wider frame left there
  QPainter q(&shown);
  h.host().paint(q, ui::Rect(0, 0, kSize.width + 40, kSize.height));
  q.end();
  int left = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = int(kSize.width); x < shown.width(); ++x) left += shown.pixel(x, y) == qRgb(255, 0, 255);
  EXPECT_EQ(left, 0);
}

// Swells or turns its content about an anchor for ever, from when it appears.
struct Moving {
  ui::View content;
  double scale = 1, degrees = 0;
  ui::UnitPoint anchor = ui::UnitPoint::center();
  struct State {
    bool moved = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    return content.scaleEffect(s.moved ? scale : 1, anchor)
        .rotationEffect(s.moved ? degrees : 0, anchor)
        .onAppear([st] {
          ui::withAnimation(ui::Animation::easeOut(0.6).repeatForever(false), [&] { st.update([](State& v) { v.moved = true; }); });
        });
  }
};

// What a frame of a scaled or turned view paints is where it draws, as it drew and as it draws
// now (its own outset, a shadow under it): not a square grown by the view's whole size.
TEST(Damage, ATransformedViewRepaintsWhereItDraws) {
  const ui::View ring = ui::Circle().strokeBorder(ui::Color::rgb(0.1, 0.7, 0.8), 1).frame(26, 26);
  const ui::View shadowed = ui::Rectangle().fill(ui::Color::white()).frame(20, 20).shadow(ui::Color(0, 0, 0, 0.5), 4, 0, 3);
  const ui::View bar = ui::Rectangle().fill(ui::Color::rgb(0.8, 0.3, 0.2)).frame(40, 6);
  struct Case {
    const char* name;
    Moving moving;
    // Points: how wide a rectangle of a frame's damage may be (one reach grows every side); a
    // shadow's own damage, scaled with it, is wider than the card's.
    std::optional<double> widest;
  };
  const std::vector<Case> cases = {
      {"a breathing ring", {ring, 1.35}, 26 * 1.35 + 16},
      {"a card and its shadow", {shadowed, 1.3}, std::nullopt},
      {"a bar turning", {bar, 1, 30}, 40 + 2 * (10 + 6)},
      {"a ring swelling from its corner", {ring, 1.35, 0, ui::UnitPoint::topLeading()}, 26 + 2 * (12 + 6)},
  };
  for (const Case& c : cases) {
    for (double scale : {1.0, 2.0}) {
      Window w(ui::View(c.moving).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).background(ui::Color::rgb(0.1, 0.1, 0.12)),
               scale);
      for (int i = 0; i < 14; ++i) {  // a pass and the start of the next
        w.h.host().advanceFrame(w.clock += 0.05);
        for (const ui::Rect& r : w.h.host().dirtyRegion()) EXPECT_LE(r.width, c.widest.value_or(r.width)) << c.name << " frame " << i;
        QPainter q(&w.shown);
        q.scale(scale, scale);
        w.h.host().paintDirty(q);
        q.end();
        EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << c.name << " frame " << i << " at ratio " << scale;
      }
    }
  }
}

// Whether what the last frame painted lies inside `area`.
bool damageInside(const Window& w, const ui::Rect& area) {
  const ui::Rect& r = w.damage;
  return r.x >= area.x && r.y >= area.y && r.maxX() <= area.maxX() && r.maxY() <= area.maxY();
}

// A tall canvas in a short scroll view, drawn again on a timeline's entries: what its frames paint
// stays inside the scroll view (it shows nothing outside it), and the panel below is left alone.
TEST(Damage, WhatChangesInAScrollViewRepaintsInsideIt) {
  auto stripes = [](double t) {
    return ui::Canvas([t](ui::GraphicsContext& g, ui::Size s) {
             const double y = std::fmod(t * 100, 40);
             g.fill(ui::Rectangle(), ui::Rect(0, y, s.width, 8), ui::Color::rgb(0.2, 0.5, 0.9));
           })
        .frame(120, 2000);
  };
  for (double scale : {1.0, 2.0}) {
    Window w(ui::VStack(0, {ui::ScrollView(ui::TimelineView(ui::TimelineSchedule::periodic(0.1), stripes)).frame(120, 80),
                            ui::Rectangle().fill(ui::Color::rgb(0.9, 0.8, 0.3)).frame(120, 160)})
                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
                 .background(ui::Color::white()),
             scale);
    for (int i = 0; i < 6; ++i) {
      const double painted = w.frame(0.1);
      EXPECT_GT(painted, 0) << "frame " << i;
      EXPECT_TRUE(damageInside(w, ui::Rect(0, 0, 121, 81))) << "frame " << i << " at ratio " << scale;
      EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << "frame " << i << " at ratio " << scale;
    }
  }
}

// A glowing line in a wide canvas, pulsing: its frames paint around the line's ink (the reach
// of the glow on each side), not the canvas.
TEST(Damage, AGlowRepaintsAroundItsInk) {
  const ui::Rect ink(150, 60, 2, 100);
  auto glow = [ink](double t) {
    ui::View line = ui::Canvas([ink](ui::GraphicsContext& g, ui::Size) {
                      g.fill(ui::Rectangle(), ink, ui::Color::rgb(0.9, 0.2, 0.2));
                    }).frame(kSize.width, kSize.height);
    return ui::layerEffect(line, "spanActiveGlow",
                           {kSize, t, 10.0, 0.4, ui::Color::rgb(0.9, 0.2, 0.2), ui::Color::rgb(0.2, 0.4, 0.9)}, {10, 10}, true, ink);
  };
  for (double scale : {1.0, 2.0}) {
    Window w(ui::ZStack({ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), glow)}),
             scale);
    for (int i = 0; i < 5; ++i) {
      EXPECT_GT(w.frame(1.0 / 30), 0) << "frame " << i;
      EXPECT_TRUE(damageInside(w, ui::Rect(ink.x - 11, ink.y - 11, ink.width + 22, ink.height + 22))) << "frame " << i;
      EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << "frame " << i << " at ratio " << scale;
    }
  }
}

// The painter hands a tall fill or picture to the worker pool it shares with the application and
// waits for it, which on an animation's frame costs more than the pixels. While one of these
// lives, the pool's only thread is held busy: a frame that handed it work waits until the hold
// runs out, and waited() tells.
class HeldWorkerPool {
 public:
  HeldWorkerPool() : pool_(QThreadPool::globalInstance()), threads_(pool_->maxThreadCount()) {
    pool_->waitForDone();
    pool_->setMaxThreadCount(1);
    pool_->start([this] {
      held_.release();
      waited_ = !released_.tryAcquire(1, 20'000);
    });
    held_.acquire();
  }
  ~HeldWorkerPool() { waited(); }
  bool waited() {
    if (!done_) {
      released_.release();
      pool_->waitForDone();
      pool_->setMaxThreadCount(threads_);
      done_ = true;
    }
    return waited_;
  }

 private:
  QThreadPool* pool_;
  int threads_;
  QSemaphore held_, released_;
  std::atomic<bool> waited_{false};
  bool done_ = false;
};

// A tall glowing line kept as a picture, under a timeline that builds the glow again on every
// tick with a new time, beside a short dash that moves: the glow stands still, so a frame paints
// only around the dash (the glow's reach), on the main thread alone, pixel for pixel as a full
// repaint.
TEST(Damage, AMovingDashUnderAStillGlowRepaintsAroundTheDashOnTheMainThread) {
  const ui::Rect ink(150, 20, 2, 200), dashBox(170, 100, 2, 30);
  auto glow = [ink, dashBox](double t) {
    ui::View line = ui::CachedCanvas(ui::AnyValue(1), [ink](ui::GraphicsContext& g, ui::Size) {
                      g.fill(ui::Rectangle(), ink, ui::Color::rgb(0.9, 0.2, 0.2));
                    }).frame(kSize.width, kSize.height);
    ui::View dash = ui::Canvas([t](ui::GraphicsContext& g, ui::Size s) {
                      g.fill(ui::Rectangle(), ui::Rect(0, std::fmod(t * 20, s.height - 6), s.width, 6), ui::Color::rgb(0.2, 0.4, 0.9));
                    })
                        .frame(dashBox.width, dashBox.height)
                        .padding(ui::EdgeInsets{dashBox.y, dashBox.x, 0, 0});
    const ui::Rect both = ink.united(dashBox);
    return ui::layerEffect(ui::ZStack(ui::Alignment::topLeading(), {line, dash}).frame(kSize.width, kSize.height, ui::Alignment::topLeading()),
                           "spanActiveGlow", {kSize, t, 10.0, 0.4, ui::Color::rgb(0.9, 0.2, 0.2), ui::Color::rgb(0.2, 0.4, 0.9)},
                           {10, 10}, true, both);
  };
  Window w(ui::ZStack({ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), ui::Color_(ui::Color(0.3, 0.4, 0.5, 0.5)),
                       ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), glow)}),
           1);
  for (int i = 0; i < 3; ++i) w.frame(1.0 / 30);  // the line's picture is kept from the second paint on
  HeldWorkerPool pool;
  for (int i = 0; i < 10; ++i) {
    EXPECT_GT(w.frame(1.0 / 30), 0) << "frame " << i;
    // The dash's box with the margin every change gets, grown by the glow's reach: not the line.
    EXPECT_TRUE(damageInside(w, ui::Rect(dashBox.x - 15, dashBox.y - 15, dashBox.width + 30, dashBox.height + 30))) << "frame " << i;
  }
  EXPECT_FALSE(pool.waited()) << "a frame waited for the worker pool";
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

// Two connectors' dashes marching down a shared run and round their bends, drawn by a timeline
// over the box around them, with the parts they draw in named (InkParts): each frame paints the
// run and the bends, each part on its own, and never the inside of the box, which a frame leaves
// as it was; pixel for pixel as a full repaint, under a translucent panel too.
TEST(Damage, MarchingDashesRepaintTheirPartsNotTheBoxAroundThem) {
  // A run down from (20, 20), bends to (52, 100) and (52, 180); the box is 32 wide and 160 tall.
  const ui::Rect box(18, 18, 36, 164);
  const std::vector<ui::Rect> parts{{18, 18, 4, 164}, {22, 92, 32, 10}, {22, 172, 32, 10}};
  auto dashes = [box, parts](double t) {
    return ui::inkParts(ui::Canvas([box, t](ui::GraphicsContext& g, ui::Size) {
                          g.translate(-box.x, -box.y);
                          for (double y : {100.0, 180.0}) {
                            QPainterPath path(QPointF(20, 20));
                            path.lineTo(20, y - 6);
                            path.quadTo(QPointF(20, y), QPointF(26, y));
                            path.lineTo(52, y);
                            g.stroke(path, ui::Color::rgb(0.6, 0.62, 0.66),
                                     ui::StrokeStyle{.lineWidth = 1.5, .lineCap = ui::LineCap::round, .dash = {6, 4},
                                                     .dashPhase = std::fmod(t * 20, 20)});
                          }
                        }).frame(box.width, box.height),
                        [&] {
                          std::vector<ui::Rect> own;
                          for (const ui::Rect& p : parts) own.push_back(p.offsetBy(-box.x, -box.y));
                          return own;
                        }())
        .padding(ui::EdgeInsets{box.y, box.x, 0, 0});
  };
  for (double scale : {1.0, 2.0}) {
    Window w(ui::ZStack(ui::Alignment::topLeading(),
                        {ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), dashes),
                         ui::Color_(ui::Color(0.3, 0.4, 0.5, 0.5)).frame(120, 30).padding(ui::EdgeInsets{140, 40, 0, 0})}),
             scale);
    for (int i = 0; i < 8; ++i) {
      EXPECT_GT(w.frame(1.0 / 30), 0) << "frame " << i;
      for (const ui::Rect& d : w.h.host().dirtyRegion()) {
        EXPECT_FALSE(d.contains(ui::Point{40, 60}) || d.contains(ui::Point{40, 140})) << "frame " << i << " painted the box's inside";
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const ui::Rect& p) { return p.insetBy(-1, -1).contains(d); }))
            << "frame " << i << " painted " << d.x << "," << d.y << " " << d.width << "x" << d.height;
      }
      EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << "frame " << i << " at ratio " << scale;
    }
  }
}

// A glow over a kept picture, built again on every tick with a new time, asks for no painting:
// the glow stands still in time, and the same key is the same picture.
TEST(Damage, AStillGlowBuiltAgainWithANewTimePaintsNothing) {
  const ui::Rect ink(150, 20, 2, 200);
  auto glow = [ink](double t) {
    ui::View line = ui::CachedCanvas(ui::AnyValue(1), [ink](ui::GraphicsContext& g, ui::Size) {
                      g.fill(ui::Rectangle(), ink, ui::Color::rgb(0.9, 0.2, 0.2));
                    }).frame(kSize.width, kSize.height);
    return ui::layerEffect(line, "spanActiveGlow", {kSize, t, 10.0, 0.4, ui::Color::rgb(0.9, 0.2, 0.2), ui::Color::rgb(0.2, 0.4, 0.9)},
                           {10, 10}, true, ink);
  };
  Window w(ui::ZStack({ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)), ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), glow)}), 1);
  w.frame(1.0 / 30);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.frame(1.0 / 30), 0) << "frame " << i;
  EXPECT_EQ(differingPixels(w.shown, w.full()), 0);
}

}  // namespace

namespace {

// A running step's status dot: a dot and a ring that grows and fades, over an opaque page. Each
// of its frames paints on the main thread alone, pixel for pixel as a full repaint.
TEST(Damage, APulsingStatusDotPaintsOnTheMainThread) {
  for (const double scale : {1.0, 2.0}) {
    auto dot = [](double t) {
      const double phase = std::fmod(t, 1.0);
      return ui::ZStack({ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)),
                         ui::ZStack({ui::Circle().fill(ui::Color::rgb(0.3, 0.5, 0.95)).frame(8, 8),
                                     ui::Circle()
                                         .stroke(ui::Color(0.3, 0.5, 0.95, 0.3), ui::StrokeStyle{2})
                                         .frame(12, 12)
                                         .scaleEffect(1 + 0.6 * phase)
                                         .opacity(0.8 * (1 - phase))})
                             .frame(12, 12)});
    };
    Window w(ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), dot), scale);
    w.frame(1.0 / 30);
    HeldWorkerPool pool;
    for (int i = 0; i < 10; ++i) EXPECT_GT(w.frame(1.0 / 30), 0) << "frame " << i << " at ratio " << scale;
    EXPECT_FALSE(pool.waited()) << "a frame waited for the worker pool at ratio " << scale;
    EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << scale;
  }
}

}  // namespace

// A growing ring (a running step's pulse) repaints about its ring: a stroke's damage is its pen's
// reach around its frame as scaled, not the margin kept for text and glows around any view,
// scaled with it.
TEST(Damage, AGrowingRingRepaintsAboutItsOwnInk) {
  auto ring = [](double t) {
    const double scale = 1.5 + 0.1 * std::fmod(t * 30, 2.0);
    return ui::ZStack({ui::Color_(ui::Color::rgb(0.1, 0.1, 0.12)),
                       ui::Circle().stroke(ui::Color(0.3, 0.5, 0.95, 0.6), ui::StrokeStyle{2}).frame(12, 12).scaleEffect(scale)});
  };
  Window w(ui::TimelineView(ui::TimelineSchedule::periodic(1.0 / 30), ring), 1);
  w.frame(1.0 / 30);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(w.frame(1.0 / 30), 0) << "frame " << i;
    // The ring's ink at 1.6 is 22.4 points across; the transform around it keeps a few more.
    EXPECT_LE(w.damage.width, 35) << "frame " << i;
    EXPECT_LE(w.damage.height, 35) << "frame " << i;
    EXPECT_EQ(differingPixels(w.shown, w.full()), 0) << "frame " << i;
  }
}
