// The widths of the lifeline's phase segments: shares of the trace, labels kept whole where the
// ribbon has room.
#include <gtest/gtest.h>

#include <vector>

#include "Skorvel/Models/MissionControl/SessionDetail/PhaseRibbonLayout.h"

namespace skorvel {
namespace {

TEST(PhaseRibbonLayout, SegmentsKeepTheirLabelsWhereTheRibbonHasRoom) {
  struct Case {
    const char* what;
    std::vector<double> fractions, labels;
    double width;
    std::vector<double> widths;
  };
  const Case cases[] = {
      {"shares wide enough", {0.5, 0.5}, {50, 50}, 400, {199, 199}},
      // The short phases take their labels' room from the long one; the row fills the ribbon.
      {"short phases", {0.04, 0.04, 0.92, 0.04}, {80, 60, 90, 80}, 1000, {80, 60, 777, 80}},
      {"a label wider than its share where others have room", {0.3, 0.7}, {400, 100}, 1000, {400, 599}},
      // No room for every label: the shares as they are, floors included.
      {"no room", {0.04, 0.04, 0.92, 0.04}, {80, 60, 90, 80}, 200, {28, 28, 183, 28}},
      {"no phases", {}, {}, 500, {}},
  };
  for (const auto& c : cases) {
    const auto widths = phaseSegmentWidths(c.fractions, c.labels, c.width);
    ASSERT_EQ(widths.size(), c.widths.size()) << c.what;
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-9) << c.what << " #" << i;
  }
}

}  // namespace
}  // namespace skorvel
