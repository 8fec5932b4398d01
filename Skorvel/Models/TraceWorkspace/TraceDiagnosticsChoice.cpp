/*
 * Decides which trace the diagnostics describe and writes the short texts about it. The available
 * list is sorted first, because the later fallbacks take its front as the newest trace. Choices
 * are kept as ids and resolved to a trace on each call, so a choice can outlast the trace it
 * names.
 */
#include "Skorvel/Models/TraceWorkspace/TraceDiagnosticsChoice.h"

#include <algorithm>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::diagnostics {

using zolva::tracekit::Trace;

std::vector<const Trace*> availableTraces(const std::vector<Trace>& traces) {
  std::vector<const Trace*> out;
  out.reserve(traces.size());
  // The pointers refer to elements of `traces`, so they hold only until that vector is changed or
  // destroyed.
  for (const auto& t : traces) out.push_back(&t);
  std::stable_sort(out.begin(), out.end(), [](const Trace* a, const Trace* b) {
    if (a->fileTimestamp() != b->fileTimestamp()) return a->fileTimestamp() > b->fileTimestamp();
    return a->id() < b->id();
  });
  return out;
}

const Trace* activeTrace(const std::vector<const Trace*>& available, const std::optional<std::string>& chosenTraceID,
                         const std::optional<Trace>& selectedTrace) {
  // An id that matches no available trace is no error: the search falls through to the selection.
  if (chosenTraceID)
    for (const Trace* t : available)
      if (t->id() == *chosenTraceID) return t;
  // Points into the caller's optional, not into `available`, so it is valid only as long as that
  // optional keeps its value.
  if (selectedTrace) return &*selectedTrace;
  return available.empty() ? nullptr : available.front();
}

std::optional<std::string> choiceOnAppear(const std::optional<std::string>& chosenTraceID,
                                          const std::optional<Trace>& selectedTrace,
                                          const std::vector<const Trace*>& available) {
  // Kept without checking that the trace is loaded; activeTrace does the falling back.
  if (chosenTraceID) return chosenTraceID;
  if (selectedTrace) return selectedTrace->id();
  if (!available.empty()) return available.front()->id();
  return std::nullopt;
}

std::optional<std::string> choiceOnSelectionChange(const std::optional<std::string>& chosenTraceID,
                                                   const std::optional<std::string>& newSelectedID) {
  // With neither a choice nor a new selection the result stays empty.
  return chosenTraceID ? chosenTraceID : newSelectedID;
}

std::string pickerLabel(const Trace& trace) {
  return std::string(platform::foundation::prefixGraphemes(trace.displayName(), 28)) + " \u00B7 " +
         std::to_string(trace.spanCount()) + " spans";
}

std::string confidenceWord(TraceRuntimeDetectionConfidence confidence) { return std::string(rawValue(confidence)); }

std::string linkageSummary(const TraceLinkDiagnostics& l) {
  const std::string dot = " \u00B7 ";
  return "roots " + std::to_string(l.rootCount) + dot + "linked " + std::to_string(l.linkedCount) + dot + "missing " +
         std::to_string(l.missingParentCount) + dot + "cross-trace " + std::to_string(l.parentInOtherTraceCount);
}

std::string runtimeSummary(const RuntimeDiagnostics& r) {
  const std::string dot = " \u00B7 ";
  return "detected " + std::string(TraceRuntimeFilters::shortName(r.detectedRuntime)) + dot + confidenceWord(r.confidence) +
         dot + r.reason;
}

}  // namespace skorvel::diagnostics
