#pragma once

// Text forms of the agent trace screen.

#include <string>

namespace skorvel {

enum class AgentTraceDisplayMode { graph, table };
enum class AgentTracePerformanceMode { full, embeddedSession };

struct AgentTraceFormat {
  AgentTraceFormat() = delete;
  // Step rows and table: TraceFormatter::spanDuration ("4ms", "1.54s", "2m 5s").
  static std::string duration(double seconds);
  // Detail card: the same text, a negative length read as 0 ("0ms").
  static std::string disclosureDuration(double seconds);
  // "%.1f tok/s".
  static std::string tokensPerSecond(double value);
};

// "graph", "table"; nothing for any other text.
const char* rawValue(AgentTraceDisplayMode mode);

}  // namespace skorvel
