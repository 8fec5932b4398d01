// The refined design's pure geometry: the pulse, the run groups, the score bar, gate markers and
// the trend chart's worked example.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedGeometry.h"

namespace skorvel::refined {
namespace {

// The phase is the seconds divided by 1.6 with whole cycles dropped: 0.8 gives 0.5 and 1.599 gives
// 0.999375.
TEST(RefinedPulse, FollowsTheClockInCyclesOfOnePointSixSeconds) {
  EXPECT_DOUBLE_EQ(pulsePhase(0), 0);
  EXPECT_DOUBLE_EQ(pulsePhase(0.8), 0.5);
  EXPECT_NEAR(pulsePhase(1.599), 0.999375, 1e-9);
  // A thousand whole cycles are dropped here, which costs floating-point digits, hence the looser
  // tolerance.
  EXPECT_NEAR(pulsePhase(1.6 * 1000 + 0.8), 0.5, 1e-6);
  // A bare fmod keeps the sign of its input and would give -0.25 here, so negative times need
  // wrapping.
  EXPECT_GE(pulsePhase(-0.4), 0);  // before the epoch still within a cycle
  EXPECT_EQ(pulsePhase(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_DOUBLE_EQ(pulseLook(0).opacity, 0.4);
  EXPECT_DOUBLE_EQ(pulseLook(0).scale, 1);
  // Both figures move linearly with the phase: 0.4 × (1 − 0.5) = 0.2 and 1 + 0.6 × 0.5 = 1.3.
  EXPECT_DOUBLE_EQ(pulseLook(0.5).opacity, 0.2);
  EXPECT_DOUBLE_EQ(pulseLook(0.5).scale, 1.3);
  EXPECT_NEAR(pulseLook(pulsePhase(1.599)).opacity, 0, 1e-3);
  EXPECT_NEAR(pulseLook(pulsePhase(1.599)).scale, 1.6, 1e-3);
}

TEST(RefinedRunGroups, SplitByPositionAfterTheFourth) {
  const auto& all = EvaluationPreviewData::runs();
  struct Case {
    std::size_t count, today, earlier;
  };
  for (const Case& c : {Case{6, 4, 2}, Case{4, 4, 0}, Case{3, 3, 0}, Case{0, 0, 0}}) {
    // The span views a prefix of the sample table without copying it, so the table must hold at
    // least six runs for the first case.
    const std::span<const EvaluationRunPreview> runs(all.data(), c.count);
    EXPECT_EQ(todayRuns(runs).size(), c.today) << c.count;
    EXPECT_EQ(earlierRuns(runs).size(), c.earlier) << c.count;
  }
  EXPECT_EQ(todayRuns(all).back().id, "run-8238");
  EXPECT_EQ(earlierRuns(all).front().id, "run-8237");
}

TEST(RefinedScoreBar, HoldsTheFillAndCentresTheKnob) {
  struct Case {
    double score, fill, knob;
    const char* text;
  };
  // The fill is the score held to 0..1 times 90, and the knob sits 3 before its end, held at 0:
  // 0.02 fills 1.8 and the knob stays at 0 instead of -1.2. The text is not held, so 1.2 reads 120
  // beside a full bar.
  for (const Case& c : {Case{0.71, 63.9, 60.9, "71"}, Case{1.2, 90, 87, "120"}, Case{-0.1, 0, 0, "-10"},
                        Case{0.02, 1.8, 0, "2"}}) {
    const auto bar = scoreBarGeometry(c.score);
    EXPECT_NEAR(bar.fill, c.fill, 1e-9) << c.score;
    EXPECT_NEAR(bar.knob, c.knob, 1e-9) << c.score;
    EXPECT_EQ(scoreText(c.score), c.text);
  }
  // The mini bar follows the same rule over 80 points: 0.82 × 80 = 65.6.
  EXPECT_NEAR(miniScoreFill(0.82), 65.6, 1e-9);
  EXPECT_NEAR(miniScoreFill(0.74), 59.2, 1e-9);
  EXPECT_EQ(miniScoreFill(1.5), 80);
  EXPECT_EQ(miniScoreFill(-1), 0);
}

TEST(RefinedGates, ThresholdsAndMarkers) {
  // Only the id differs between these gates, so it alone decides the threshold.
  auto gate = [](const char* id) { return EvaluationGatePreview{id, "", "", EvaluationRunStatus::passed, ""}; };
  EXPECT_EQ(gateThreshold(gate("score")), 1);
  EXPECT_EQ(gateThreshold(gate("safety")), 1);
  EXPECT_EQ(gateThreshold(gate("latency")), 0.85);
  EXPECT_EQ(gateThreshold(gate("drift")), 0.5);
  EXPECT_EQ(gateThreshold(gate("unknown")), 0.85);
  EXPECT_EQ(gateProgress(gate("unknown")), 0.72);
  // The marker's offset is width × threshold − 0.5. It is not held inside the track, so a zero
  // width gives -0.5.
  EXPECT_EQ(thresholdMarkerOffset(300, 1), 299.5);  // half past the track's end
  EXPECT_EQ(thresholdMarkerOffset(0, 0.85), -0.5);
  EXPECT_EQ(gateFillWidth(0, 1), 0);
  EXPECT_EQ(gateFillWidth(200, -0.2), 0);
  EXPECT_EQ(gateFillWidth(200, 1), 200);
}

TEST(RefinedTrendChart, TheWorkedExampleAtHeight150) {
  constexpr std::array<double, 12> series{0.64, 0.70, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86};
  // The plot runs from 0.55 at the bottom to 0.95 at the top, so y = (0.95 − value) ÷ 0.4 ×
  // height. For 0.64 that is 0.31 ÷ 0.4 × 150 = 116.25.
  constexpr std::array<double, 12> ys{116.25, 93.75, 101.25, 78.75, 60, 67.5, 41.25, 52.5, 30, 48.75, 22.5, 33.75};
  for (std::size_t i = 0; i < series.size(); ++i) EXPECT_NEAR(trendY(series[i], 150), ys[i], 1e-9) << i;
  EXPECT_NEAR(trendY(kTrendTarget, 150), 33.75, 1e-9);
  EXPECT_NEAR(std::max(0.0, trendY(kTrendTarget, 150) - 9), 24.75, 1e-9);  // the target label's spacer
  EXPECT_GT(trendY(0.5, 150), 150);  // unclamped below the plot
  EXPECT_LT(trendY(1.0, 150), 0);
  // At height 39 the target lies at 0.225 × 39 = 8.775, which leaves -0.225 after taking off 9.
  EXPECT_GT(trendY(kTrendTarget, 39) - 9, -9);
  EXPECT_LT(trendY(kTrendTarget, 39) - 9, 0);  // under 40 the spacer would be negative: held at 0

  EXPECT_EQ(peakIndex(series), 10u);
  const double w = 600;
  const QPointF offset = peakOffset(series, w, 150);
  // Twelve points make eleven steps, so the peak is at 10 × 600 ÷ 11 = 545.45, less 30. Vertically
  // it is 22.5 − 22 = 0.5.
  EXPECT_NEAR(offset.x(), 10 * w / 11 - 30, 1e-9);
  EXPECT_NEAR(offset.y(), 0.5, 1e-9);
  // Here the upper limit, 50 − 60, is itself negative, so the lower limit of 0 has to win.
  EXPECT_EQ(peakOffset(series, 50, 150).x(), 0);  // narrower than 60
  EXPECT_EQ(peakOffset(series, 120, 150).x(), 60);  // 60 from the trailing edge
  const std::vector<double> ties{0.7, 0.9, 0.9};
  // On equal maxima the first one is the peak.
  EXPECT_EQ(peakIndex(ties), 1u);
}

TEST(RefinedTrendChart, SmoothPathThroughEveryPoint) {
  EXPECT_TRUE(smoothPath(std::vector<QPointF>{}).isEmpty());
  EXPECT_TRUE(smoothPath(std::vector<QPointF>{{1, 1}}).isEmpty());
  const std::vector<QPointF> two{{0, 0}, {60, 30}};
  const QPainterPath line = smoothPath(two);
  ASSERT_EQ(line.elementCount(), 4);  // move, then one cubic (two controls and the end)
  // A missing neighbour is replaced by the end point itself, so the first control is p0 + (p1 −
  // p0) ÷ 6 = (10, 5).
  EXPECT_EQ(QPointF(line.elementAt(1)), QPointF(10, 5));
  EXPECT_EQ(QPointF(line.elementAt(2)), QPointF(50, 25));
  EXPECT_EQ(QPointF(line.elementAt(3)), QPointF(60, 30));
  const std::vector<QPointF> three{{0, 0}, {60, 60}, {120, 0}};
  const QPainterPath curve = smoothPath(three);
  ASSERT_EQ(curve.elementCount(), 7);
  EXPECT_EQ(QPointF(curve.elementAt(2)), QPointF(40, 60));  // p1 − (p2 − p0) ÷ 6
  EXPECT_EQ(QPointF(curve.elementAt(4)), QPointF(80, 60));  // p1 + (p2 − p0) ÷ 6
  EXPECT_EQ(QPointF(curve.elementAt(6)), QPointF(120, 0));

  // Equal values have no range to scale by; dividing by it would give NaN, so this case needs its
  // own result.
  const auto flat = sparklinePoints(std::vector<double>{0.5, 0.5, 0.5}, 56, 22);
  ASSERT_EQ(flat.size(), 3u);
  for (const auto& p : flat) EXPECT_EQ(p.y(), 22);  // along the bottom edge
  EXPECT_TRUE(sparklinePoints(std::vector<double>{0.5}, 56, 22).empty());
}

}  // namespace
}  // namespace skorvel::refined
