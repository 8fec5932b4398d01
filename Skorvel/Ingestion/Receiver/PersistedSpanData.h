#pragma once

// The receiver's record of one span on its way into a trace file. It carries exactly the fields of
// the trace-file span record and is written in its JSON form, so the trace loader reads the
// receiver's files like those of instrumented apps.

#include <optional>
#include <string>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

using PersistedSpanData = zolva::tracekit::TelemetrySpan;

// One run of a trace file (the compact JSON array followed by ","); nullopt when a time or a double
// attribute value is not finite, which the JSON form cannot hold.
std::optional<std::string> encodePersistedSpanRun(const std::vector<PersistedSpanData>& spans);

}  // namespace skorvel
