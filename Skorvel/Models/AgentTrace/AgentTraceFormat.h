#pragma once

// Text forms of the agent trace screen.

#include <string>

namespace skorvel {

enum class AgentTraceDisplayMode { graph, table };
enum class AgentTracePerformanceMode { full, embeddedSession };

struct AgentTraceFormat {
  AgentTraceFormat() = delete;
  // Step rows and table: rounded whole milliseconds below 1 s ("4ms", a negative count for a
  // negative value), "%.2fs" below a minute, then "2m 5s" (no hour unit). "—" when not finite.
  static std::string duration(double seconds);
  // Detail card: the same ranges, milliseconds cut rather than rounded, "0ms" below 1 ms.
  static std::string disclosureDuration(double seconds);
  // "%.1f tok/s".
  static std::string tokensPerSecond(double value);
};

// "graph", "table"; nothing for any other text.
const char* rawValue(AgentTraceDisplayMode mode);

}  // namespace skorvel
