#pragma once

// Joins traces that share a trace id (the receiver writes one file per export request, so one
// trace can arrive in several pieces), orders trace lists by time with fixed tie-breaks, and gives
// the compact duration text of the enrichment summaries.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class InsightsMethodFilter { all, chat, tool, agent, embed };

struct InsightsMethodFilters {
  InsightsMethodFilters() = delete;
  static constexpr std::array<InsightsMethodFilter, 5> allCases{InsightsMethodFilter::all, InsightsMethodFilter::chat,
                                                                InsightsMethodFilter::tool, InsightsMethodFilter::agent,
                                                                InsightsMethodFilter::embed};
  /// The display title, which is also the raw value: "All", "Chat", "Tool", "Agent", "Embed".
  static std::string_view rawValue(InsightsMethodFilter filter);
  static std::optional<InsightsMethodFilter> fromRawValue(std::string_view raw);
};

class InsightsService {
public:
  InsightsService() = delete;

  /// One trace per trace id: pieces are merged (one span per span id, the most complete copy wins)
  /// and the result is ordered newest first. Fewer than two traces come back unchanged. A piece
  /// given with no other holder gives its spans to the merge without a copy.
  static std::vector<zolva::tracekit::Trace> coalesceTracesByTraceID(std::vector<zolva::tracekit::Trace> traces);

  /// Newest first by start, end and file time, then by id and trace id (ascending).
  static std::vector<zolva::tracekit::Trace> sortTracesNewestFirst(std::vector<zolva::tracekit::Trace> traces);
  /// Oldest first by the three times; the id tie-breaks stay ascending.
  static std::vector<zolva::tracekit::Trace> sortTracesOldestFirst(std::vector<zolva::tracekit::Trace> traces);
  /// The comparisons behind the two sorts (true when a comes first).
  static bool newerFirst(const zolva::tracekit::Trace& a, const zolva::tracekit::Trace& b);
  static bool olderFirst(const zolva::tracekit::Trace& a, const zolva::tracekit::Trace& b);

  /// "< 1ms", "250ms", "1.5s", "42s", "1m 5s", "1h 30m"; "—" for a value that is not finite.
  static std::string formatDuration(double milliseconds);
};

}  // namespace skorvel
