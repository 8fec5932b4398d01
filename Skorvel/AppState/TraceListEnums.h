#pragma once
// Navigation values of the trace workspace that the application state holds.
#include <array>
#include <optional>
#include <string_view>

namespace skorvel {

enum class TraceSortOrder { newestFirst, oldestFirst, durationDesc, durationAsc };

inline constexpr std::array<TraceSortOrder, 4> allTraceSortOrders{
    TraceSortOrder::newestFirst, TraceSortOrder::oldestFirst, TraceSortOrder::durationDesc,
    TraceSortOrder::durationAsc};

constexpr std::string_view rawValue(TraceSortOrder order) {
  switch (order) {
    case TraceSortOrder::newestFirst: return "Newest First";
    case TraceSortOrder::oldestFirst: return "Oldest First";
    case TraceSortOrder::durationDesc: return "Longest First";
    case TraceSortOrder::durationAsc: return "Shortest First";
  }
  return "Newest First";
}

enum class TraceWorkspaceSurface { tree, timeline, events, agentTrace, diagnostics };

constexpr std::string_view rawValue(TraceWorkspaceSurface surface) {
  switch (surface) {
    case TraceWorkspaceSurface::tree: return "tree";
    case TraceWorkspaceSurface::timeline: return "timeline";
    case TraceWorkspaceSurface::events: return "events";
    case TraceWorkspaceSurface::agentTrace: return "agentTrace";
    case TraceWorkspaceSurface::diagnostics: return "diagnostics";
  }
  return "tree";
}

}  // namespace skorvel
