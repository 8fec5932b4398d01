// A keyed picture keeps the pixels of content whose description is built anew on every render,
// for as long as its key, its frame and the painter stay the same.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "Platform/UI/Controls.h"
#include "Platform/UI/KeyedPicture.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Testing/ImageDifference.h"
#include "Platform/UI/Text.h"

namespace ui = platform::ui;
using ui::test::Harness;
using ui::test::largestChannelDifference;

namespace {

constexpr ui::Size kSize{240, 160};

// What the page shows; every render builds the backdrop's description again.
struct Look {
  std::uint64_t key = 1;
  ui::Color backdrop = ui::Color::rgb(0.1, 0.5, 0.3);
  double width = 200;
  int ticks = 0;
  [[maybe_unused]] friend bool operator==(const Look&, const Look&) = default;  // lets a look skip same-value updates
};

struct Control {
  ui::StateHandle<Look> look;
};

struct Page {
  std::shared_ptr<Control> control;
  bool keyed = true;
  using State = Look;
  ui::View body(Look& look, ui::Context& ctx) const {
    control->look = ctx.state(look);
    ui::View backdrop = ui::Fill(ui::LinearGradient{ui::Gradient({{look.backdrop, 0}, {ui::Color::clear(), 1}}), ui::UnitPoint::top(),
                                                    ui::UnitPoint::bottom()})
                            .frame(look.width, 120);
    if (keyed) backdrop = ui::keyedPicture(look.key, backdrop);
    return ui::ZStack({backdrop, ui::Text("Tick " + std::to_string(look.ticks)).foreground(ui::Color::white())})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
        .background(ui::Color::rgb(0.05, 0.05, 0.08));
  }
};

QImage paintFrame(Harness& h) {
  QImage target(int(kSize.width), int(kSize.height), QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter q(&target);
  h.host().paint(q, ui::Rect(0, 0, kSize.width, kSize.height));
  q.end();
  return target;
}

struct Pair {
  std::shared_ptr<Control> keyedControl = std::make_shared<Control>();
  std::shared_ptr<Control> plainControl = std::make_shared<Control>();
  Harness keyed{ui::View(Page{keyedControl, true}), kSize};
  Harness plain{ui::View(Page{plainControl, false}), kSize};
  // Renders both pages anew with `look` (and a new tick) and paints them; returns how far apart
  // they are.
  int show(Look look) {
    for (auto* control : {keyedControl.get(), plainControl.get()})
      control->look.update([&](Look& v) {
        look.ticks = v.ticks + 1;
        v = look;
      });
    keyed.settle();
    plain.settle();
    return largestChannelDifference(paintFrame(keyed), paintFrame(plain));
  }
};

TEST(KeyedPicture, ANewDescriptionWithTheSameKeyIsCopied) {
  Pair pages;
  const auto before = ui::keyedPicturesMade();
  Look look;
  for (int frame = 0; frame < 5; ++frame) EXPECT_LE(pages.show(look), 1) << frame;
  // Painted directly at first, kept once painted twice in the same situation, then copied.
  EXPECT_EQ(ui::keyedPicturesMade() - before, 1u);
}

TEST(KeyedPicture, ANewKeyOrFramePaintsAfresh) {
  struct Case {
    const char* name;
    Look next;
  };
  for (const Case& c : {Case{"key and colour", Look{2, ui::Color::rgb(0.8, 0.2, 0.2)}}, Case{"width", Look{1, ui::Color::rgb(0.1, 0.5, 0.3), 150}}}) {
    Pair pages;
    Look first;
    for (int frame = 0; frame < 3; ++frame) ASSERT_LE(pages.show(first), 1) << c.name;
    const auto before = ui::keyedPicturesMade();
    for (int frame = 0; frame < 3; ++frame) EXPECT_LE(pages.show(c.next), 1) << c.name << " " << frame;
    EXPECT_EQ(ui::keyedPicturesMade() - before, 1u) << c.name;
  }
}

// The key is the caller's word for what the content shows: content changed under the same key
// keeps the pixels kept before.
TEST(KeyedPicture, TheKeyAloneSaysWhetherTheContentChanged) {
  Pair pages;
  Look look;
  for (int frame = 0; frame < 3; ++frame) ASSERT_LE(pages.show(look), 1);
  const QImage kept = paintFrame(pages.keyed);
  look.backdrop = ui::Color::rgb(0.9, 0.9, 0.1);
  EXPECT_GT(pages.show(look), 1);
  // The tick's text is painted over the kept pixels; the backdrop's corner stays as it was.
  const QImage now = paintFrame(pages.keyed);
  EXPECT_EQ(now.pixel(30, 30), kept.pixel(30, 30));
}

// A button pressed inside paints directly: its pressed look shows.
TEST(KeyedPicture, APressInsidePaintsDirectly) {
  auto presses = std::make_shared<int>(0);
  auto view = [presses](bool keyed) {
    ui::View button = ui::Button("Press", [presses] { ++*presses; }).frame(120, 40).background(ui::Color::rgb(0.2, 0.3, 0.6));
    if (keyed) button = ui::keyedPicture(7, button);
    return button.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).background(ui::Color::black());
  };
  Harness keyed(view(true), kSize), plain(view(false), kSize);
  for (int frame = 0; frame < 3; ++frame) ASSERT_LE(largestChannelDifference(paintFrame(keyed), paintFrame(plain)), 1);
  const auto centre = keyed.findText("Press").frame();
  const QImage up = paintFrame(plain);
  for (Harness* h : {&keyed, &plain}) {
    h->host().mouseDown({centre.midX(), centre.midY()});
    h->settle();
  }
  EXPECT_GT(largestChannelDifference(paintFrame(plain), up), 1);  // the press shows
  EXPECT_LE(largestChannelDifference(paintFrame(keyed), paintFrame(plain)), 1);
  for (Harness* h : {&keyed, &plain}) {
    h->host().mouseUp({centre.midX(), centre.midY()});
    h->settle();
  }
  EXPECT_EQ(*presses, 2);
}

}  // namespace
