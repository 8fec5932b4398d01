/*
 * Does the number work behind charts: choosing round steps, widening a range to them, mapping
 * values to positions and back, and curving a line. niceValues and automaticDomain both take their
 * step from niceStep, so they should be given the same desired count if marks are to fall on a
 * domain's ends. The functions keep no state, and degenerate input such as an empty range gets a
 * fixed answer instead of a division by zero.
 */
#include "Platform/UI/Charts/ChartScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui::charts {

double niceStep(double range, int desiredCount) {
  // Written as a negated comparison so that NaN is caught as well.
  if (!(range > 0) || !std::isfinite(range) || desiredCount < 1) return 1;
  const double raw = range / desiredCount;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double best = power, bestDistance = std::numeric_limits<double>::infinity();
  for (double scale : {0.5, 1.0, 2.0, 2.5, 5.0, 10.0}) {
    const double step = scale * power;
    const double distance = std::abs(step - raw);
    // A range of 87 with 5 wanted gives 17.4, and 20 is the nearest candidate. On a tie the
    // smaller step stays: 15 is as far from 10 as from 20 and gives 10.
    if (distance < bestDistance) best = step, bestDistance = distance;
  }
  return best;
}

std::vector<double> niceValues(double lower, double upper, int desiredCount) {
  std::vector<double> values;
  if (!(upper > lower) || !std::isfinite(lower) || !std::isfinite(upper)) return values;
  const double step = niceStep(upper - lower, desiredCount);
  const double tolerance = step * 1e-9;
  // Each value is a whole multiple of the step, not a running sum, so rounding does not build up.
  // The cap of 1000 bounds the list.
  for (double k = std::ceil((lower - tolerance) / step); k * step <= upper + tolerance && values.size() < 1000; ++k) {
    const double v = k * step;
    values.push_back(std::abs(v) < tolerance ? 0.0 : v);
  }
  return values;
}

ChartDomain automaticDomain(const std::vector<double>& values, bool includesZero, int desiredCount) {
  double lower = std::numeric_limits<double>::infinity(), upper = -lower;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    lower = std::min(lower, v);
    upper = std::max(upper, v);
  }
  // No finite value was seen, so lower is still infinite.
  if (!std::isfinite(lower)) return {0, 1};
  if (includesZero) lower = std::min(lower, 0.0), upper = std::max(upper, 0.0);
  if (upper == lower) return {lower - 0.5, upper + 0.5};
  const double step = niceStep(upper - lower, desiredCount);
  const double tolerance = step * 1e-9;
  // Values from 3 to 87 with zero included have a step of 20 and give 0 to 100. The tolerance
  // keeps an end that is a hair past a multiple from adding a whole extra step.
  return {std::floor((lower + tolerance) / step) * step, std::ceil((upper - tolerance) / step) * step};
}

double LinearScale::position(double v) const {
  const double span = domain.upper - domain.lower;
  if (span == 0) return rangeStart;
  // With the range {192, 0} and the domain 0 to 100, 25 maps to 144. Values outside the domain go
  // past the range's ends, unclamped.
  return rangeStart + (v - domain.lower) / span * (rangeEnd - rangeStart);
}

double LinearScale::value(double p) const {
  const double span = rangeEnd - rangeStart;
  if (span == 0) return domain.lower;
  return domain.lower + (p - rangeStart) / span * (domain.upper - domain.lower);
}

std::vector<Point> monotoneCubic(const std::vector<Point>& points, int steps) {
  const std::size_t n = points.size();
  if (n < 3 || steps < 1) return points;
  // Secant slopes, then tangents that keep every interval monotone (Fritsch and Carlson).
  std::vector<double> secant(n - 1), tangent(n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double dx = points[i + 1].x - points[i].x;
    secant[i] = dx == 0 ? 0 : (points[i + 1].y - points[i].y) / dx;
  }
  tangent[0] = secant[0];
  tangent[n - 1] = secant[n - 2];
  // Where the slope changes sign or is flat on one side, the point is a local peak, dip or shelf;
  // a zero tangent keeps the curve from passing it.
  for (std::size_t i = 1; i + 1 < n; ++i)
    tangent[i] = secant[i - 1] * secant[i] <= 0 ? 0 : (secant[i - 1] + secant[i]) / 2;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (secant[i] == 0) {
      tangent[i] = tangent[i + 1] = 0;
      continue;
    }
    const double a = tangent[i] / secant[i], b = tangent[i + 1] / secant[i];
    const double h = a * a + b * b;
    // The two ratios are held within a circle of radius 3. Ratios 4 and 3 give h = 25 and t = 0.6,
    // so they shrink to 2.4 and 1.8.
    if (h > 9) {
      const double t = 3 / std::sqrt(h);
      tangent[i] = t * a * secant[i];
      tangent[i + 1] = t * b * secant[i];
    }
  }
  std::vector<Point> curve;
  curve.reserve((n - 1) * std::size_t(steps) + 1);
  curve.push_back(points[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point p0 = points[i], p1 = points[i + 1];
    const double dx = p1.x - p0.x;
    // Starts at 1 because the interval's first point is already in the curve. The last step takes
    // p1.y itself, so the curve meets the data without rounding error.
    for (int s = 1; s <= steps; ++s) {
      const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
      const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      const double y = h00 * p0.y + h10 * dx * tangent[i] + h01 * p1.y + h11 * dx * tangent[i + 1];
      curve.push_back({p0.x + t * dx, s == steps ? p1.y : y});
    }
  }
  return curve;
}

}  // namespace platform::ui::charts
