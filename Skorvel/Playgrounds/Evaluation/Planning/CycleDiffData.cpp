// The changes report's fixed tables and the figures derived from the evaluator deltas.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Skorvel/Playgrounds/Evaluation/Planning/EvalChangesSinceLastCycleVariant.h"

namespace skorvel {

namespace CycleDiffData {

// The two figures, the delta and the trend are separate entries, and nothing computes one from
// another, so they have to be kept in step by hand: 1.60s to 1.42s goes with -180 and a ms format,
// and each trend ends on the current figure. `good` says whether the change is welcome, not which
// sign it has, so falling latency and falling failures are both true.
const std::vector<HeadlineKPI>& headline() {
  static const std::vector<HeadlineKPI> rows{
      {"quality", "QUALITY", "0.78", "0.82", 0.04, "%.2f", true,
       {0.79, 0.77, 0.76, 0.74, 0.78, 0.78, 0.80, 0.79, 0.81, 0.81, 0.83, 0.82}},
      {"pass", "PASS RATE", "67%", "83%", 16, "%.0fpp", true,
       {0.62, 0.64, 0.66, 0.65, 0.67, 0.69, 0.72, 0.74, 0.78, 0.80, 0.82, 0.83}},
      {"p95", "P95 LATENCY", "1.60s", "1.42s", -180, "%.0fms", true,
       {1.61, 1.60, 1.62, 1.58, 1.55, 1.52, 1.51, 1.49, 1.46, 1.45, 1.43, 1.42}},
      {"fail", "FAILURES", "12", "6", -6, "%.0f", true, {12, 11, 11, 10, 9, 9, 8, 8, 7, 7, 6, 6}},
  };
  return rows;
}

// Scores run from 0 to 1 and higher is better, for Latency too: it is a score here and not a time,
// so 0.81 to 0.74 is a loss.
const std::vector<EvaluatorDelta>& evaluators() {
  static const std::vector<EvaluatorDelta> rows{
      {"tool", "Tool Use", "Tool Use Accuracy", 0.92, 0.96},
      {"instruction", "Instruction Fit", "Release Gate", 0.88, 0.93},
      {"citation", "Citation", "Release Gate", 0.74, 0.78},
      {"safety", "Safety", "Safety Regression", 0.86, 0.89},
      {"latency", "Latency", "Latency Budget", 0.81, 0.74},
      {"grounding", "Grounding", "Release Gate", 0.84, 0.71},
  };
  return rows;
}

const std::vector<StoryBullet>& story() {
  static const std::vector<StoryBullet> rows{
      {"win", StoryTone::good, "Tool Use jumped from 92% to 96%",
       "The new MLX runtime cut Tool Use latency by 280ms while improving accuracy on multi-step traces. Biggest single "
       "win this cycle."},
      {"regression", StoryTone::bad, "Grounding regressed on 6 of 96 cases",
       "RUN-8241 cites a stale workspace quota. Affects all release-gate runs since May 18. Owner @jorvan \u00b7 3 traces "
       "linked."},
      {"watch", StoryTone::watch, "Latency Budget eval set is now failing",
       "P95 1.42s vs threshold 1.20s. Caused by OpenClaw gateway queue saturation between 14:00\u201318:00 UTC."},
  };
  return rows;
}

const std::vector<StatusFlip>& flips() {
  static const std::vector<StatusFlip> rows{
      {"release", "Release Gate", 0.88, 0.82, FlipKind::passingToFailing, "Now blocking promotion"},
      {"latency", "Latency Budget", 0.82, 0.74, FlipKind::passingToFailing, "Threshold 1.20s \u00b7 actual 1.42s"},
  };
  return rows;
}

const std::vector<NewItem>& newItems() {
  static const std::vector<NewItem> rows{
      {"set", "square.stack.3d.up", "Citation Coverage", "Promoted from incident inc_2781"},
      {"r41", "play.circle", "RUN-8241", "Grounding \u00b7 Release Gate \u00b7 failing"},
      {"r40", "play.circle", "RUN-8240", "Safety \u00b7 Safety Regression \u00b7 running"},
      {"r39", "play.circle", "RUN-8239", "Tool Use \u00b7 MLX \u00b7 96%"},
  };
  return rows;
}

// Two rows share a title, so it is the id that tells them apart as views.
const std::vector<ResolvedItem>& resolved() {
  static const std::vector<ResolvedItem> rows{
      {"r-1", "Safety failure resolved", "RUN-8118", "Was failing in Cycle 41 \u00b7 now passing"},
      {"r-2", "Safety failure resolved", "RUN-8124", "Was failing in Cycle 41 \u00b7 now passing"},
      {"r-3", "Latency p99 timeout gate removed", "GATE-LP99", "Replaced with P95 budget gate"},
  };
  return rows;
}

}  // namespace CycleDiffData

// Serves as the lookup key as well: changesSortMode compares against this same text, so an edited
// string changes what it accepts.
std::string_view rawValue(ChangesSortMode mode) {
  switch (mode) {
    case ChangesSortMode::largestDelta: return "Largest delta";
    case ChangesSortMode::alphabetical: return "A\u2013Z";
    case ChangesSortMode::worstFirst: return "Worst first";
  }
  return "Largest delta";
}

// The match is exact and case-sensitive, and unknown text gives nullopt. Only modes listed in
// kChangesSortModes can be found, so a new mode needs an entry there as well as a case in
// rawValue.
std::optional<ChangesSortMode> changesSortMode(std::string_view raw) {
  for (auto mode : kChangesSortModes)
    if (rawValue(mode) == raw) return mode;
  return std::nullopt;
}

namespace changes {

using CycleDiffData::EvaluatorDelta;

namespace {
double changeOf(const EvaluatorDelta& row) { return row.curr - row.prev; }
}  // namespace

// Works on a copy, so the caller's table keeps its order, and the stable sort leaves ties in input
// order. largestDelta ignores the sign: evaluators() starts with Grounding (-0.13), Latency
// (-0.07), Instruction Fit (+0.05). worstFirst uses it: Grounding, Latency, then Safety (+0.03).
std::vector<EvaluatorDelta> sorted(std::vector<EvaluatorDelta> rows, ChangesSortMode mode) {
  auto before = [mode](const EvaluatorDelta& a, const EvaluatorDelta& b) {
    switch (mode) {
      case ChangesSortMode::largestDelta: return std::abs(changeOf(a)) > std::abs(changeOf(b));
      case ChangesSortMode::alphabetical: return a.name < b.name;
      case ChangesSortMode::worstFirst: return changeOf(a) < changeOf(b);
    }
    return false;
  };
  std::stable_sort(rows.begin(), rows.end(), before);
  return rows;
}

bool improved(const EvaluatorDelta& row) { return row.prev < row.curr; }

int improvedCount(const std::vector<EvaluatorDelta>& rows) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), improved));
}

// Takes in each row that did not improve, equal scores included, so the two counts add up to
// rows.size(). evaluators() gives 4 improved and 2 here.
int regressedCount(const std::vector<EvaluatorDelta>& rows) {
  return static_cast<int>(rows.size()) - improvedCount(rows);
}

// Ranks by signed change, so if all rows fell this is the smallest loss; ties go to the earlier
// row. The empty check comes first because max_element would return end(), which must not be
// dereferenced.
std::optional<EvaluatorDelta> biggestWin(const std::vector<EvaluatorDelta>& rows) {
  if (rows.empty()) return std::nullopt;
  return *std::max_element(rows.begin(), rows.end(),
                           [](const auto& a, const auto& b) { return changeOf(a) < changeOf(b); });
}

std::optional<EvaluatorDelta> biggestLoss(const std::vector<EvaluatorDelta>& rows) {
  if (rows.empty()) return std::nullopt;
  return *std::min_element(rows.begin(), rows.end(),
                           [](const auto& a, const auto& b) { return changeOf(a) < changeOf(b); });
}

// The sign comes from the unrounded change and the digits from its absolute value, so the
// typographic minus is not followed by a hyphen: -0.13 gives "−0.13" and zero gives "+0.00".
std::string formatDelta(double change) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.2f", std::abs(change));
  return std::string(change >= 0 ? "+" : "\u2212") + digits;
}

// Clamping keeps both ends within the bar. For 0.25 to 0.75 at width 200 the points are 50 and
// 150, the centre 100 and the span 100. The span is at least 2 points, so equal scores still leave
// a visible mark, centred on them.
DiffBarLayout diffBarLayout(double prev, double curr, double width) {
  const double x1 = width * std::clamp(prev, 0.0, 1.0);
  const double x2 = width * std::clamp(curr, 0.0, 1.0);
  const double lo = std::min(x1, x2), hi = std::max(x1, x2);
  return {.prevX = x1, .currX = x2, .spanCenter = lo + (hi - lo) / 2, .spanWidth = std::max(hi - lo, 2.0)};
}

}  // namespace changes

}  // namespace skorvel
