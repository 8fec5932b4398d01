#pragma once

// Tells traces of an OpenClaw gateway (its live request capture or its diagnostics output) apart
// from all others, for the trace-list filter and the runtime classifier.

#include <optional>
#include <string_view>

#include "Skorvel/App/SettingsEnums.h"
#include "Skorvel/Services/OpenClawTraceSourceKind.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// The filter itself is the settings enumeration (Skorvel/App/SettingsEnums.h), with its raw values.

std::string_view rawValue(OpenClawTraceSource source);
std::optional<OpenClawTraceSourceFilter> openClawTraceSourceFilterFromRawValue(std::string_view text);

// The classification of a loaded trace: by its id first, then by the attributes of its spans in
// order (never the resource's). Pure; any thread.
OpenClawTraceSource openClawSource(const zolva::tracekit::Trace& trace);

bool passes(OpenClawTraceSourceFilter filter, const zolva::tracekit::Trace& trace);

}  // namespace skorvel
