#pragma once
// The span JSON document of the inline step detail's JSON tab and its copy: name, ids, status,
// kind, times and attributes as JSON strings, two-space indented, no line feed after the last line.
// Credential-like attribute values stay masked unless revealed.
#include <string>
#include <string_view>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

// "Error", "Completed" or "Running" (the shared running rule).
const char* spanStatusText(const zolva::tracekit::TelemetrySpan& span);
// "Internal", "Server", "Client", "Producer", "Consumer".
const char* spanKindTitle(zolva::tracekit::TelemetrySpanKind kind);

// Backslash and quotation mark escaped; line feed, carriage return and tab as \n \r \t; every other
// control character below U+0020 as \u00XX, so the document always parses.
std::string escapeSpanJson(std::string_view text);

std::string spanJsonDocument(const zolva::tracekit::TelemetrySpan& span, bool revealCredentials = false);

}  // namespace skorvel
