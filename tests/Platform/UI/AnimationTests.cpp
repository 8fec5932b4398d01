// Animation curves, transactions, value-driven animations and reduce motion, on the frame clock.
#include <gtest/gtest.h>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;
using namespace std::chrono_literals;

namespace {

TEST(Curves, EndsAndMidpoints) {
  for (auto a : {Animation::linear(1), Animation::easeIn(1), Animation::easeOut(1), Animation::easeInOut(1)}) {
    EXPECT_NEAR(a.progress(0), 0, 1e-6);
    EXPECT_NEAR(a.progress(1), 1, 1e-6);
    EXPECT_TRUE(a.isFinished(1));
  }
  EXPECT_NEAR(Animation::easeInOut(1).progress(0.5), 0.5, 1e-3);
  EXPECT_LT(Animation::easeIn(1).progress(0.5), 0.5);
  EXPECT_GT(Animation::easeOut(1).progress(0.5), 0.5);
  EXPECT_NEAR(Animation::linear(2).delay(1).progress(2), 0.5, 1e-9);
}

TEST(Curves, SpringOvershootsAndSettles) {
  auto s = Animation::spring(0.5, 0.5);
  double peak = 0;
  for (double t = 0; t < 1; t += 0.01) peak = std::max(peak, s.progress(t));
  EXPECT_GT(peak, 1.0);
  EXPECT_NEAR(s.progress(s.passDuration() - 1e-3), 1, 0.01);
}

TEST(Curves, RepeatForeverAutoreverses) {
  auto a = Animation::linear(1).repeatForever(true);
  EXPECT_TRUE(std::isinf(a.totalDuration()));
  EXPECT_NEAR(a.progress(0.25), 0.25, 1e-9);
  EXPECT_NEAR(a.progress(1.25), 0.75, 1e-9);
  EXPECT_NEAR(a.progress(2.25), 0.25, 1e-9);
}

struct Fader {
  struct State {
    bool visible = true;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({Text("fading").opacity(s.visible ? 1 : 0),
                   Button("Animate", [st] { withAnimation(Animation::linear(1), [&] { st.update([](State& x) { x.visible = !x.visible; }); }); }),
                   Button("Jump", [st] { st.update([](State& x) { x.visible = !x.visible; }); })});
  }
};

TEST(Transaction, WithAnimationInterpolatesOnTheClock) {
  Harness h(Fader{}, {300, 200});
  EXPECT_DOUBLE_EQ(h.findText("fading").opacity(), 1);
  h.press("Animate");
  h.advance(500ms);
  EXPECT_NEAR(h.findText("fading").opacity(), 0.5, 0.02);
  h.advance(600ms);
  EXPECT_DOUBLE_EQ(h.findText("fading").opacity(), 0);
  EXPECT_FALSE(h.host().needsFrame());
}

TEST(Transaction, WithoutAnimationChangesAtOnce) {
  Harness h(Fader{}, {300, 200});
  h.press("Jump");
  EXPECT_DOUBLE_EQ(h.findText("fading").opacity(), 0);
}

TEST(Transaction, InterruptedAnimationStartsFromTheShownValue) {
  Harness h(Fader{}, {300, 200});
  h.press("Animate");
  h.advance(500ms);
  h.press("Animate");  // back toward 1 from about 0.5
  EXPECT_NEAR(h.findText("fading").opacity(), 0.5, 0.03);
  h.advance(500ms);
  EXPECT_NEAR(h.findText("fading").opacity(), 0.75, 0.03);
}

struct ValueAnimated {
  struct State {
    int step = 0;
    bool other = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({Text("mover").offset(s.step * 100.0, 0).opacity(s.other ? 0.5 : 1).animation(Animation::linear(1), s.step),
                   Button("Step", [st] { st.update([](State& x) { ++x.step; }); }),
                   Button("Other", [st] { st.update([](State& x) { x.other = !x.other; }); })});
  }
};

TEST(ValueAnimation, AnimatesOnlyWhenItsValueChanges) {
  Harness h(ValueAnimated{}, {600, 200});
  double x0 = h.findText("mover").frame().x;
  h.press("Step");
  h.advance(250ms);
  EXPECT_NEAR(h.findText("mover").frame().x - x0, 25, 2);
  h.advance(1s);
  EXPECT_NEAR(h.findText("mover").frame().x - x0, 100, 1e-9);
  h.press("Other");  // a change the animation does not watch: at once
  EXPECT_DOUBLE_EQ(h.findText("mover").opacity(), 0.5);
}

TEST(ValueAnimation, ReduceMotionTurnsItOff) {
  EnvironmentValues env;
  env.reduceMotion = true;
  Harness h(ValueAnimated{}, {600, 200}, env);
  double x0 = h.findText("mover").frame().x;
  h.press("Step");
  EXPECT_NEAR(h.findText("mover").frame().x - x0, 100, 1e-9);
}

TEST(NumericText, CountsThroughValuesWhileAnimating) {
  struct Counter {
    struct State {
      double v = 0;
    };
    View body(State& s, Context& ctx) const {
      auto st = ctx.state(s);
      return VStack({NumericText(s.v, [](double v) { return std::to_string(int(std::lround(v))); }),
                     Button("Go", [st] { withAnimation(Animation::linear(1), [&] { st.update([](State& x) { x.v = 100; }); }); })});
    }
  };
  Harness h(Counter{}, {300, 200});
  h.press("Go");
  h.advance(500ms);
  h.render(1);
  EXPECT_TRUE(h.findText("50").exists() || h.findText("49").exists() || h.findText("51").exists());
  h.advance(600ms);
  h.render(1);
  EXPECT_TRUE(h.findText("100").exists());
}

}  // namespace

namespace {

struct Tabs {
  struct State {
    int selected = 0;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    Views tabs;
    for (int i = 0; i < 3; ++i) {
      tabs.push_back(VStack(0, {Button("Tab " + std::to_string(i), [st, i] {
                                  withAnimation(Animation::linear(1), [&] { st.update([i](State& x) { x.selected = i; }); });
                                }).buttonStyle(PlainButtonStyle{}),
                                If(s.selected == i, Rectangle().frame(60, 2).accessibilityLabel("indicator").matchedGeometryEffect("underline", 1),
                                   Color_(Color::clear()).frame(60, 2))})
                         .frame(100, 40));
    }
    return HStack(0, std::move(tabs));
  }
};

TEST(MatchedGeometry, IndicatorMovesFromTheOldPlace) {
  Harness h(Tabs{}, {300, 40});
  double x0 = h.findLabel("indicator").frame().x;
  h.press("Tab 2");
  h.advance(500ms);
  EXPECT_NEAR(h.findLabel("indicator").frame().x, x0 + 100, 3);  // halfway from tab 0 to tab 2
  h.advance(600ms);
  EXPECT_NEAR(h.findLabel("indicator").frame().x, x0 + 200, 1e-6);
}

}  // namespace

namespace {

struct Toast {
  struct State {
    bool shown = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({If(s.shown, Text("toast").transition(Transition::opacity())),
                   Button("Toggle", [st] { withAnimation(Animation::linear(1), [&] { st.update([](State& x) { x.shown = !x.shown; }); }); })});
  }
};

TEST(Transition, InsertionFadesInAndRemovalPlaysBeforeTheViewGoes) {
  Harness h(Toast{}, {300, 200});
  h.press("Toggle");
  h.advance(500ms);
  ASSERT_TRUE(h.findText("toast").exists());
  EXPECT_TRUE(h.host().needsFrame());
  h.advance(600ms);
  EXPECT_FALSE(h.host().needsFrame());
  h.press("Toggle");
  EXPECT_FALSE(h.findText("toast").exists());  // gone from the tree at once
  Element* root = h.host().rootElement();
  size_t leaving = 0;
  root->visit([&](Element& e) { leaving += e.leaving.size(); });
  EXPECT_EQ(leaving, 1u);  // but still painted while it fades
  EXPECT_TRUE(h.host().needsFrame());
  h.advance(1100ms);
  h.render(1);
  leaving = 0;
  root->visit([&](Element& e) { leaving += e.leaving.size(); });
  EXPECT_EQ(leaving, 0u);
}

struct MovingToast {
  Transition transition;
  struct State {
    bool shown = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({Button("Toggle", [st] { withAnimation(Animation::linear(0.2), [&] { st.update([](State& x) { x.shown = !x.shown; }); }); }),
                   If(s.shown, Text("toast").frame(100, 40).transition(transition))});
  }
};

// The offset of a view moving in is given where it is placed: on a window where nothing else
// moves, the frames of the animation still lay it out again and it ends where it belongs.
TEST(Transition, AViewMovingInOnAStillWindowEndsInItsPlace) {
  const Transition moving[] = {Transition::move(Edge::top), Transition::slide(), Transition::offset(0, -30),
                               Transition::opacity().combined(Transition::move(Edge::leading)),
                               Transition::asymmetric(Transition::move(Edge::bottom), Transition::opacity())};
  for (const auto& t : moving) {
    SCOPED_TRACE(static_cast<int>(t.kind));
    Harness still(MovingToast{Transition::identity()}, {300, 200});
    still.press("Toggle");
    const Rect home = still.findText("toast").frame();
    Harness h(MovingToast{t}, {300, 200});
    ASSERT_FALSE(h.host().needsFrame());
    h.press("Toggle");
    h.advance(300ms);
    const Rect placed = h.findText("toast").frame();
    EXPECT_DOUBLE_EQ(placed.x, home.x);
    EXPECT_DOUBLE_EQ(placed.y, home.y);
    EXPECT_FALSE(h.host().needsFrame());
  }
}

}  // namespace

namespace {

// Which elements animate follows the notes as they come, run on and end, from frame to frame.
// A ring that starts pulsing as it appears, inside a page that refreshes its own state (without
// animation) as it appears too: the ring's change keeps its animation.
struct PulsingRing {
  struct State {
    bool pulse = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return Circle().fill(Color::white()).frame(14, 14).accessibilityLabel("ring").opacity(s.pulse ? 0 : 0.7).onAppear([st] {
      withAnimation(Animation::easeOut(1.6).repeatForever(false), [&] { st.update([](State& v) { v.pulse = true; }); });
    });
  }
};

struct RefreshingPage {
  struct State {
    int refreshed = 0;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({Text("refreshed " + std::to_string(s.refreshed)), View(PulsingRing{})}).onAppear([st] {
      st.update([](State& v) { ++v.refreshed; });
    });
  }
};

TEST(Transaction, AChildsAnimatedChangeKeepsItsAnimationWhenItsParentRendersInTheSameFrame) {
  test::ensureApplication();
  Harness h(View(RefreshingPage{}), {200, 200});
  h.advance(16ms);
  ASSERT_TRUE(h.findText("refreshed 1").exists());
  std::vector<double> seen;
  for (int i = 0; i < 6; ++i) {
    h.advance(200ms);
    seen.push_back(h.findLabel("ring").opacity());
  }
  // Fading from 0.7 towards nothing, again and again: never stuck at either end.
  int moving = 0;
  for (double o : seen) moving += o > 0.01 && o < 0.69;
  EXPECT_GE(moving, 5) << seen[0] << " " << seen[1] << " " << seen[2];
  EXPECT_TRUE(h.host().needsFrame());
}

TEST(AnimatedElements, AncestorsFollowNotesAsTheyComeAndGo) {
  Harness h(VStack({Text("A"), Text("B")}), {200, 100});
  Element* a = h.findText("A").element();
  Element* b = h.findText("B").element();
  ASSERT_TRUE(a && b && a->parent);
  const Element* stack = a->parent;
  while (stack && std::find_if(stack->children.begin(), stack->children.end(), [&](const auto& c) {
           for (const Element* e = b; e; e = e->parent)
             if (e == c.get()) return true;
           return false;
         }) == stack->children.end())
    stack = stack->parent;
  ASSERT_NE(stack, nullptr);  // the stack that holds both
  const double t = h.host().now();

  animationStarted(*a, t + 1, AnimationReach::paint);
  EXPECT_TRUE(animatesWithin(*a, t));
  EXPECT_TRUE(animatesWithin(*stack, t));
  EXPECT_FALSE(animatesWithin(*b, t));
  // Running on extends the note: later frames still see it.
  animationStarted(*a, t + 2, AnimationReach::paint);
  EXPECT_TRUE(animatesWithin(*a, t + 1.5));
  EXPECT_FALSE(layoutAnimatesWithin(*stack, t + 1.5));
  // Ended, it animates no more.
  EXPECT_FALSE(animatesWithin(*a, t + 2.5));
  EXPECT_FALSE(animatesWithin(*stack, t + 2.5));
  // A new note on the other element, one that moves layout.
  animationStarted(*b, t + 4, AnimationReach::layout);
  EXPECT_TRUE(animatesWithin(*b, t + 3));
  EXPECT_TRUE(animatesWithin(*stack, t + 3));
  EXPECT_FALSE(animatesWithin(*a, t + 3));
  EXPECT_TRUE(layoutAnimatesWithin(*stack, t + 3));
  EXPECT_FALSE(layoutAnimatesWithin(*a, t + 3));
}


struct Busy {
  struct State {
    bool busy = true;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return VStack({If(s.busy, ProgressView()), Button("Done", [st] { st.update([](State& x) { x.busy = false; }); })});
  }
};

// An endless animation holds frames while its view is on show and none once the view has gone.
TEST(AnimatedElements, EndlessAnimationStopsHoldingFramesWhenItsViewGoes) {
  Harness h(Busy{}, {200, 100});
  h.advance(500ms);
  EXPECT_TRUE(h.host().needsFrame());
  h.press("Done");
  h.advance(16ms);
  h.advance(16ms);
  EXPECT_FALSE(h.host().needsFrame());
}

// A dot whose opacity swings for ever, or once, from when it appears.
struct Breathing {
  bool endless = true;
  struct State {
    bool out = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    const Animation swing = endless ? Animation::easeInOut(1.2).repeatForever(true) : Animation::easeInOut(1.2);
    return Circle().fill(Color::rgb(0.2, 0.7, 0.4)).frame(8, 8).accessibilityLabel("dot").opacity(s.out ? 0.2 : 1).onAppear([st, swing] {
      withAnimation(swing, [&] { st.update([](State& v) { v.out = true; }); });
    });
  }
};

// A pulse that runs for as long as it shows paints at its own, lower rate (15 times a second), in
// steps too small to tell from the display's rate, and shows each step's value all through the
// step; an animation that ends runs at the display's rate.
TEST(AnimatedElements, AnEndlessAnimationPaintsAtItsOwnLowerRate) {
  Harness endless(Breathing{}, {200, 100});
  endless.advance(100ms);
  const double first = endless.findLabel("dot").opacity();
  EXPECT_NEAR(endless.runAsWindow(1).painted, 1 / kEndlessAnimationFrameInterval, 1);
  EXPECT_LT(endless.findLabel("dot").opacity(), first - 0.2);  // it still swings
  EXPECT_TRUE(endless.host().needsFrame());
  Harness once(Breathing{.endless = false}, {200, 100});
  once.advance(16ms);
  EXPECT_GE(once.runAsWindow(1).painted, 58);
}

}  // namespace
