/*
 * Ties the workspace's navigation choices to fixed strings. Each enum has a rawValue switch that
 * is the only place its raw texts are spelled, and the reverse lookup scans that enum's array of
 * values and compares rawValue, so both directions follow the same spelling. A value left out of
 * its array could still be written as text but not read back. Everything is constexpr and
 * stateless, and the returned views point at string literals, so they stay valid for the whole
 * run.
 */
#pragma once
// Navigation values of the trace workspace that the application state holds.
#include <array>
#include <optional>
#include <string_view>

namespace skorvel {

enum class TraceSortOrder { newestFirst, oldestFirst, durationDesc, durationAsc };

// The size is written by hand: a fifth enumerator would compile without being listed here, and
// traceSortOrderFromRawValue would then return nothing for its text.
inline constexpr std::array<TraceSortOrder, 4> allTraceSortOrders{
    TraceSortOrder::newestFirst, TraceSortOrder::oldestFirst, TraceSortOrder::durationDesc,
    TraceSortOrder::durationAsc};

// The texts are not the enumerator names: durationDesc reads and writes as "Longest First", and
// "durationDesc" itself matches nothing.
constexpr std::string_view rawValue(TraceSortOrder order) {
  switch (order) {
    case TraceSortOrder::newestFirst: return "Newest First";
    case TraceSortOrder::oldestFirst: return "Oldest First";
    case TraceSortOrder::durationDesc: return "Longest First";
    case TraceSortOrder::durationAsc: return "Shortest First";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. With no default case
  // above, a compiler that checks enum switches can report an unhandled enumerator.
  return "Newest First";
}

// Exact, case-sensitive match of a raw value; anything else gives nothing.
constexpr std::optional<TraceSortOrder> traceSortOrderFromRawValue(std::string_view raw) {
  for (TraceSortOrder order : allTraceSortOrders)
    if (rawValue(order) == raw) return order;
  return std::nullopt;
}

// Held by the application state from its creation; no screen reads it.
enum class TraceViewMode { events, traceTree, timeline };

inline constexpr std::array<TraceViewMode, 3> allTraceViewModes{TraceViewMode::events, TraceViewMode::traceTree,
                                                                 TraceViewMode::timeline};

constexpr std::string_view rawValue(TraceViewMode mode) {
  switch (mode) {
    case TraceViewMode::events: return "Events";
    case TraceViewMode::traceTree: return "Tree";
    case TraceViewMode::timeline: return "Timeline";
  }
  return "Events";
}

// Reads "Tree" as traceTree. The workspace surface's "tree" gives nothing here, so raw texts of
// the two enums cannot be swapped.
constexpr std::optional<TraceViewMode> traceViewModeFromRawValue(std::string_view raw) {
  for (TraceViewMode mode : allTraceViewModes)
    if (rawValue(mode) == raw) return mode;
  return std::nullopt;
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

// The mode switcher's order.
inline constexpr std::array<TraceWorkspaceSurface, 5> allTraceWorkspaceSurfaces{
    TraceWorkspaceSurface::tree, TraceWorkspaceSurface::timeline, TraceWorkspaceSurface::events,
    TraceWorkspaceSurface::agentTrace, TraceWorkspaceSurface::diagnostics};

constexpr std::optional<TraceWorkspaceSurface> traceWorkspaceSurfaceFromRawValue(std::string_view raw) {
  for (TraceWorkspaceSurface surface : allTraceWorkspaceSurfaces)
    if (rawValue(surface) == raw) return surface;
  return std::nullopt;
}

// Display text only: "Agent Trace" is not a raw value, so traceWorkspaceSurfaceFromRawValue does
// not read it back, and rewording a title leaves parsing unchanged.
constexpr std::string_view title(TraceWorkspaceSurface surface) {
  switch (surface) {
    case TraceWorkspaceSurface::tree: return "Tree";
    case TraceWorkspaceSurface::timeline: return "Timeline";
    case TraceWorkspaceSurface::events: return "Events";
    case TraceWorkspaceSurface::agentTrace: return "Agent Trace";
    case TraceWorkspaceSurface::diagnostics: return "Diagnostics";
  }
  return "Tree";
}

// These are SF Symbols names, which are looked up by exact spelling; tree and agentTrace differ
// only by "filled".
constexpr std::string_view systemImage(TraceWorkspaceSurface surface) {
  switch (surface) {
    case TraceWorkspaceSurface::tree: return "point.3.connected.trianglepath.dotted";
    case TraceWorkspaceSurface::timeline: return "clock.arrow.2.circlepath";
    case TraceWorkspaceSurface::events: return "list.dash";
    case TraceWorkspaceSurface::agentTrace: return "point.3.filled.connected.trianglepath.dotted";
    case TraceWorkspaceSurface::diagnostics: return "stethoscope";
  }
  return "point.3.connected.trianglepath.dotted";
}

}  // namespace skorvel
