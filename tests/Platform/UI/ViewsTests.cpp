// Tables with resizable columns, timeline views, canvases and popovers.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "Platform/UI/AnimatedElements.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Table.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TimelineView.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;
using namespace std::chrono_literals;

namespace {

struct Listing {
  struct State {
    std::optional<size_t> selected;
  };
  View body(State& s, Context& ctx) const {
    std::vector<TableColumn> cols{{"Name", 120, 40, [](size_t r) { return Text("name " + std::to_string(r)); }},
                                  {"Value", 80, 40, [](size_t r) { return Text(std::to_string(r * 10)); }}};
    return VStack(0, {Table(cols, 200, ctx.binding(s, &State::selected)),
                      Text(s.selected ? "selected " + std::to_string(*s.selected) : "none")});
  }
};

TEST(Table, SelectsRowsAndResizesColumns) {
  Harness h(Listing{}, {400, 300});
  EXPECT_TRUE(h.findText("none").exists());
  h.click(h.findText("name 3").frame().center());
  EXPECT_TRUE(h.findText("selected 3").exists());
  double x0 = h.findText("30").frame().x;
  Rect handle = h.findLabel("Resize Name").frame();
  h.drag(handle.center(), {handle.midX() + 40, handle.midY()});
  EXPECT_NEAR(h.findText("30").frame().x - x0, 40, 1e-6);
  // Columns keep their minimum width.
  handle = h.findLabel("Resize Name").frame();
  h.drag(handle.center(), {handle.midX() - 1000, handle.midY()});
  EXPECT_NEAR(h.findLabel("Resize Name").frame().x, 40, 1e-6);
}

TEST(TimelineView, PeriodicRebuildsOnEachInterval) {
  int builds = 0;
  Harness h(TimelineView(TimelineSchedule::periodic(1), [&](double t) {
              ++builds;
              return Text("t=" + std::to_string(int(t)));
            }),
            {200, 100});
  EXPECT_TRUE(h.findText("t=0").exists());
  h.advance(500ms);
  EXPECT_TRUE(h.findText("t=0").exists());
  h.advance(700ms);
  EXPECT_TRUE(h.findText("t=1").exists());
  h.advance(2s);
  EXPECT_TRUE(h.findText("t=3").exists());
  EXPECT_LE(builds, 6);
}

// A layout that counts how often it places its subviews.
struct CountingLayout : Layout {
  int* passes;
  explicit CountingLayout(int* p) : passes(p) {}
  Size sizeThatFits(ProposedSize proposal, const std::vector<LayoutSubview>&) const override {
    return proposal.replacingUnspecified();
  }
  void placeSubviews(const Rect& bounds, ProposedSize, const std::vector<LayoutSubview>& subviews) const override {
    ++*passes;
    for (const auto& v : subviews) v.place(bounds.origin(), UnitPoint::topLeading(), bounds.size());
  }
};

// Fades in over a second once shown.
struct FadingIn {
  struct State {
    bool shown = false;
  };
  View body(State& s, Context& ctx) const {
    auto st = ctx.state(s);
    return Text("fading").opacity(s.shown ? 1 : 0).onAppear([st] {
      withAnimation(Animation::easeInOut(1), [&] { st.update([](State& v) { v.shown = true; }); });
    });
  }
};

TEST(TimelineView, FramesBetweenEntriesLayNothingOut) {
  // A clock's age that changes once a second in the window: the frames in between place nothing.
  int passes = 0;
  Harness h(CustomLayout(std::make_shared<CountingLayout>(&passes),
                         {TimelineView(TimelineSchedule::periodic(1), [](double t) { return Text("t=" + std::to_string(int(t))); })}),
            {200, 100});
  const int before = passes;
  for (int i = 0; i < 62; ++i) h.advance(16ms);  // just past one second
  EXPECT_TRUE(h.findText("t=0").exists() || h.findText("t=1").exists());
  EXPECT_LE(passes - before, 3);
  for (int i = 0; i < 64; ++i) h.advance(16ms);
  EXPECT_TRUE(h.findText("t=2").exists());  // the entries still come
  EXPECT_TRUE(h.host().needsFrame());
}

// A glow that pulses 30 times a second beside a large page: each entry lays out the timeline's own
// content, in its frame, and not the page around it.
TEST(TimelineView, AnEntryPlacesOnlyTheTimelinesContent) {
  int pagePasses = 0, contentPasses = 0;
  std::vector<double> entries;
  Harness h(CustomLayout(std::make_shared<CountingLayout>(&pagePasses),
                         {VStack({Text("page"), TimelineView(TimelineSchedule::periodic(1.0 / 30), [&](double t) {
                                    if (entries.empty() || entries.back() != t) entries.push_back(t);
                                    return CustomLayout(std::make_shared<CountingLayout>(&contentPasses),
                                                        {Text("glow " + std::to_string(int(t * 30)))});
                                  })})}),
            {200, 100});
  const int pageBefore = pagePasses, contentBefore = contentPasses;
  const std::size_t entriesBefore = entries.size();
  const Rect frame = h.findText("page").frame();
  h.runAsWindow(1);
  EXPECT_NEAR(double(entries.size() - entriesBefore), 30, 2);
  EXPECT_GE(contentPasses - contentBefore, 28);
  EXPECT_EQ(pagePasses, pageBefore);
  EXPECT_EQ(h.findText("page").frame(), frame);
  EXPECT_TRUE(h.findText("glow " + std::to_string(int(entries.back() * 30))).exists());
}

// Placed again on its own, a timeline in a scroll view lays its lazy rows out for the viewport
// it sits in, as the whole tree's layout does.
TEST(TimelineView, AnEntryInAScrollViewKeepsItsViewport) {
  ScrollProxy proxy;
  auto rows = [](double) {
    return LazyVStack(HAlign::leading, 0, 20, 1000, [](size_t i) { return uint64_t(i); },
                      [](size_t i) { return Text("row " + std::to_string(i)).frame(std::nullopt, 20); });
  };
  Harness h(ScrollView(TimelineView(TimelineSchedule::periodic(0.1), rows), ScrollAxes::vertical, true, proxy).frame(200, 100),
            {200, 100});
  proxy.scrollToOffset({0, 10000});
  h.settle();
  ASSERT_TRUE(h.findText("row 500").exists());
  h.runAsWindow(0.35);
  EXPECT_TRUE(h.findText("row 500").exists());
  EXPECT_TRUE(h.findText("row 503").exists());
  EXPECT_FALSE(h.findText("row 0").exists());
}

// A clock's text that grows at an entry ("9s" to "10s", "59s" to "1m 0s", "No end" to "No end
// recorded") is given the room it needs: the parents that sized it for the old text size it again,
// in a row beside a label, in a pill, and in a lazy row of a scroll view. The text is drawn whole
// and the label after it moves on.
TEST(TimelineView, AnEntryThatGrowsIsGivenTheRoomItNeeds) {
  struct Growth {
    const char* before;
    const char* after;
  };
  const Growth growths[] = {{"9s\u2026", "10s\u2026"}, {"59s\u2026", "1m 0s\u2026"}, {"No end", "No end recorded"}};
  struct Place {
    const char* name;
    std::function<View(View clock)> around;
  };
  int pagePasses = 0;
  const Place places[] = {
      {"row", [](View clock) { return HStack(VAlign::center, 4, {clock, Text("after"), Spacer()}); }},
      {"pill",
       [](View clock) {
         return HStack(VAlign::center, 4, {clock.padding(6, 2).background(Color::gray()), Text("after"), Spacer()});
       }},
      {"lazy row",
       [](View clock) {
         return ScrollView(LazyVStack(HAlign::leading, 0, 20, 50, [](size_t i) { return uint64_t(i); },
                                      [clock](size_t i) {
                                        if (i != 3) return Text("row " + std::to_string(i)).frame(std::nullopt, 20);
                                        return HStack(VAlign::center, 4, {clock, Text("after"), Spacer()}).frame(std::nullopt, 20);
                                      }),
                           ScrollAxes::vertical)
             .frame(300, 100);
       }},
      // The page around a row of fixed size is not laid out again: only the row is.
      {"row of fixed size",
       [&pagePasses](View clock) {
         return CustomLayout(std::make_shared<CountingLayout>(&pagePasses),
                             {HStack(VAlign::center, 4, {clock, Text("after"), Spacer()}).frame(300, 30)});
       }},
  };
  for (const Growth& g : growths) {
    for (const Place& place : places) {
      const std::string before = g.before, after = g.after;
      Harness h(place.around(TimelineView(TimelineSchedule::periodic(1),
                                          [before, after](double t) { return Text(t < 1 ? before : after).lineLimit(1); })),
                {300, 100});
      ASSERT_TRUE(h.findText(before).exists()) << place.name;
      const int pageBefore = pagePasses;
      for (int i = 0; i < 8; ++i) h.advance(150ms);
      EXPECT_EQ(pagePasses, pageBefore) << place.name << " " << after;
      const auto shown = h.findText(after);
      ASSERT_TRUE(shown.exists()) << place.name << " " << after;
      EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << place.name << " " << after;
      EXPECT_GE(h.findText("after").frame().x, shown.frame().maxX()) << place.name << " " << after;
    }
  }
}

// The host may sleep between a timeline's entries, but not while something changes every frame.
TEST(TimelineView, TheNextFrameIsDueAtTheNextEntry) {
  Harness periodic(TimelineView(TimelineSchedule::periodic(1), [](double t) { return Text("t=" + std::to_string(int(t))); }),
                   {200, 100});
  periodic.advance(100ms);
  ASSERT_TRUE(periodic.host().needsFrame());
  EXPECT_NEAR(periodic.host().nextFrameTime(), 1.0, 1e-6);
  periodic.advance(1s);
  EXPECT_TRUE(periodic.findText("t=1").exists());
  EXPECT_NEAR(periodic.host().nextFrameTime(), 2.0, 1e-6);

  Harness spaced(TimelineView(TimelineSchedule::animation(0.25), [](double) { return Text("entry"); }), {200, 100});
  spaced.advance(50ms);
  EXPECT_GT(spaced.host().nextFrameTime(), spaced.host().now() + 0.1);

  // A fade beside the timeline paints anew on every frame: the next frame is the next tick.
  Harness busy(HStack({TimelineView(TimelineSchedule::periodic(1), [](double) { return Text("age"); }), FadingIn{}}), {200, 100});
  busy.advance(100ms);
  EXPECT_DOUBLE_EQ(busy.host().nextFrameTime(), busy.host().now());
  // A spinner beside it goes round for ever: it paints again at its own, lower rate, on the
  // steps of that rate (where a timeline of that interval shows its entries).
  Harness spinning(HStack({TimelineView(TimelineSchedule::periodic(1), [](double) { return Text("age"); }), ProgressView()}),
                   {200, 100});
  spinning.advance(100ms);
  const double step = kEndlessAnimationFrameInterval;
  EXPECT_NEAR(spinning.host().nextFrameTime(), (std::floor(spinning.host().now() / step + 1e-6) + 1) * step, 1e-6);
  EXPECT_GT(spinning.host().nextFrameTime(), spinning.host().now());
  Harness everyFrame(TimelineView(TimelineSchedule::animation(), [](double) { return Text("entry"); }), {200, 100});
  everyFrame.advance(100ms);
  EXPECT_DOUBLE_EQ(everyFrame.host().nextFrameTime(), everyFrame.host().now());
}

// Under a 60 Hz clock, summed from its frame steps, every frame a 1/20 s timeline asks for shows
// its next entry: none is spent finding the entry not quite due.
TEST(TimelineView, EachFrameAPeriodicTimelineAsksForShowsAnEntry) {
  std::vector<double> entries;
  Harness h(TimelineView(TimelineSchedule::periodic(1.0 / 20), [&](double t) {
              if (entries.empty() || entries.back() != t) entries.push_back(t);
              return Text("entry");
            }),
            {200, 100});
  const std::size_t before = entries.size();
  const int frames = h.runAsWindow(1).frames;
  EXPECT_NEAR(frames, 20, 1);
  EXPECT_EQ(entries.size() - before, std::size_t(frames));
}

TEST(TimelineView, AnimationWithAMinimumIntervalWaitsBetweenEntries) {
  std::vector<double> entries;
  Harness h(TimelineView(TimelineSchedule::animation(0.05), [&](double t) {
              if (entries.empty() || entries.back() != t) entries.push_back(t);
              return Text("entry");
            }),
            {200, 100});
  for (int i = 0; i < 20; ++i) h.advance(10ms);  // 0.2 s of frames every 10 ms
  ASSERT_GE(entries.size(), 3u);
  EXPECT_LE(entries.size(), 5u);
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_GE(entries[i] - entries[i - 1], 0.05 - 1e-9);

  std::vector<double> everyFrame;
  Harness each(TimelineView(TimelineSchedule::animation(), [&](double t) {
                 if (everyFrame.empty() || everyFrame.back() != t) everyFrame.push_back(t);
                 return Text("entry");
               }),
               {200, 100});
  for (int i = 0; i < 20; ++i) each.advance(10ms);
  EXPECT_GE(everyFrame.size(), 15u);
}

TEST(Canvas, DrawsOnlyWhatShows) {
  Rect seen;
  Harness h(Canvas([&](GraphicsContext& g, Size s) {
              seen = g.visibleRect();
              QPainterPath p;
              p.moveTo(0, 0);
              p.cubicTo(s.width / 3, s.height, 2 * s.width / 3, 0, s.width, s.height);
              g.stroke(p, Color::black(), 2);
              g.draw("label", {s.width / 2, s.height / 2}, Font::system(12));
              EXPECT_GT(g.measure("label", Font::system(12)).width, 10);
            }).frame(400, 400),
            {400, 200});
  h.render(1);
  EXPECT_DOUBLE_EQ(seen.width, 400);
  EXPECT_LE(seen.maxY(), 400);
}

TEST(Popover, ShowsItsContentWhilePresented) {
  struct Pop {
    struct State {
      bool shown = false;
    };
    View body(State& s, Context& ctx) const {
      auto st = ctx.state(s);
      return Button("Info", [st] { st.update([](State& x) { x.shown = !x.shown; }); })
          .popover(s.shown, [st] { st.update([](State& x) { x.shown = false; }); }, Text("Details").padding(10));
    }
  };
  Harness h(Pop{}, {300, 200});
  EXPECT_FALSE(h.findText("Details").exists());
  h.press("Info");
  EXPECT_TRUE(h.findText("Details").exists());
  EXPECT_GT(h.findText("Details").frame().y, h.findText("Info").frame().maxY());
}

}  // namespace
