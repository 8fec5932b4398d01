#pragma once
// The open, unsmoothed trend line of a hero tile over normalised points (0 at the bottom edge,
// 1 at the top); fewer than two points draw nothing.
#include <vector>

#include "Platform/UI/Shape.h"

namespace skorvel {

struct FleetSparkline {
  std::vector<double> points;

  QPainterPath path(const platform::ui::Rect& in) const;
  platform::ui::Shape shape() const;
  // Stroked with round caps and joins.
  platform::ui::View stroke(platform::ui::Color color, double lineWidth) const;
};

}  // namespace skorvel
