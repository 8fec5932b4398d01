#pragma once

// The actors and routes behind one trace's spans: agents, tools and models with their span, error
// and token counts, and the execution routes and capture modes the spans declare.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

struct TraceTelemetryFocus {
  struct AgentSummary {
    std::string id;  // trimmed, lower-cased name
    std::string name;
    std::optional<std::string> agentID;
    std::int64_t spanCount = 0;
    std::int64_t errorCount = 0;
    friend bool operator==(const AgentSummary&, const AgentSummary&) = default;
  };
  struct ToolSummary {
    std::string id;
    std::string name;
    std::optional<std::string> type;
    std::int64_t spanCount = 0;
    std::int64_t errorCount = 0;
    friend bool operator==(const ToolSummary&, const ToolSummary&) = default;
  };
  struct ModelSummary {
    std::string id;
    std::string name;
    std::int64_t spanCount = 0;
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    friend bool operator==(const ModelSummary&, const ModelSummary&) = default;
  };
  struct ValueSummary {
    std::string id;
    std::string label;
    std::int64_t spanCount = 0;
    friend bool operator==(const ValueSummary&, const ValueSummary&) = default;
  };
  /// The agent, tool and model to focus on (ids as in the summaries); none means no focus.
  struct Filters {
    std::optional<std::string> agentID;
    std::optional<std::string> toolID;
    std::optional<std::string> modelID;
    friend bool operator==(const Filters&, const Filters&) = default;
  };

  std::vector<AgentSummary> agents;
  std::vector<ToolSummary> tools;
  std::vector<ModelSummary> models;
  std::vector<ValueSummary> requestedRoutes;
  std::vector<ValueSummary> observedRoutes;
  std::vector<ValueSummary> estimatedPrimaryRoutes;
  std::vector<ValueSummary> supportedRoutes;
  std::vector<ValueSummary> captureModes;
  std::int64_t totalAgentCalls = 0;
  std::int64_t totalToolCalls = 0;
  std::int64_t totalModelCalls = 0;

  friend bool operator==(const TraceTelemetryFocus&, const TraceTelemetryFocus&) = default;

  static const TraceTelemetryFocus& empty();
  /// Lists are ordered by span count (larger first), then name case-insensitively, then id.
  static TraceTelemetryFocus build(std::span<const zolva::tracekit::TelemetrySpan> spans);
};

}  // namespace skorvel
