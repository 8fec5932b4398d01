#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"

#include <cmath>
#include <cstdio>

#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace {

std::string format(const char* pattern, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

// 60 s and more: whole minutes and seconds, no hour unit.
std::string minutesAndSeconds(double seconds) {
  if (seconds >= 9.0e18) return std::string(TraceFormatter::unavailable);
  const auto t = static_cast<long long>(seconds);
  return std::to_string(t / 60) + "m " + std::to_string(t % 60) + "s";
}

}  // namespace

std::string AgentTraceFormat::duration(double s) {
  if (!std::isfinite(s)) return std::string(TraceFormatter::unavailable);
  if (s < 1) {
    if (s * 1000 <= -9.0e18) return std::string(TraceFormatter::unavailable);
    return std::to_string(std::llround(s * 1000)) + "ms";
  }
  if (s < 60) return format("%.2fs", s);
  return minutesAndSeconds(s);
}

std::string AgentTraceFormat::disclosureDuration(double d) {
  if (!std::isfinite(d)) return std::string(TraceFormatter::unavailable);
  if (d < 0.001) return "0ms";
  if (d < 1) return std::to_string(static_cast<long long>(d * 1000)) + "ms";
  if (d < 60) return format("%.2fs", d);
  return minutesAndSeconds(d);
}

std::string AgentTraceFormat::tokensPerSecond(double value) { return format("%.1f tok/s", value); }

const char* rawValue(AgentTraceDisplayMode mode) { return mode == AgentTraceDisplayMode::graph ? "graph" : "table"; }

}  // namespace skorvel
