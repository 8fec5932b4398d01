#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Foundation/NumberText.h"

namespace skorvel::observatory {

namespace ui = platform::ui;
using platform::foundation::checkedInt64;
using platform::foundation::formatFixed;

namespace {
const std::string kObsDash = "\u2014";
}

ui::Size obsCellSize(ui::Size size) {
  const double width = (std::max(size.width - 40, 0.0) - 30) * 0.25;
  const double height = std::max((std::max(size.height - 40 - 40, 0.0) - 20) / 3, 180.0);
  return {std::max(width, 0.0), height};
}

std::string truncatedText(double value) {
  const auto v = checkedInt64(value);
  return v ? std::to_string(*v) : kObsDash;
}

std::string roundedText(double value) { return truncatedText(std::round(value)); }

std::string msString(double seconds) {
  const std::string ms = roundedText(seconds * 1000);
  return ms == kObsDash ? ms : ms + "ms";
}

std::string relativeTime(Date time, Date now) {
  const double s = time - now;
  std::string number;
  const char* unit;
  if (s > -60) {
    number = truncatedText(-s);
    unit = "s ago";
  } else if (s > -3600) {
    number = truncatedText(s / -60);
    unit = "m ago";
  } else {
    number = truncatedText(s / -3600);
    unit = "h ago";
  }
  return number == kObsDash ? number : number + unit;
}

std::string_view heatmapHeading(ErrorCategory category) {
  switch (category) {
    case ErrorCategory::inferenceTimeout: return "TMO";
    case ErrorCategory::modelLoadFail: return "LOAD";
    case ErrorCategory::oomCrash: return "OOM";
    case ErrorCategory::toolCallFailure: return "TOOL";
    case ErrorCategory::safetyBlock: return "SAFE";
  }
  return "";
}

std::int64_t heatmapValue(const MissionControlMetrics& metrics, TraceRuntimeFilter runtime, ErrorCategory category) {
  const auto found = metrics.errorBreakdown.find(category);
  if (found == metrics.errorBreakdown.end() || found->second <= 0) return 0;
  const double total = static_cast<double>(found->second);
  std::array<double, 4> weights{};
  double sum = 0;
  for (std::size_t i = 0; i < kHeatmapRuntimes.size(); ++i) {
    const auto& list = metrics.runtimeBreakdown;
    const auto stats = std::find_if(list.begin(), list.end(), [&](const RuntimeStats& s) { return s.runtime == kHeatmapRuntimes[i]; });
    weights[i] = stats == list.end() ? 0 : static_cast<double>(stats->traceCount) * stats->errorRate;
    sum += weights[i];
  }
  if (!(sum > 0)) return 0;
  // A runtime outside the list reads as the first one.
  const auto at = std::find(kHeatmapRuntimes.begin(), kHeatmapRuntimes.end(), runtime);
  const std::size_t index = at == kHeatmapRuntimes.end() ? 0 : static_cast<std::size_t>(at - kHeatmapRuntimes.begin());
  return checkedInt64(std::round(weights[index] / sum * total)).value_or(0);
}

std::int64_t heatmapScale(const MissionControlMetrics& metrics) {
  std::int64_t largest = 1;
  if (!metrics.errorBreakdown.empty()) {
    largest = std::max_element(metrics.errorBreakdown.begin(), metrics.errorBreakdown.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; })
                  ->second;
  }
  return std::max<std::int64_t>(largest, 1);
}

std::array<double, 12> latencyBars(double p50, double p95) {
  const double scale = p95 <= 2 * p50 ? 2 * p50 : p95;
  const double a = p50 / scale;
  const double b = p95 / scale;
  std::array<double, 12> bars{};
  for (int i = 0; i < 12; ++i) {
    const double x = i / 11.0;
    double body = 1 - 1.7 * std::abs(x - a);
    if (!(body >= 0)) body = 0;
    double tail = 1 - 3 * std::abs(x - b);
    if (!(tail >= 0)) tail = 0;
    bars[static_cast<std::size_t>(i)] = std::max(body + 0.35 * tail, 0.05);
  }
  return bars;
}

double thermalTickShare(int hour, std::int64_t eventCount) {
  if (eventCount < 1) return 0.08;
  if (hour == 2 || hour == 7 || hour == 15 || hour == 21) return 0.9;
  return hour % 5 == 0 ? 0.35 : 0.12;
}

QPainterPath semicircleArcPath(const ui::Rect& rect, double progress) {
  const double cx = rect.x + rect.width / 2;
  const double cy = rect.y + rect.height;
  const double r = std::max(std::min(rect.width * 0.5, rect.height), 0.0);
  const double p = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  QPainterPath path;
  if (p <= 0 || r <= 0) return path;
  // Qt's angles run counter-clockwise with y up: the left end is 180°, the top 90°.
  path.arcMoveTo(cx - r, cy - r, 2 * r, 2 * r, 180);
  path.arcTo(cx - r, cy - r, 2 * r, 2 * r, 180, -180 * p);
  return path;
}

double coverageRatio(std::int64_t reporting, std::int64_t deployed) {
  return static_cast<double>(reporting) / static_cast<double>(std::max<std::int64_t>(deployed, 1));
}

std::string coverageCaption(std::int64_t reporting, std::int64_t deployed) {
  return "OF " + std::to_string(std::max<std::int64_t>(deployed, 1)) + " \u00b7 " +
         truncatedText(coverageRatio(reporting, deployed) * 100) + "%";
}

ObsChange kpiChange(std::string_view label, double delta) {
  const bool isLatency = label.find("TTFT") != std::string_view::npos || label.find("E2E") != std::string_view::npos;
  const bool lowerIsBetter = label.find("ERROR") != std::string_view::npos || isLatency;
  const bool good = lowerIsBetter ? delta < 0 : delta > 0;
  // Latency deltas are seconds in the fleet model and read in milliseconds, as every other design
  // of the gallery shows them; the others are fractions.
  const std::string number = !std::isfinite(delta) ? std::string(kObsDash)
                             : isLatency           ? formatFixed(delta * 1000, 0) + "ms"
                                                   : formatFixed(delta * 100, 2) + "%";
  return {std::string(delta > 0 ? "+" : "") + number, good};
}

ScatterScale scatterScale(const std::vector<SessionSummary>& sessions) {
  ScatterScale scale;
  std::optional<double> largest;
  for (const auto& s : sessions)
    if (s.e2e && std::isfinite(*s.e2e)) largest = std::max(largest.value_or(*s.e2e), *s.e2e);
  scale.e2e = std::max(largest.value_or(1), 0.001);
  if (!sessions.empty()) {
    scale.errors = std::max_element(sessions.begin(), sessions.end(), [](const auto& a, const auto& b) {
                     return a.errorCount < b.errorCount;
                   })->errorCount;
  }
  scale.errors = std::max<std::int64_t>(scale.errors, 1);
  return scale;
}

}  // namespace skorvel::observatory
