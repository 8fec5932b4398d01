#pragma once
// A 52 by 24 trend line of a series: a smoothed curve through every value over a faint fill.
#include <string>
#include <vector>

#include "Platform/UI/Component.h"

namespace skorvel {

struct SparklineView {
  std::vector<double> data;
  platform::ui::Color color;

  platform::ui::View body(platform::ui::Context& ctx) const;

  // The series scaled into `size`: larger values higher up, a flat series along the middle.
  // Fewer than two values (or any value that is not finite) give no points.
  static std::vector<platform::ui::Point> normalizedPoints(const std::vector<double>& data, platform::ui::Size size);
  // "Trend: increasing", "Trend: decreasing", "Trend: stable" or "Trend: no data".
  static std::string accessibilityTrendLabel(const std::vector<double>& data);
};

}  // namespace skorvel
