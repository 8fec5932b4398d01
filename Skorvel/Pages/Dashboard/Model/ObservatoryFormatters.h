#pragma once
// The observatory's text forms of durations, rates and session figures. Zero, negative and
// non-finite figures show as an em dash.
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel::observatory {

inline constexpr std::string_view dash = "\u2014";

// Seconds: "500µs", "250ms", "1.23s".
std::string formatDuration(double seconds);
// Milliseconds: "999ms", "1.00s".
std::string formatDurationMs(double milliseconds);
// The number of formatDuration without its unit, and the unit alone ("" for a dash).
std::string formatDurationValue(double seconds);
std::string durationUnit(double seconds);
// "mm:ss" of whole seconds, halves away from zero; minutes are not limited to 59.
std::string formatReplayDuration(double seconds);
// A fill as a whole percentage, halves away from zero: "13%"; a dash when not finite.
std::string formatFillPercent(double fill);

// The session's median generation speed, else the metrics' median.
double tokensPerSecondValue(const std::optional<DashboardSession>& session, const DashboardMetrics& metrics);
std::string tokensPerSecondDisplayValue(const std::optional<DashboardSession>& session, const DashboardMetrics& metrics);
// A speed with one decimal; a dash unless positive and finite.
std::string tokensPerSecondText(double value);

std::string trendArrow(std::string_view trend);
std::string latencyTrend(const DashboardMetrics& metrics);
std::string ttftTrend(const DashboardMetrics& metrics);
std::string tokensTrend(const DashboardMetrics& metrics);
// The latency card turns red when the median sits close to the p95.
bool latencyTrendIsHot(const DashboardMetrics& metrics);

// "Device • OS 14.5"; "No data" without a session.
std::string sessionDeviceSubtitle(const std::optional<DashboardSession>& session);
// Session length in seconds, 0 when negative or without a session.
double sessionLengthSeconds(const std::optional<DashboardSession>& session);
double sessionLengthSeconds(Date startedAt, Date endedAt);

// The switcher card's latency: "250 ms", "1.50 s".
std::string formatMs(double milliseconds);

}  // namespace skorvel::observatory
