#pragma once

// Small enumerations whose persisted raw values live in user defaults. Their home modules (the
// application state, the trace sources, the trace workspace) reuse these so that the settings and
// the screens agree on one type.

#include <optional>
#include <string_view>

namespace skorvel {

// How the application state authenticates against the OpenClaw gateway.
enum class OpenClawGatewayAuthMode { none, bearer };

// Which OpenClaw traces the trace list shows.
enum class OpenClawTraceSourceFilter { all, gateway, diagnostics };

// How the trace tree of the workspace is drawn.
enum class TraceTreePresentationMode { graph, outline };

constexpr std::string_view rawValue(OpenClawGatewayAuthMode mode) {
  return mode == OpenClawGatewayAuthMode::bearer ? "bearer" : "none";
}

constexpr std::string_view rawValue(OpenClawTraceSourceFilter filter) {
  switch (filter) {
    case OpenClawTraceSourceFilter::all: return "all";
    case OpenClawTraceSourceFilter::gateway: return "gateway";
    case OpenClawTraceSourceFilter::diagnostics: return "diagnostics";
  }
  return "all";
}

constexpr std::string_view rawValue(TraceTreePresentationMode mode) {
  return mode == TraceTreePresentationMode::outline ? "outline" : "graph";
}

constexpr std::optional<TraceTreePresentationMode> traceTreePresentationModeFromRawValue(std::string_view raw) {
  if (raw == "graph") return TraceTreePresentationMode::graph;
  if (raw == "outline") return TraceTreePresentationMode::outline;
  return std::nullopt;
}

}  // namespace skorvel
