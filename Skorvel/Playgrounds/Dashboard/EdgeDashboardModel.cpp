/*
 * Turns sessions and metrics into values and texts that are ready to draw. Event rows take their
 * verdict from edgeEventIsOK, so the threshold lives in one place. Sparklines take two steps:
 * edgeSpark makes the values, edgeSparkHeights scales them to bars. Only edgeSpark keeps state
 * between calls, a random engine per thread, so its values differ each time.
 */
#include "Skorvel/Playgrounds/Dashboard/EdgeDashboardModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Playgrounds/Dashboard/NewestInferenceSamples.h"

namespace skorvel {

std::vector<EdgeEvent> edgeEvents(std::span<const DashboardSession> sessions, platform::foundation::Date now) {
  const auto pairs = newestInferenceSamples(sessions, kEdgeEventCount);
  std::vector<EdgeEvent> out;
  out.reserve(pairs.size());
  for (const auto& [session, sample] : pairs) {
    out.push_back({.relative = platform::foundation::formatRelative(sample->timestamp, now,
                                                                    platform::foundation::RelativeUnitsStyle::shortUnits),
                   .device = session->device.name,
                   .model = sample->modelName.value_or("\u2014"),
                   .latencyMs = sample->latencyMs,
                   .ok = edgeEventIsOK(sample->latencyMs)});
  }
  return out;
}

// Exactly 800 fails, and so does NaN, since the comparison is then false.
bool edgeEventIsOK(double latencyMs) { return latencyMs < 800; }

std::string edgeShortID(std::string_view sessionID) {
  std::string joined;
  for (char c : sessionID)
    if (c != '-') joined += c;
  return std::string(platform::foundation::prefixGraphemes(joined, 7));
}

EdgeLatencySegments edgeLatencySegments(double ms, double width) {
  // 900 ms or more fills the bar, and the shares add up to 1. At 450 ms and width 200, f is 0.5
  // and the segments are 18, 28, 36 and 18. An infinite latency gives an empty bar, not a full
  // one.
  const double f = std::clamp(std::isfinite(ms) ? ms / 900 : 0.0, 0.0, 1.0);
  return {.queue = width * f * 0.18, .prompt = width * f * 0.28, .decode = width * f * 0.36, .ttftTail = width * f * 0.18};
}

std::string edgeLegendFigures(const DashboardMetrics& m) {
  return fmt::format("MEAN {:.0f} MS  \u00B7  P95 {:.0f} MS", m.averageDuration * 1000, m.p95Duration * 1000);
}

std::vector<double> edgeSpark(double baseline, int count) {
  std::vector<double> out;
  if (count <= 0) return out;
  // Not a number, infinite or too small: the floor.
  const double base = std::isfinite(baseline) && baseline > 0.01 ? baseline : 0.01;
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_real_distribution<double> noise(-0.1 * base, std::nextafter(0.1 * base, INFINITY));
  out.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const double wave = std::sin(double(i) / double(count) * std::numbers::pi * 2.2);
    const double value = base + base * wave * 0.35 + noise(engine);
    // Wave and noise take away at most 0.45 of the base, so values stay near 0.55 of it or above.
    out.push_back(value >= 0 ? value : 0);
  }
  return out;
}

std::vector<double> edgeSparkHeights(const std::vector<double>& values, double height) {
  double peak = values.empty() ? 1 : *std::ranges::max_element(values);
  // Keeps the division below from hitting zero; written as a negation so that a NaN peak takes the
  // floor too.
  if (!(peak > 0.0001)) peak = 0.0001;
  std::vector<double> out;
  out.reserve(values.size());
  for (double v : values) out.push_back(std::max(v / peak * height, 2.0));
  return out;
}

}  // namespace skorvel
