#pragma once
// The arithmetic of charts: nice axis values, automatic domains, the linear scale between data
// and plot, and the one monotone-cubic interpolation every curve shares.
#include <optional>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace platform::ui::charts {

// Of 1, 2, 2.5 and 5 times a power of ten, the step nearest to range / desiredCount.
double niceStep(double range, int desiredCount);
// The multiples of niceStep inside [lower, upper] (ends included within rounding), ascending.
std::vector<double> niceValues(double lower, double upper, int desiredCount);

struct ChartDomain {
  double lower = 0, upper = 1;
  friend bool operator==(const ChartDomain&, const ChartDomain&) = default;
};

// The values' range widened to whole nice steps (desiredCount of them, about), from zero when
// `includesZero`; one value, or none, gets a unit around it.
ChartDomain automaticDomain(const std::vector<double>& values, bool includesZero, int desiredCount = 5);

// Maps a domain onto a span of points (y grows downward: give range {bottom, top}).
struct LinearScale {
  ChartDomain domain;
  double rangeStart = 0, rangeEnd = 1;
  double position(double value) const;
  // The value at a position, also beyond either end.
  double value(double position) const;
};

// Points through `points` (sorted by x) on the monotone cubic through them, `steps` per interval:
// it never overshoots, so a curve point stays within the y range of its interval's two points and
// a flat run stays flat. Fewer than three points give the points themselves.
std::vector<Point> monotoneCubic(const std::vector<Point>& points, int steps = 12);

}  // namespace platform::ui::charts
