#pragma once
// What the Observatory wall computes, as plain functions: cell sizes from the window, the texts of
// durations, ages and changes, the heatmap's shares, the latency shape, the thermal ticks and the
// half-circle arc. Non-finite numbers read "—"; negative sizes count as 0.
#include <QPainterPath>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Geometry.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::observatory {

using platform::foundation::Date;

// Cell width and height of the 4 × 3 grid for a view of `size` (the height never below 180).
platform::ui::Size obsCellSize(platform::ui::Size size);

// 0.2346 gives "235ms" (halves away from zero).
std::string msString(double seconds);
// "59s ago", "1m ago", "48h ago"; a future time gives "-5s ago".
std::string relativeTime(Date time, Date now);
// The integer part of `value` as text, or "—" when it has none.
std::string truncatedText(double value);
// `value` rounded half away from zero as text, or "—".
std::string roundedText(double value);

// The runtimes (top to bottom) and categories (left to right) of the error heatmap.
inline constexpr std::array<TraceRuntimeFilter, 4> kHeatmapRuntimes{TraceRuntimeFilter::coreML, TraceRuntimeFilter::ollama,
                                                                    TraceRuntimeFilter::mlx, TraceRuntimeFilter::llamaCpp};
std::string_view heatmapHeading(ErrorCategory category);  // "TMO"
// The category's errors shared over the four heatmap runtimes by their error traces.
std::int64_t heatmapValue(const MissionControlMetrics& metrics, TraceRuntimeFilter runtime, ErrorCategory category);
// The largest category count, at least 1.
std::int64_t heatmapScale(const MissionControlMetrics& metrics);

// Twelve bar heights shaped by the two percentiles (a stylised distribution, not samples).
std::array<double, 12> latencyBars(double ttftP50, double ttftP95);

// Share of the strip's height of hour tick `hour` (0...23).
double thermalTickShare(int hour, std::int64_t eventCount);

// The upper half circle standing on the bottom edge of `rect`, from its left end over the top,
// `progress` (clamped to 0...1, NaN as 0) of the way.
QPainterPath semicircleArcPath(const platform::ui::Rect& rect, double progress);

// "OF 4 · 75%": the deployed count at least 1, the share truncated.
std::string coverageCaption(std::int64_t reporting, std::int64_t deployed);
double coverageRatio(std::int64_t reporting, std::int64_t deployed);

struct ObsChange {
  std::string text;  // "-0.40%", "+2.20%"
  bool good = false;
};
// Lower is better for labels holding "ERROR", "TTFT" or "E2E"; a change of exactly 0 is never good.
ObsChange kpiChange(std::string_view label, double delta);

// Scatter scale maxima: the largest e2e (1 without any, at least 0.001) and errors (at least 1).
struct ScatterScale {
  double e2e = 1;
  std::int64_t errors = 1;
};
ScatterScale scatterScale(const std::vector<SessionSummary>& sessions);

}  // namespace skorvel::observatory
