#pragma once

// Integrity checks of one loaded trace: how each span's parent resolves (in the trace, in another
// loaded trace, nowhere), which spans a tree can place, how deep each sits, and the runtime evidence.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class SpanParentResolution { root, inTrace, inOtherTrace, missing };

/// "root", "inTrace", "inOtherTrace", "missing".
std::string_view rawValue(SpanParentResolution resolution);
std::optional<SpanParentResolution> spanParentResolutionFromRawValue(std::string_view raw);

struct SpanLinkRecord {
  std::string id;
  std::string spanName;
  std::optional<std::string> parentSpanID;
  SpanParentResolution parentResolution = SpanParentResolution::root;
  /// The file id of the loaded trace holding the parent (not the hex trace id).
  std::optional<std::string> parentTraceID;
  bool isTreeRenderable = false;
  bool isOrphaned = false;
  /// Ancestors inside the trace; absent when the chain leaves the trace or loops.
  std::optional<std::int64_t> depthEstimate;
  platform::foundation::Date startTime = 0;
  platform::foundation::Date endTime = 0;
  bool isError = false;

  friend bool operator==(const SpanLinkRecord&, const SpanLinkRecord&) = default;
};

struct TraceLinkDiagnostics {
  std::int64_t totalSpans = 0;
  std::int64_t rootCount = 0;
  std::int64_t linkedCount = 0;
  std::int64_t missingParentCount = 0;
  std::int64_t parentInOtherTraceCount = 0;
  std::int64_t treeRenderableCount = 0;
  std::int64_t orphanedCount = 0;
  /// One per span, in the trace's start-time order.
  std::vector<SpanLinkRecord> records;

  friend bool operator==(const TraceLinkDiagnostics&, const TraceLinkDiagnostics&) = default;
};

/// A field-for-field copy of one runtime evidence item.
using RuntimeEvidenceRecord = TraceRuntimeEvidence;

struct RuntimeDiagnostics {
  TraceRuntimeFilter detectedRuntime = TraceRuntimeFilter::other;
  TraceRuntimeDetectionConfidence confidence = TraceRuntimeDetectionConfidence::none;
  std::string reason;
  bool hasRuntimeSignal = false;
  bool hasMLXSignal = false;
  std::vector<RuntimeEvidenceRecord> evidence;

  friend bool operator==(const RuntimeDiagnostics&, const RuntimeDiagnostics&) = default;
};

struct TraceDiagnosticsSnapshot {
  platform::foundation::Date generatedAt = 0;
  std::string appVersion;
  std::string traceID;
  std::string traceFileID;
  std::string traceName;
  std::int64_t spanCount = 0;
  TraceLinkDiagnostics linkDiagnostics;
  RuntimeDiagnostics runtimeDiagnostics;

  friend bool operator==(const TraceDiagnosticsSnapshot&, const TraceDiagnosticsSnapshot&) = default;
};

class TraceDiagnosticsService {
public:
  TraceDiagnosticsService() = delete;

  /// The application's version text, as the build sets it.
  static std::string_view buildVersion();

  /// Nothing without a selected trace. Parents are also looked up in `allTraces`.
  static std::optional<TraceDiagnosticsSnapshot> buildSnapshot(const zolva::tracekit::Trace* selectedTrace,
                                                               std::span<const zolva::tracekit::Trace> allTraces);
  /// The same with the clock and version given: a missing version reads "unknown".
  static std::optional<TraceDiagnosticsSnapshot> buildSnapshot(const zolva::tracekit::Trace* selectedTrace,
                                                               std::span<const zolva::tracekit::Trace> allTraces,
                                                               platform::foundation::Date now,
                                                               std::optional<std::string> appVersion);

  static TraceLinkDiagnostics analyzeSpanLinks(const zolva::tracekit::Trace& trace,
                                               std::span<const zolva::tracekit::Trace> allTraces);
  static RuntimeDiagnostics analyzeRuntime(const zolva::tracekit::Trace& trace);
};

}  // namespace skorvel
