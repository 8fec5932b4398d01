#pragma once

// Tells traces of an OpenClaw gateway (its live request capture or its diagnostics output) apart
// from all others, for the trace-list filter and the runtime classifier.

#include <optional>
#include <string_view>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class OpenClawTraceSource { gateway, diagnostics, other };

enum class OpenClawTraceSourceFilter { all, gateway, diagnostics };

std::string_view rawValue(OpenClawTraceSource source);
std::string_view rawValue(OpenClawTraceSourceFilter filter);
std::optional<OpenClawTraceSourceFilter> openClawTraceSourceFilterFromRawValue(std::string_view text);

// The classification of a loaded trace: by its id first, then by the attributes of its spans in
// order (never the resource's). Pure; any thread.
OpenClawTraceSource openClawSource(const zolva::tracekit::Trace& trace);

bool passes(OpenClawTraceSourceFilter filter, const zolva::tracekit::Trace& trace);

}  // namespace skorvel
