#pragma once

// The process-wide cache set of the trace analyses (private to this module). Created on first use
// and kept until the process ends; `cacheLock` guards the four maps and nothing else.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Skorvel/Insights/InsightsMethodKind.h"
#include "Skorvel/Insights/InsightsRowSnapshot.h"
#include "Skorvel/Insights/InsightsToolCallRecord.h"

namespace skorvel::insights_detail {

struct TraceAnalysisCaches {
  std::mutex cacheLock;
  std::unordered_map<std::string, InsightsMethodSummary> methodSummaryCache;
  std::unordered_map<std::string, std::vector<std::string>> anomalyBadgeCache;
  std::unordered_map<std::string, InsightsRowSnapshot> rowSnapshotCache;
  std::unordered_map<std::string, std::vector<InsightsToolCallRecord>> inferredToolCache;
};

TraceAnalysisCaches& traceAnalysisCaches();

// Empties every map (keeping its storage) once any of them holds more than the threshold.
void trimCachesIfNeededLocked(TraceAnalysisCaches& caches);

// Milliseconds since 1970 truncated toward zero; nothing when not finite or outside Int64.
std::optional<std::int64_t> unixMilliseconds(double date);

}  // namespace skorvel::insights_detail
