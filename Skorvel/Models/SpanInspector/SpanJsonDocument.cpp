/*
 * Builds one span's JSON text by hand, appending to a single string in a fixed member order.
 * Status and kind come from the two text functions; names, attribute keys and attribute values
 * pass through escapeSpanJson. Attributes are sorted first, so the output does not depend on the
 * order in which the span holds them.
 */
#include "Skorvel/Models/SpanInspector/SpanJsonDocument.h"

#include <algorithm>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonEscape.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/CredentialMasking.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::TelemetrySpanKind;

const char* spanStatusText(const TelemetrySpan& span) {
  switch (spanStepStatus(span)) {
    case FlowNodeStatus::error: return "Error";
    case FlowNodeStatus::running: return "Running";
    default: return "Completed";
  }
}

const char* spanKindTitle(TelemetrySpanKind kind) {
  switch (kind) {
    case TelemetrySpanKind::internal: return "Internal";
    case TelemetrySpanKind::server: return "Server";
    case TelemetrySpanKind::client: return "Client";
    case TelemetrySpanKind::producer: return "Producer";
    case TelemetrySpanKind::consumer: return "Consumer";
  }
  // Reached only when kind holds a value outside the listed enumerators.
  return "Internal";
}

std::string escapeSpanJson(std::string_view text) { return platform::foundation::jsonEscaped(text); }

std::string spanJsonDocument(const TelemetrySpan& span, bool reveal) {
  std::string out = "{\n";
  // Writes key and value as given, so text that may need escaping must be escaped by the caller.
  // Each member ends in a comma, which is valid only because "attributes" always follows.
  auto member = [&](std::string_view key, const std::string& value) {
    out += "  \"";
    out += key;
    out += "\": \"" + value + "\",\n";
  };
  member("name", escapeSpanJson(span.name));
  member("spanId", span.spanId.text());
  if (span.parentSpanId) member("parentSpanId", span.parentSpanId->text());
  else out += "  \"parentSpanId\": null,\n";
  member("status", spanStatusText(span));
  member("kind", spanKindTitle(span.kind));
  member("startTime", platform::foundation::iso8601(span.startTime));
  member("endTime", platform::foundation::iso8601(span.endTime));
  if (span.attributes.empty()) {
    out += "  \"attributes\": {}\n}";
    return out;
  }
  // Keys in code-point order (byte order of UTF-8).
  std::vector<std::pair<std::string_view, const zolva::tracekit::TelemetryAttributeValue*>> attrs;
  // The pairs refer to keys and values inside span.attributes, which must stay unchanged until the
  // loop below ends.
  for (const auto& [k, v] : span.attributes) attrs.emplace_back(k, &v);
  std::sort(attrs.begin(), attrs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out += "  \"attributes\": {\n";
  for (std::size_t i = 0; i < attrs.size(); ++i) {
    // Masking looks at the raw key and value; escaping comes after, on the text that is really
    // written.
    const std::string value = displayedAttributeValue(attrs[i].first, attrs[i].second->text(), reveal);
    out += "    \"" + escapeSpanJson(attrs[i].first) + "\": \"" + escapeSpanJson(value) + "\"";
    out += i + 1 < attrs.size() ? ",\n" : "\n";
  }
  out += "  }\n}";
  return out;
}

}  // namespace skorvel
