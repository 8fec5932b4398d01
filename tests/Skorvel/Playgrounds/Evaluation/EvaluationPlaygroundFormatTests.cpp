// The shared rules of the evaluation designs: score texts, the set search, gate progress and the
// sparkline paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;

TEST(EvaluationScoreText, TruncatesAndShowsADashForNonFiniteScores) {
  struct Case {
    double score;
    const char* text;
  };
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  // 0.57 * 100 comes out as 56.99999999999999 in binary floating point, so cutting the fraction
  // gives 56 where rounding would give 57. The text is not limited to 0..100: 1.2 reads "120" and
  // -0.1 reads "-10". Finite scores too large for a 64-bit integer stop at its two ends, as the
  // 1e300 rows show, and NaN and both infinities share the dash.
  for (const Case& c : {Case{0.82, "82"}, Case{0.999, "99"}, Case{0.57, "56"}, Case{0, "0"}, Case{1.2, "120"},
                        Case{-0.1, "-10"}, Case{nan, "\u2014"}, Case{inf, "\u2014"}, Case{-inf, "\u2014"},
                        Case{1e300, "9223372036854775807"}, Case{-1e300, "-9223372036854775808"}})
    EXPECT_EQ(scoreText(c.score), c.text) << c.score;
  EXPECT_EQ(scorePercentText(0.71), "71%");
  EXPECT_EQ(scorePercentText(nan), "\u2014");
  // Unlike the text, the fraction is held to 0..1, so an out-of-range score cannot draw a bar
  // longer than its track or of negative width.
  EXPECT_EQ(scoreFraction(-0.1), 0);
  EXPECT_EQ(scoreFraction(1.2), 1);
  EXPECT_EQ(scoreFraction(0.71), 0.71);
  EXPECT_EQ(scoreFraction(nan), 0);  // an empty bar
}

TEST(EvaluationStatusColor, FollowsTheStatus) {
  EXPECT_EQ(statusColor(EvaluationRunStatus::passed), EvaluationStyle::green);
  EXPECT_EQ(statusColor(EvaluationRunStatus::failed), EvaluationStyle::red);
  EXPECT_EQ(statusColor(EvaluationRunStatus::queued), EvaluationStyle::amber);
  EXPECT_EQ(statusColor(EvaluationRunStatus::running), EvaluationStyle::blue);
}

// Keeps the order of the sets, so comparing its result checks the order of the matches as well as
// which sets matched.
std::vector<std::string> names(const std::vector<EvaluationSetPreview>& sets) {
  std::vector<std::string> out;
  for (const auto& set : sets) out.push_back(set.name);
  return out;
}

TEST(EvaluationFilteredSets, MatchesNameOrDetailTrimmedAndCaseBlind) {
  using Names = std::vector<std::string>;
  const Names all{"Release Gate", "Safety Regression", "Tool Use Accuracy", "Grounding", "Latency Budget"};
  // The query is trimmed and lowercased to "gate", which is in the name "Release Gate" and in the
  // detail of "Latency Budget"; a hit in either field is enough.
  EXPECT_EQ(names(filteredSets("  GATE ")), (Names{"Release Gate", "Latency Budget"}));  // by detail "OpenClaw gateway"
  EXPECT_EQ(names(filteredSets("TRACES")), (Names{"Release Gate", "Grounding"}));
  // The tab and the no-break space count as blanks to trim, not just the plain space.
  EXPECT_EQ(names(filteredSets("\tgate\u00A0")), (Names{"Release Gate", "Latency Budget"}));
  EXPECT_EQ(names(filteredSets("failed")), Names{});  // statuses are not searched
  EXPECT_EQ(names(filteredSets("release")), Names{"Release Gate"});  // nor ids beyond the name
  EXPECT_EQ(names(filteredSets("v42")), Names{"Tool Use Accuracy"});
  EXPECT_EQ(names(filteredSets("")), all);
  // Blanks trim down to an empty query, which matches the whole table.
  EXPECT_EQ(names(filteredSets("   ")), all);
  // The trim leaves the newline on, so the query is still "gate\n" and no name or detail contains
  // that.
  EXPECT_EQ(names(filteredSets("gate\n")), Names{});  // line breaks stay
}

TEST(EvaluationGateProgress, IsFixedByIdCaseSensitively) {
  // Only the id varies between the calls; the other fields stay empty or fixed, so differing
  // results can come from the id alone.
  auto progress = [](const char* id) { return gateProgress({id, "", "", EvaluationRunStatus::failed, ""}); };
  // Equals 0.82 / 0.86; the latency value below equals 1.2 / 1.42. An id that is not known, or
  // known only in another case, falls back to 0.72.
  EXPECT_DOUBLE_EQ(progress("score"), 0.9534883720930232);
  EXPECT_EQ(progress("safety"), 1);
  EXPECT_DOUBLE_EQ(progress("latency"), 0.8450704225352113);
  EXPECT_EQ(progress("drift"), 0.62);
  EXPECT_EQ(progress("Score"), 0.72);
  EXPECT_EQ(progress("other"), 0.72);
}

// Lists the path's raw elements in drawing order. For straight lines these are the corners
// themselves; a curve would add its control points to the list.
std::vector<QPointF> points(const QPainterPath& path) {
  std::vector<QPointF> out;
  for (int i = 0; i < path.elementCount(); ++i) out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
  return out;
}

TEST(EvaluationSparklinePaths, ScaleTheValuesToTheRectangle) {
  const ui::Rect box(0, 0, 100, 50);
  // A line needs two values, so a single one gives an empty path, just as no values do for the
  // area.
  const std::vector<double> one{0.5}, none{};
  EXPECT_TRUE(sparklinePath(one, box).isEmpty());
  EXPECT_TRUE(sparklineAreaPath(none, box).isEmpty());

  const std::vector<double> rising{0, 1};
  // y grows downwards: the smallest value lies on the bottom edge (50) and the largest on the top
  // edge (0).
  EXPECT_EQ(points(sparklinePath(rising, box)), (std::vector<QPointF>{{0, 50}, {100, 0}}));
  // The area follows the line, then goes to the bottom right corner and back along the bottom
  // edge. The last point equals the first here because the series starts at its minimum.
  EXPECT_EQ(points(sparklineAreaPath(rising, box)), (std::vector<QPointF>{{0, 50}, {100, 0}, {100, 50}, {0, 50}}));

  // Equal values have a range of 0; they lie on the bottom edge instead of dividing by zero.
  const std::vector<double> flat{0.7, 0.7, 0.7};
  for (const auto& p : points(sparklinePath(flat, box))) EXPECT_EQ(p.y(), 50);

  const std::vector<double> tiny{0.5, 0.5005};  // the range is raised to 0.001
  // 0.0005 over the raised range of 0.001 is one half, so y is 50 - 0.5 * 50 = 25. Without the
  // floor the second point would reach the top, at 0.
  EXPECT_NEAR(points(sparklinePath(tiny, box))[1].y(), 25, 1e-6);

  const ui::Rect offset(10, 20, 100, 50);
  // The rectangle's origin is added after scaling: the bottom is 20 + 50 = 70 and the right edge
  // 10 + 100 = 110.
  EXPECT_EQ(points(sparklinePath(rising, offset)), (std::vector<QPointF>{{10, 70}, {110, 20}}));
}

}  // namespace
}  // namespace skorvel
