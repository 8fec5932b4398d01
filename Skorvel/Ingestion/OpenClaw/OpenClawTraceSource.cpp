/*
 * Sorts a trace into gateway, diagnostics or other, and lets a filter choice accept or drop it by
 * comparing raw texts. openClawSource() settles on the trace id alone when it can and reads span
 * attributes only when the id tells nothing. passes() classifies the trace again on each call
 * unless the filter is `all`, since no result is kept.
 */
#include "Skorvel/Ingestion/OpenClaw/OpenClawTraceSource.h"

#include <string>

#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace pf = platform::foundation;

std::string_view rawValue(OpenClawTraceSource source) {
  switch (source) {
    case OpenClawTraceSource::gateway: return "gateway";
    case OpenClawTraceSource::diagnostics: return "diagnostics";
    case OpenClawTraceSource::other: return "other";
  }
  return "other";
}

// The match is exact and case-sensitive: "Gateway" gives nullopt, not a default.
std::optional<OpenClawTraceSourceFilter> openClawTraceSourceFilterFromRawValue(std::string_view text) {
  if (text == "all") return OpenClawTraceSourceFilter::all;
  if (text == "gateway") return OpenClawTraceSourceFilter::gateway;
  if (text == "diagnostics") return OpenClawTraceSourceFilter::diagnostics;
  return std::nullopt;
}

OpenClawTraceSource openClawSource(const zolva::tracekit::Trace& trace) {
  const std::string id = pf::lowercased(trace.id());
  // An id match ends the search, so an id holding "gateway.log" counts as diagnostics even when a
  // span is marked as gateway.
  if (id.find("diagnostics") != std::string::npos || id.find("gateway.log") != std::string::npos ||
      id.find("openclaw-") != std::string::npos) {
    return OpenClawTraceSource::diagnostics;
  }
  auto lowerText = [](const zolva::tracekit::TelemetryAttributes& attributes,
                      std::string_view key) -> std::optional<std::string> {
    auto it = attributes.find(key);
    if (it == attributes.end()) return std::nullopt;
    return pf::lowercased(it->second.text());
  };
  // The first span with a deciding attribute wins, and within one span the gateway marks come
  // before the mode. A missing attribute is nullopt, which equals no text.
  for (const auto& span : trace.spanVector()) {
    if (lowerText(span.attributes, "zolva.openclaw.gateway") == "true") return OpenClawTraceSource::gateway;
    if (lowerText(span.attributes, "zolva.runtime") == "openclaw_gateway") return OpenClawTraceSource::gateway;
    if (auto mode = lowerText(span.attributes, "zolva.openclaw.mode");
        mode && mode->find("diagnostics") != std::string::npos) {
      return OpenClawTraceSource::diagnostics;
    }
  }
  return OpenClawTraceSource::other;
}

bool passes(OpenClawTraceSourceFilter filter, const zolva::tracekit::Trace& trace) {
  if (filter == OpenClawTraceSourceFilter::all) return true;
  // The two enumerations meet only in their raw texts, so a shared case must be spelled alike in
  // both.
  return rawValue(openClawSource(trace)) == rawValue(filter);
}

}  // namespace skorvel
