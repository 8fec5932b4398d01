#pragma once
// Where an OpenClaw trace came from: the gateway's live request capture, its diagnostics output,
// or neither. The runtime classifier reads it and the trace-list filter tells traces apart by it.

namespace skorvel {

enum class OpenClawTraceSource { gateway, diagnostics, other };

}  // namespace skorvel
