/*
 * Derives the numbers and short texts the Flow tiles and session cards show. The series generator
 * draws both its noise and its point ids from one random engine per thread, so two calls with
 * equal arguments give different points. The other functions keep no state between calls.
 */
#include "Skorvel/Playgrounds/Dashboard/FlowDashboardModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

std::vector<FlowPoint> flowSyntheticSeries(double base, double amp, int count) {
  std::vector<FlowPoint> out;
  if (count <= 0) return out;
  // A baseline or swing that is not a finite number takes the floor: no swing, a base of 0.
  const double b = std::isfinite(base) ? base : 0;
  const double a = std::isfinite(amp) ? std::abs(amp) : 0;
  thread_local std::mt19937_64 engine{std::random_device{}()};
  // The distribution leaves out its upper bound, so the bound is moved one step up to let +0.1 a
  // occur.
  std::uniform_real_distribution<double> noise(-0.1 * a, std::nextafter(0.1 * a, INFINITY));
  out.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / double(count) * std::numbers::pi;
    const double wave = std::sin(t * 2.5 + b) * a * 0.6 + b;
    const double drift = std::cos(t * 1.1) * a * 0.25;
    const double y = wave + drift + noise(engine);
    out.push_back({.id = engine(), .x = double(i), .y = y >= 0 ? y : 0});
  }
  return out;
}

std::string_view flowDeltaSymbol(std::string_view delta) {
  // Only the true minus sign U+2212 counts as a fall; an ASCII hyphen ends up at "dot.scope".
  if (delta.starts_with("\u2212")) return "arrow.down.right";
  if (delta.starts_with("+")) return "arrow.up.right";
  return "dot.scope";
}

double flowRingProgress(double errorRate) {
  // A rate of 0.05 gives 0.4, and 0.125 already closes the ring. Zero or a non-finite rate still
  // shows the 0.05 stub.
  const double p = std::isfinite(errorRate) ? std::min(errorRate * 8, 1.0) : 0;
  return std::max(p, 0.05);
}

std::string flowErrorDelta(const DashboardMetrics& m) {
  return m.errorRate > 0 ? std::to_string(m.anomalyCount) + " anomaly" : "clean";
}

std::string flowAvatarLetter(std::string_view deviceName) {
  return std::string(platform::foundation::prefixGraphemes(deviceName, 1));
}

std::string flowSessionSubtitle(const DashboardSession& s) {
  return std::to_string(s.summary().totalInferenceCalls) + " calls \u00B7 " +
         TraceFormatter::duration(std::max(0.0, s.endedAt - s.startedAt));
}

}  // namespace skorvel
