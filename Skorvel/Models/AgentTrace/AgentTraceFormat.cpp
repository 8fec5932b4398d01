#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"

#include <algorithm>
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
  // Rounded as the step's row rounds it, so that the card and the row read the same.
  return TraceFormatter::spanDuration(std::max(d, 0.0));
}

std::string AgentTraceFormat::tokensPerSecond(double value) { return format("%.1f tok/s", value); }

const char* rawValue(AgentTraceDisplayMode mode) { return mode == AgentTraceDisplayMode::graph ? "graph" : "table"; }

}  // namespace skorvel
