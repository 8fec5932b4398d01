// Children share a row by weight, whatever their ideal sizes.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/WeightedStack.h"

namespace platform::ui {
namespace {

TEST(WeightedShares, SplitWhatTheGapsLeaveByWeight) {
  struct Case {
    double width, spacing;
    std::vector<double> weights, shares;
  };
  for (const Case& c : {Case{404, 2, {3, 1, 1}, {240, 80, 80}}, Case{100, 0, {1, 1}, {50, 50}},
                        Case{10, 8, {1, 1, 1}, {0, 0, 0}}, Case{90, 0, {2, 0, 1}, {60, 0, 30}},
                        Case{50, 4, {}, {}}, Case{50, 0, {0, 0}, {0, 0}}}) {
    EXPECT_EQ(weightedShares(c.width, c.spacing, c.weights), c.shares) << c.width;
  }
}

TEST(WeightedHStack, FramesEachChildToItsShare) {
  test::ensureApplication();
  // A long text and a short one: their ideal widths do not count.
  test::Harness h(WeightedHStack(2, {{3, Text("wide")},
                                     {1, Text("a rather long label that would want more")},
                                     {1, Color_(Color::black())}}),
                  {404, 100});
  auto wide = h.findText("wide");
  auto longer = h.findText("a rather long label that would want more");
  ASSERT_TRUE(wide.exists());
  ASSERT_TRUE(longer.exists());
  EXPECT_NEAR(wide.frame().x, 0, 0.5);
  EXPECT_NEAR(longer.frame().x, 242, 0.5);
  EXPECT_LE(longer.frame().width, 80.5);
}

}  // namespace
}  // namespace platform::ui
