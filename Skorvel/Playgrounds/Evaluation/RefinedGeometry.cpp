/*
 * Turns run scores, gate progress, chart values and the clock into the numbers and paths that
 * views draw. The functions keep no state, so equal inputs give equal results and they can be
 * called in any order. The peak callout chains peakIndex and trendY, so its height follows the
 * same value axis as the chart, while sparklines scale to their own smallest and largest values.
 */
#include "Skorvel/Playgrounds/Evaluation/RefinedGeometry.h"

#include <algorithm>
#include <cmath>

#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"

namespace skorvel::refined {

double pulsePhase(double t) {
  if (!std::isfinite(t)) return 0;
  double phase = std::fmod(t, 1.6) / 1.6;
  // fmod keeps the sign of t, so t = -0.4 gives -0.25 here and becomes 0.75. A tiny negative phase
  // can round up to exactly 1, which the last line folds back to 0.
  if (phase < 0) phase += 1;  // before the epoch
  return phase >= 1 ? 0 : phase;
}

PulseLook pulseLook(double phase) { return {.opacity = (1 - phase) * 0.4, .scale = 1 + 0.6 * phase}; }

std::vector<EvaluationRunPreview> todayRuns(std::span<const EvaluationRunPreview> runs) {
  return {runs.begin(), runs.begin() + std::ptrdiff_t(std::min<std::size_t>(runs.size(), 4))};
}

std::vector<EvaluationRunPreview> earlierRuns(std::span<const EvaluationRunPreview> runs) {
  if (runs.size() <= 4) return {};
  return {runs.begin() + 4, runs.end()};
}

ScoreBarGeometry scoreBarGeometry(double score, double track) {
  const double fill = track * scoreFraction(score);
  return {.fill = fill, .knob = std::max(0.0, fill - 3)};
}

double miniScoreFill(double score) { return 80 * scoreFraction(score); }

double gateThreshold(const EvaluationGatePreview& gate) {
  if (gate.id == "score" || gate.id == "safety") return 1;
  if (gate.id == "drift") return 0.5;
  return 0.85;  // "latency" and any other
}

double thresholdMarkerOffset(double width, double threshold) { return width * threshold - 0.5; }

double gateFillWidth(double width, double progress) {
  const double fill = width * progress;
  // The comparison also fails for NaN, which therefore becomes 0. There is no upper limit:
  // progress above 1 gives a fill wider than the bar.
  return fill >= 0 ? fill : 0;
}

double trendY(double value, double chartHeight) { return chartHeight - (value - kTrendMin) / kTrendRange * chartHeight; }

QPainterPath smoothPath(std::span<const QPointF> p) {
  QPainterPath path;
  const std::size_t n = p.size();
  if (n < 2) return path;
  path.moveTo(p[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The ends have no outer neighbour, so the end point stands in for it.
    const QPointF& before = p[i == 0 ? 0 : i - 1];
    const QPointF& after = p[i + 2 < n ? i + 2 : i + 1];
    const QPointF c1 = p[i] + (p[i + 1] - before) / 6.0;
    const QPointF c2 = p[i + 1] - (after - p[i]) / 6.0;
    path.cubicTo(c1, c2, p[i + 1]);
  }
  return path;
}

std::size_t peakIndex(std::span<const double> values) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i] > values[best]) best = i;
  return best;
}

QPointF peakOffset(std::span<const double> values, double chartWidth, double chartHeight) {
  if (values.empty()) return {0, 0};
  const std::size_t index = peakIndex(values);
  // Dividing by 11 places twelve values across the full width, index 0 at the left edge and index
  // 11 at the right.
  const double x = chartWidth / 11 * double(index);
  const double y = trendY(values[index], chartHeight);
  return {std::max(0.0, std::min(x - 30, chartWidth - 60)), std::max(0.0, y - 22)};
}

std::vector<QPointF> sparklinePoints(std::span<const double> values, double w, double h) {
  std::vector<QPointF> points;
  const std::size_t n = values.size();
  if (n < 2) return points;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  double span = *hi - *lo;
  // A flat series would otherwise divide by zero; with this floor all its points lie on the bottom
  // edge.
  if (span <= 0.0001) span = 0.0001;
  for (std::size_t i = 0; i < n; ++i) points.emplace_back(w / double(n - 1) * double(i), h - (values[i] - *lo) / span * h);
  return points;
}

}  // namespace skorvel::refined
