#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"

namespace skorvel::observatory {

namespace {
bool positive(double v) { return std::isfinite(v) && v > 0; }
std::string lower(std::string_view s) {
  std::string out(s);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}
}  // namespace

std::string formatDuration(double s) {
  if (!positive(s)) return std::string(dash);
  if (s < 0.001) return fmt::format("{:.0f}\u00b5s", s * 1'000'000);
  if (s < 1) return fmt::format("{:.0f}ms", s * 1000);
  return fmt::format("{:.2f}s", s);
}

std::string formatDurationMs(double ms) {
  if (!positive(ms)) return std::string(dash);
  if (ms < 1000) return fmt::format("{:.0f}ms", ms);
  return fmt::format("{:.2f}s", ms / 1000);
}

std::string formatDurationValue(double s) {
  if (!positive(s)) return std::string(dash);
  if (s < 0.001) return fmt::format("{:.0f}", s * 1'000'000);
  if (s < 1) return fmt::format("{:.0f}", s * 1000);
  return fmt::format("{:.2f}", s);
}

std::string durationUnit(double s) {
  if (!positive(s)) return {};
  if (s < 0.001) return "\u00b5s";
  if (s < 1) return "ms";
  return "s";
}

std::string formatReplayDuration(double seconds) {
  double whole = std::isfinite(seconds) ? std::round(seconds) : 0;
  if (whole < 0) whole = 0;
  const auto total = static_cast<long long>(std::min(whole, 9.0e15));
  return fmt::format("{:02d}:{:02d}", total / 60, total % 60);
}

std::string formatFillPercent(double fill) {
  if (!std::isfinite(fill)) return std::string(dash);
  return fmt::format("{}%", static_cast<long long>(std::round(fill * 100)));
}

double tokensPerSecondValue(const std::optional<DashboardSession>& session, const DashboardMetrics& metrics) {
  if (!session) return metrics.tokensPerSecondP50;
  std::vector<double> speeds;
  for (const auto& generation : session->llmGenerations)
    for (const auto& point : generation.points) speeds.push_back(point.tokensPerSecond);
  if (speeds.empty()) return metrics.tokensPerSecondP50;
  std::ranges::sort(speeds);
  return DashboardSessionBuilder::percentile(speeds, 0.5);
}

std::string tokensPerSecondDisplayValue(const std::optional<DashboardSession>& session, const DashboardMetrics& metrics) {
  return tokensPerSecondText(tokensPerSecondValue(session, metrics));
}

std::string tokensPerSecondText(double v) { return positive(v) ? fmt::format("{:.1f}", v) : std::string(dash); }

std::string trendArrow(std::string_view trend) {
  const std::string t = lower(trend);
  if (t.contains("faster")) return "arrow.down";
  if (t.contains("stable")) return "arrow.down";
  if (t.contains('%') && t.contains("from")) return "arrow.up";
  return "minus";
}

std::string latencyTrend(const DashboardMetrics& m) {
  if (m.p50Duration > 0 && m.p95Duration > 0)
    return (m.p99Duration - m.p50Duration) / m.p50Duration > 1.5 ? "\u25b2 high variance" : "stable";
  return "No data";
}

bool latencyTrendIsHot(const DashboardMetrics& m) { return m.p50Duration > 0.6 * m.p95Duration; }

std::string ttftTrend(const DashboardMetrics& m) {
  const double t = m.ttftP50;
  if (!(t > 0)) return "No data";
  if (t < 0.2) return "\u25bc fast";
  if (t < 0.5) return "stable";
  return "\u25b2 slow";
}

std::string tokensTrend(const DashboardMetrics& m) {
  const double t = m.tokensPerSecondP50;
  if (!(t > 0)) return "No data";
  if (t > 30) return "\u25bc excellent";
  if (t > 15) return "stable";
  return "\u25b2 below target";
}

std::string sessionDeviceSubtitle(const std::optional<DashboardSession>& session) {
  if (!session) return "No data";
  std::string line = session->device.name;
  // The device's own operating system, whatever it is: the version alone says nothing of the platform.
  if (session->device.osVersion) line += " \u2022 OS " + *session->device.osVersion;
  return line;
}

double sessionLengthSeconds(const std::optional<DashboardSession>& session) {
  if (!session) return 0;
  return sessionLengthSeconds(session->startedAt, session->endedAt);
}

double sessionLengthSeconds(Date startedAt, Date endedAt) {
  const double length = endedAt - startedAt;
  return std::isfinite(length) && length > 0 ? length : 0;
}

std::string formatMs(double ms) {
  if (!positive(ms)) return std::string(dash);
  if (ms < 1000) return platform::foundation::formatDecimal(ms, 0, 0) + " ms";
  return platform::foundation::formatDecimal(ms / 1000, 2, 2) + " s";
}

}  // namespace skorvel::observatory
