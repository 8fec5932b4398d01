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

}  // namespace

std::string AgentTraceFormat::duration(double s) { return TraceFormatter::spanDuration(s); }

std::string AgentTraceFormat::disclosureDuration(double d) {
  if (!std::isfinite(d)) return std::string(TraceFormatter::unavailable);
  if (d < 0.001) return "0ms";
  if (d < 1) return std::to_string(static_cast<long long>(d * 1000)) + "ms";
  return TraceFormatter::spanDuration(d);
}

std::string AgentTraceFormat::tokensPerSecond(double value) { return format("%.1f tok/s", value); }

const char* rawValue(AgentTraceDisplayMode mode) { return mode == AgentTraceDisplayMode::graph ? "graph" : "table"; }

}  // namespace skorvel
