/*
 * A canvas here describes its accessibility children through three callbacks: how many there are,
 * what the one at an index looks like, and what to do when it is activated. The tests and the
 * callbacks share one Bars object, so its counter and its activation list show exactly what each
 * harness query caused. One test checks that elements are made on request, the other that a search
 * by label finds them.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"

namespace {

namespace ui = platform::ui;

struct Bars {
  std::size_t count = 100'000;
  mutable std::size_t built = 0;
  std::vector<std::size_t> activated;
};

ui::View barsCanvas(std::shared_ptr<Bars> bars) {
  auto children = std::make_shared<ui::LazyAccessibilityChildren>();
  children->count = [bars] { return bars->count; };
  children->element = [bars](std::size_t i) {
    ++bars->built;
    // The rectangle is in the canvas's own coordinates and wraps every 100 bars: bar 99999 has x =
    // 99 * 4 = 396 and ends at 400, the canvas's width.
    return ui::AccessibilityElementInfo{"bar " + std::to_string(i), ui::Rect(double(i % 100) * 4, 2, 4, 10),
                                        ui::AccessibilityRole::button, {"button"}};
  };
  children->activate = [bars](std::size_t i) { bars->activated.push_back(i); };
  return ui::Canvas([](ui::GraphicsContext&, ui::Size) {})
      .frame(400, 30)
      .accessibilityLabel("Bars")
      .accessibilityChildren(children)
      .padding(ui::EdgeInsets{20, 30, 0, 0});
}

TEST(LazyAccessibilityChildren, MadeOnlyWhenQueried) {
  auto bars = std::make_shared<Bars>();
  ui::test::Harness h(ui::VStack({barsCanvas(bars), ui::Spacer()}), {600, 200});
  ui::test::Found canvas = h.findLabel("Bars");
  ASSERT_TRUE(canvas.exists());
  EXPECT_EQ(bars->built, 0u);  // laying out and painting build nothing
  h.render(1);
  EXPECT_EQ(bars->built, 0u);
  EXPECT_EQ(canvas.accessibilityChildCount(), 100'000u);
  EXPECT_EQ(bars->built, 0u);

  auto child = canvas.accessibilityChild(99'999);
  ASSERT_TRUE(child.has_value());
  EXPECT_EQ(bars->built, 1u);
  EXPECT_EQ(child->label, "bar 99999");
  // The frame comes back in root coordinates, offset by where the canvas sits.
  const ui::Rect c = canvas.frame();
  // Both offsets must be non-zero, or a frame left in canvas coordinates would pass the comparison
  // below.
  EXPECT_GT(c.x, 0);
  EXPECT_DOUBLE_EQ(c.y, 20);
  EXPECT_EQ(child->frame, ui::Rect(c.x + 99 * 4, c.y + 2, 4, 10));
  EXPECT_EQ(child->role, ui::AccessibilityRole::button);
  EXPECT_FALSE(canvas.accessibilityChild(100'000).has_value());

  EXPECT_TRUE(canvas.activateAccessibilityChild(7));
  EXPECT_FALSE(canvas.activateAccessibilityChild(100'000));
  // The refused index, equal to the count, never reached the callback.
  EXPECT_EQ(bars->activated, std::vector<std::size_t>{7});
}

TEST(LazyAccessibilityChildren, FoundByLabelAndAbsentElsewhere) {
  auto bars = std::make_shared<Bars>();
  bars->count = 50;
  ui::test::Harness h(ui::VStack({ui::Text("plain"), barsCanvas(bars)}), {600, 200});
  auto hit = h.findAccessibilityChild("bar 42");
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->second, 42u);
  // The search returns the owning element with the child's index, which together are enough to
  // activate it.
  EXPECT_TRUE(hit->first.activateAccessibilityChild(hit->second));
  EXPECT_EQ(bars->activated, std::vector<std::size_t>{42});
  // With a count of 50 the last label is "bar 49".
  EXPECT_FALSE(h.findAccessibilityChild("bar 50").has_value());
  EXPECT_EQ(h.findText("plain").accessibilityChildCount(), 0u);
  EXPECT_FALSE(h.findText("plain").activateAccessibilityChild(0));
}

}  // namespace
