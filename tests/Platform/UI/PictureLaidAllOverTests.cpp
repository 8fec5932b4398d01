// A kept or keyed picture first laid where a strip of the window was painted again is laid over
// all of its element on the next frame, and one given up for its element's own painting likewise:
// beside pixels the element painted itself, a picture's translucent pixels blend a level apart.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/KeyedPicture.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UI.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

constexpr ui::Size kSize{240, 160};

struct Ticks {
  int count = 0;
  [[maybe_unused]] friend bool operator==(const Ticks&, const Ticks&) = default;
};

struct Control {
  ui::StateHandle<Ticks> ticks;
};

struct Page {
  std::shared_ptr<Control> control;
  std::function<ui::View(ui::View)> picture;
  using State = Ticks;
  ui::View body(Ticks& t, ui::Context& ctx) const {
    control->ticks = ctx.state(t);
    // Translucent layers on a frame off whole pixels: laid from a picture they round apart from
    // the same layers painted straight onto the window.
    ui::View card = ui::ZStack({ui::RoundedRectangle(8).fill(ui::Color::white().opacity(0.3)),
                                ui::RoundedRectangle(8).strokeBorder(ui::Color::white().opacity(0.45), 1),
                                ui::Text("Kept card").foreground(ui::Color::white().opacity(0.8))})
                        .frame(180.5, 90.3);
    // A count over the card's top strip: each tick paints only that strip again.
    ui::View tick = ui::Text("Tick " + std::to_string(t.count)).foreground(ui::Color::rgb(1, 0.8, 0.2));
    return ui::ZStack(ui::Alignment::top(), {picture(card).padding(ui::EdgeInsets{20.4, 0, 0, 0}), tick.padding(22)})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Fill(ui::LinearGradient{ui::Gradient::colors({ui::Color::rgb(0.1, 0.2, 0.5), ui::Color::rgb(0.4, 0.1, 0.2)}),
                                                ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()}));
  }
};

// Paints `page` as a window paints it, then ticks its count a few times: after each tick's frame
// (and any frame its paint asks for after it) the window shows what a whole repaint shows.
void expectEachTickShowsTheWholeRepaint(ui::View page, Control& control) {
  Harness h(std::move(page), kSize);
  h.host().windowBackground = ui::Color::black();
  h.settle();
  QImage shown(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::black);
  h.host().paintDirty(shown);
  for (int tick = 1; tick <= 4; ++tick) {
    control.ticks.update([](Ticks& t) { ++t.count; });
    for (int frame = 0; frame < 3; ++frame) {
      h.settle();
      h.host().paintDirty(shown);
    }
    EXPECT_EQ(ui::test::differingFromWholeRepaint(h.host(), shown), 0) << "tick " << tick;
  }
}

// The two ways of keeping a picture, each test's cases.
struct PictureCase {
  const char* what;
  std::function<ui::View(ui::View)> picture;
};
const PictureCase kPictureCases[] = {
    {"a kept picture", [](ui::View v) { return ui::keptPicture(std::move(v)); }},
    {"a keyed picture", [](ui::View v) { return ui::keyedPicture(7, std::move(v)); }},
};

TEST(PictureLaidAllOver, AfterAStripPaintedAgainTheWindowShowsItsWholeRepaint) {
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.what);
    auto control = std::make_shared<Control>();
    expectEachTickShowsTheWholeRepaint(ui::View(Page{control, c.picture}), *control);
  }
}

// A kept or keyed picture laid over all of a rounded card off whole points, while a mark over the card's top
// edge and one inside it change by turns: a change that reaches the card's edge strip, painted
// into a picture of its own, paints again only around the mark, not all of the card (the strip's
// paint once stood in for the window's, so that the window gave its picture up and laid it again
// on the next tick, the card painted whole).
TEST(PictureLaidAllOver, ATickOverARoundedClipsEdgePaintsOnlyAroundIt) {
  struct Card {
    std::shared_ptr<Control> control;
    std::function<ui::View(ui::View)> picture;
    using State = Ticks;
    ui::View body(Ticks& t, ui::Context& ctx) const {
      control->ticks = ctx.state(t);
      ui::View glow = ui::Fill(ui::LinearGradient{ui::Gradient::colors({ui::Color::white().opacity(0.3), ui::Color::clear()}),
                                                  ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()});
      ui::View card = ui::Fill(ui::Color::rgb(0.2, 0.25, 0.4))
                          .overlay(picture(glow))
                          .clipShape(ui::RoundedRectangle(10))
                          .frame(180.5, 100.3)
                          .padding(ui::EdgeInsets{30.4, 20.6, 0, 0});
      // A mark over the card's top edge that turns on odd ticks, one inside it that turns on even ones.
      auto mark = [](int n, double top, double leading) {
        return ui::Rectangle()
            .fill(n % 2 ? ui::Color::rgb(1, 0.8, 0.2) : ui::Color::rgb(0.2, 0.8, 1))
            .frame(12, 12)
            .padding(ui::EdgeInsets{top, leading, 0, 0});
      };
      return ui::ZStack(ui::Alignment::topLeading(), {card, mark((t.count + 1) / 2, 24, 80), mark(t.count / 2, 70, 100)})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
          .background(ui::Color::rgb(0.05, 0.05, 0.08));
    }
  };
  for (const PictureCase& c : kPictureCases) {
    SCOPED_TRACE(c.what);
    auto control = std::make_shared<Control>();
    Harness h(ui::View(Card{control, c.picture}), kSize);
    h.host().windowBackground = ui::Color::black();
    QImage shown(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::black);
    auto tick = [&] {
      control->ticks.update([](Ticks& t) { ++t.count; });
      double painted = 0;
      for (int frame = 0; frame < 3; ++frame) {
        h.settle();
        for (const ui::Rect& r : h.host().dirtyRegion()) painted += r.width * r.height;
        h.host().paintDirty(shown);
      }
      return painted;
    };
    h.settle();
    h.host().paintDirty(shown);
    for (int warm = 0; warm < 3; ++warm) tick();  // the picture made and first laid
    for (int n = 1; n <= 4; ++n) {
      // Around the mark, a few hundred points; the card's is 18,000.
      EXPECT_LT(tick(), 2000) << "tick " << n;
      EXPECT_EQ(ui::test::differingFromWholeRepaint(h.host(), shown), 0) << "tick " << n;
    }
  }
}

// A colour effect over content that is not a plain fill, on a frame a fraction of a pixel off the
// device's: its picture is made on the device's own pixels, so a strip of the window painted again
// lays the pixels the whole paint laid.
TEST(PictureLaidAllOver, AColourEffectOffWholePixelsShowsItsWholeRepaint) {
  struct Grained {
    std::shared_ptr<Control> control;
    using State = Ticks;
    ui::View body(Ticks& t, ui::Context& ctx) const {
      control->ticks = ctx.state(t);
      ui::View grained = ui::RoundedRectangle(10)
                             .fill(ui::Color::rgb(0.3, 0.35, 0.6))
                             .frame(150.5, 90.3)
                             .colorEffect("classicGrain", {0.2})
                             .padding(ui::EdgeInsets{30.4, 20.6, 0, 0});
      ui::View tick = ui::Text("Tick " + std::to_string(t.count)).foreground(ui::Color::white()).padding(ui::EdgeInsets{60, 40, 0, 0});
      return ui::ZStack(ui::Alignment::topLeading(), {grained, tick})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
          .background(ui::Color::rgb(0.05, 0.05, 0.08));
    }
  };
  auto control = std::make_shared<Control>();
  expectEachTickShowsTheWholeRepaint(ui::View(Grained{control}), *control);
}

}  // namespace
