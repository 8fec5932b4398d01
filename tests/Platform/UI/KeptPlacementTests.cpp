// A kept placement skips laying out a subtree again only while nothing that places it changed:
// its elements must sit where a full layout puts them after a change under it, a new rectangle,
// a scroll inside it or an animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPlacement.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/Text.h"

namespace ui = platform::ui;
using ui::test::Harness;

namespace {

// A card with a spinner that animates for ever (its paint only) and a button whose label grows
// with its own state, over a scrolled list of rows. Kept, its body is a kept placement, which
// stays the same description while the page renders again.
struct Card {
  bool kept = true;
  struct State {
    int presses = 0;
  };
  friend bool operator==(const Card&, const Card&) = default;
  ui::View body(State& s, ui::Context& ctx) const {
    ui::Views rows;
    for (int i = 0; i < 30; ++i) rows.push_back(ui::Text("Row " + std::to_string(i)).frame(std::nullopt, 20));
    ui::View content = ui::VStack(6, {ui::ProgressView(), ui::Button("Pressed " + std::string(std::size_t(s.presses) * 4, 'x'),
                                     [st = ctx.state(s)] { st.update([](State& v) { ++v.presses; }); }),
                          ui::ScrollView(ui::VStack(0, std::move(rows)), ui::ScrollAxes::vertical, false).frame(120, 100)})
        .padding(8);
    return kept ? ui::keptPlacement(content) : content;
  }
};

struct PageState {
  int ticks = 0;
  double width = 60;
};

struct Control {
  ui::StateHandle<PageState> page;
};

// The page renders again on every tick; `width` moves the card's right neighbour.
struct Page {
  std::shared_ptr<Control> control;
  bool kept = true;
  using State = PageState;
  ui::View body(State& s, ui::Context& ctx) const {
    (void)s.ticks;
    control->page = ctx.state(s);
    ui::View card = ui::View(Card{kept});
    return ui::HStack(ui::VAlign::top, 10, {ui::Rectangle().fill(ui::Color::white()).frame(s.width, 40), card, ui::Spacer()})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  }
};

struct Pair {
  std::shared_ptr<Control> keptControl = std::make_shared<Control>(), plainControl = std::make_shared<Control>();
  Harness kept{ui::View(Page{keptControl, true}), {400, 300}};
  Harness plain{ui::View(Page{plainControl, false}), {400, 300}};
  template <class F>
  void both(F&& f) {
    f(kept, *keptControl);
    f(plain, *plainControl);
    kept.settle();
    plain.settle();
  }
  void expectSameFrames() {
    for (const char* text : {"Row 0", "Row 3", "Row 9"}) {
      const auto a = kept.findText(text), b = plain.findText(text);
      ASSERT_EQ(a.exists(), b.exists()) << text;
      if (a.exists()) {
        EXPECT_EQ(a.frame(), b.frame()) << text;
      }
    }
    const auto a = kept.find(ui::test::role::button), b = plain.find(ui::test::role::button);
    ASSERT_TRUE(a.exists() && b.exists());
    EXPECT_EQ(a.frame(), b.frame());
    EXPECT_EQ(a.text(), b.text());
  }
};

TEST(KeptPlacement, SkipsLayoutWhileNothingUnderItChanges) {
  Pair p;
  p.expectSameFrames();
  const auto before = ui::keptPlacementsPlaced();
  for (int i = 0; i < 5; ++i) p.both([](Harness&, Control& c) { c.page.update([](PageState& v) { ++v.ticks; }); });
  EXPECT_EQ(ui::keptPlacementsPlaced(), before);
  p.expectSameFrames();
}

TEST(KeptPlacement, PlacesAgainAfterAChangeUnderItANewRectangleOrAScroll) {
  Pair p;
  // Its own state: the button's label grows.
  auto placed = ui::keptPlacementsPlaced();
  p.both([](Harness& h, Control&) { h.click(h.find(ui::test::role::button).frame().center()); });
  EXPECT_GT(ui::keptPlacementsPlaced(), placed);
  p.expectSameFrames();
  // Another rectangle: the neighbour widens.
  placed = ui::keptPlacementsPlaced();
  p.both([](Harness&, Control& c) { c.page.update([](PageState& v) { v.width = 90; }); });
  EXPECT_GT(ui::keptPlacementsPlaced(), placed);
  p.expectSameFrames();
  // A scroll inside it moves the rows, and later frames keep them there.
  const double rowTop = p.kept.findText("Row 3").frame().y;
  p.both([](Harness& h, Control&) { h.scroll(h.findText("Row 1").frame().center(), 0, 45); });
  EXPECT_LT(p.kept.findText("Row 3").frame().y, rowTop);
  p.expectSameFrames();
  p.both([](Harness&, Control& c) { c.page.update([](PageState& v) { ++v.ticks; }); });
  p.expectSameFrames();
  // A resized host.
  placed = ui::keptPlacementsPlaced();
  p.both([](Harness& h, Control&) { h.resize({380, 280}); });
  EXPECT_GT(ui::keptPlacementsPlaced(), placed);
  p.expectSameFrames();
}

// An offset animated under the subtree moves what is placed on every frame.
struct Sliding {
  struct State {
    bool right = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    return ui::VStack({ui::Button("Slide", [st = ctx.state(s)] { ui::withAnimation(ui::Animation::linear(1), [&] { st.update([](State& v) { v.right = true; }); }); }),
                       ui::Text("Moving").offset(s.right ? 100 : 0, 0)});
  }
};

TEST(KeptPlacement, PlacesEveryFrameWhileAnAnimationRunsUnderIt) {
  Harness kept(ui::keptPlacement(ui::View(Sliding{})), {300, 100});
  Harness plain(ui::View(Sliding{}), {300, 100});
  kept.press("Slide");
  plain.press("Slide");
  for (int i = 0; i < 4; ++i) {
    kept.advance(std::chrono::milliseconds(200));
    plain.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(kept.findText("Moving").frame(), plain.findText("Moving").frame()) << "frame " << i;
  }
}

}  // namespace
