#pragma once

// The fleet's view of runtime detection: which inference runtime produced a trace, and its title.

#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "ZolvaTraceKit/Trace.h"

#include <string_view>

namespace skorvel {

// The detected runtime of a trace (never `all`).
TraceRuntimeFilter fleetRuntime(const zolva::tracekit::Trace& trace);
// "All", "CoreML", "Foundation Models", "MLX", "Ollama", "LM Studio", "llama.cpp", "OpenClaw Gateway",
// "HTTP API", "Other".
std::string_view fleetRuntimeTitle(TraceRuntimeFilter runtime);
// The case name ("coreML", "llamaCpp", ...).
std::string_view fleetRuntimeRawValue(TraceRuntimeFilter runtime);

}  // namespace skorvel
