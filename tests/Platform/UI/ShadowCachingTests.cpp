// A shadow keeps its blurred picture while what it is made of stays the same, however often the
// view around it is described again, and makes a new one as soon as any of it changes.
#include <gtest/gtest.h>

#include <string>

#include "Platform/UI/Blur.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TimelineView.h"
#include "Platform/UI/UI.h"

using namespace platform::ui;
using platform::ui::test::Harness;

namespace {

enum class Content { card, widerCard, dot, cardWithBadge, cardWithA, cardWithB };

struct Look {
  Color color = Color::black().opacity(0.5);
  double radius = 6;
  double x = 0, y = 2;
  Content content = Content::card;
};

View contentOf(Content c) {
  switch (c) {
    case Content::card: return RoundedRectangle(4).fill(Color::white()).frame(40, 20);
    case Content::widerCard: return RoundedRectangle(4).fill(Color::white()).frame(50, 20);
    case Content::dot: return Circle().fill(Color::white()).frame(20, 20);
    case Content::cardWithBadge:
      return RoundedRectangle(4).fill(Color::white()).frame(40, 20).overlay(Circle().fill(Color::white()).frame(10, 10).offset(24, 0));
    case Content::cardWithA: return RoundedRectangle(4).fill(Color::white()).frame(40, 20).overlay(Text("a"));
    case Content::cardWithB: return RoundedRectangle(4).fill(Color::white()).frame(40, 20).overlay(Text("b"));
  }
  return EmptyView();
}

View shadowed(const Look& l) { return contentOf(l.content).shadow(l.color, l.radius, l.x, l.y).padding(30); }

TEST(Shadow, IsKeptWhileItsInputsStayTheSameAndRemadeWhenOneChanges) {
  struct Case {
    const char* what;
    Look first, then;
    bool remade;
  };
  const Look base;
  auto with = [&](auto change) {
    Look l = base;
    change(l);
    return l;
  };
  const Case cases[] = {
      {"the same shadow described again", base, base, false},
      {"only moved by its offset", base, with([](Look& l) { l.x = 3, l.y = 5; }), false},
      {"another colour", base, with([](Look& l) { l.color = Color::rgb(0.2, 0.3, 0.9).opacity(0.5); }), true},
      {"another radius", base, with([](Look& l) { l.radius = 9; }), true},
      {"another size", base, with([](Look& l) { l.content = Content::widerCard; }), true},
      {"another shape", base, with([](Look& l) { l.content = Content::dot; }), true},
      {"a part added beyond the outline", base, with([](Look& l) { l.content = Content::cardWithBadge; }), true},
      {"a change inside an opaque fill leaves the outline", with([](Look& l) { l.content = Content::cardWithA; }),
       with([](Look& l) { l.content = Content::cardWithB; }), false},
  };
  for (const auto& c : cases) {
    for (double scale : {1.0, 2.0}) {
      // The look switches at the timeline's second tick; the label shows that it was rebuilt.
      Harness h(TimelineView(TimelineSchedule::periodic(1),
                             [&c](double t) {
                               return VStack(HAlign::center, 0,
                                             {shadowed(t < 0.5 ? c.first : c.then), Text(t < 0.5 ? "before" : "after")});
                             }),
                {200, 140});
      h.render(scale);
      const std::uint64_t before = shadowImagesMade();
      h.advanceSeconds(1.2);
      const QImage got = h.render(scale);
      ASSERT_TRUE(h.findText("after").exists()) << c.what;
      EXPECT_EQ(shadowImagesMade() - before, c.remade ? 1u : 0u) << c.what << " at " << scale;
      // Kept or made again, the pixels are those of the new look painted afresh.
      Harness fresh(VStack(HAlign::center, 0, {shadowed(c.then), Text("after")}), {200, 140});
      const QImage want = fresh.render(scale);
      EXPECT_EQ(got, want) << c.what << " at " << scale;
    }
  }
}

TEST(Shadow, AClearColourDrawsNoShadowAndKeepsTheLastOne) {
  // A hover that turns the shadow off and on again: the picture of the shown colour is kept.
  Look shown;
  Look off = shown;
  off.color = Color::clear();
  bool hovering = true;
  Harness h(TimelineView(TimelineSchedule::periodic(1),
                         [&](double t) {
                           const bool on = static_cast<long long>(t + 0.5) % 2 == 0;
                           hovering = on;
                           return shadowed(on ? shown : off);
                         }),
            {200, 140});
  h.render(2);
  const std::uint64_t before = shadowImagesMade();
  h.advanceSeconds(1.2);
  ASSERT_FALSE(hovering);
  Harness bare(contentOf(shown.content).padding(30), {200, 140});
  EXPECT_EQ(h.render(2), bare.render(2));
  h.advanceSeconds(1.0);
  ASSERT_TRUE(hovering);
  h.render(2);
  EXPECT_EQ(shadowImagesMade(), before);
}

}  // namespace
