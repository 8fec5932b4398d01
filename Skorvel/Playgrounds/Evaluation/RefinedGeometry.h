#pragma once
// The pure geometry and rules of the refined evaluation design: the live pulse's phase, the run
// groups, the score bar, the gates' thresholds and the trend chart's mapping, smoothed line and
// peak callout.
#include <QPainterPath>
#include <QPointF>
#include <span>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Skorvel/Pages/Evals/Model/EvaluationPlaygroundModels.h"

namespace skorvel::refined {

// Where the halo is in its 1.6-second cycle, from 0 up to 1, at `t` seconds since 1 January 2001
// (a multiple of 1.6 after 1 January 1970, so either epoch gives the same phase).
double pulsePhase(double t);
struct PulseLook {
  double opacity;
  double scale;
};
PulseLook pulseLook(double phase);

// The first four runs are "today", the rest "earlier", by position alone.
std::vector<EvaluationRunPreview> todayRuns(std::span<const EvaluationRunPreview> runs);
std::vector<EvaluationRunPreview> earlierRuns(std::span<const EvaluationRunPreview> runs);

// A run row's score bar on its 90-point track: the fill of the score held to 0...1 and the knob's
// leading edge, centred on the fill's end but never before the track.
struct ScoreBarGeometry {
  double fill;
  double knob;
};
ScoreBarGeometry scoreBarGeometry(double score, double track = 90);
// The mini bar of a set tile: 80 points times the held score.
double miniScoreFill(double score);

// The threshold marker of a gate row, a fraction of the bar.
double gateThreshold(const EvaluationGatePreview& gate);
// The marker's offset on a bar `width` wide: centred on the threshold.
double thresholdMarkerOffset(double width, double threshold);
// The fill of a gate row's bar, never negative.
double gateFillWidth(double width, double progress);

// The trend chart's value axis: 0.55 at the bottom of the plot, 0.95 at its top, unclamped.
inline constexpr double kTrendMin = 0.55;
inline constexpr double kTrendRange = 0.95 - 0.55;
inline constexpr double kTrendTarget = 0.86;
double trendY(double value, double chartHeight);

// A Catmull-Rom chain of cubic segments through every point; empty for fewer than two.
QPainterPath smoothPath(std::span<const QPointF> points);

// The index of the largest value, the first of equal maxima; 0 for none.
std::size_t peakIndex(std::span<const double> values);
// The peak callout's offset from the chart's top-leading corner.
QPointF peakOffset(std::span<const double> values, double chartWidth, double chartHeight);

// The metric cards' sparkline points in a w × h canvas (smallest value on the bottom edge).
std::vector<QPointF> sparklinePoints(std::span<const double> values, double w, double h);

}  // namespace skorvel::refined
