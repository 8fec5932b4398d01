#pragma once
// Which trace the diagnostics screen describes: its own picker choice, else the application's
// selection, else the newest loaded trace; and the texts the screen writes about it.
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Services/TraceDiagnostics.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::diagnostics {

// Newest first by file timestamp; equal timestamps by id ascending.
std::vector<const zolva::tracekit::Trace*> availableTraces(const std::vector<zolva::tracekit::Trace>& traces);
// The chosen trace when loaded, else the selection, else the first available trace.
const zolva::tracekit::Trace* activeTrace(const std::vector<const zolva::tracekit::Trace*>& available,
                                          const std::optional<std::string>& chosenTraceID,
                                          const std::optional<zolva::tracekit::Trace>& selectedTrace);
// The choice the screen takes on appearing: a present choice stays; else the selection's id,
// else the newest trace's id, else none.
std::optional<std::string> choiceOnAppear(const std::optional<std::string>& chosenTraceID,
                                          const std::optional<zolva::tracekit::Trace>& selectedTrace,
                                          const std::vector<const zolva::tracekit::Trace*>& available);
// When the application's selection changes while the screen shows: only an empty choice follows.
std::optional<std::string> choiceOnSelectionChange(const std::optional<std::string>& chosenTraceID,
                                                   const std::optional<std::string>& newSelectedID);

// The first 28 user-perceived characters of the name, " · ", the span count, " spans".
std::string pickerLabel(const zolva::tracekit::Trace& trace);
// "high", "medium", "low", "none".
std::string confidenceWord(TraceRuntimeDetectionConfidence confidence);
// "roots 1 · linked 3 · missing 0 · cross-trace 0".
std::string linkageSummary(const TraceLinkDiagnostics& link);
// "detected MLX · high · reason".
std::string runtimeSummary(const RuntimeDiagnostics& runtime);

}  // namespace skorvel::diagnostics
