/*
 * Builds a snapshot of one trace's health from two independent analyses, one of parent links and
 * one of runtime evidence. The link analysis first indexes the trace's own spans and the spans of
 * all loaded traces by id, then makes a record per span and adds it to the totals. Depths come
 * from walking up the parent chain, with results remembered across spans. The runtime analysis
 * takes over the classifier's findings and derives two flags from the evidence. Neither changes
 * the traces, and the maps of pointers into them live only during the call.
 */
#include "Skorvel/Services/TraceDiagnostics.h"

#include <unordered_map>
#include <unordered_set>

#ifndef SKORVEL_APP_VERSION
// An empty text stands for no version; the shorter buildSnapshot passes it on as absent, which
// then reads "unknown".
#define SKORVEL_APP_VERSION ""
#endif

namespace skorvel {

namespace {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

}  // namespace

std::string_view rawValue(SpanParentResolution resolution) {
  switch (resolution) {
    case SpanParentResolution::root: return "root";
    case SpanParentResolution::inTrace: return "inTrace";
    case SpanParentResolution::inOtherTrace: return "inOtherTrace";
    case SpanParentResolution::missing: return "missing";
  }
  return "missing";
}

std::optional<SpanParentResolution> spanParentResolutionFromRawValue(std::string_view raw) {
  // Searching through rawValue keeps the texts in one place. A new enumerator has to be added to
  // this list too, or its text cannot be read back. Matching is exact, including case.
  for (auto r : {SpanParentResolution::root, SpanParentResolution::inTrace, SpanParentResolution::inOtherTrace,
                 SpanParentResolution::missing}) {
    if (rawValue(r) == raw) return r;
  }
  return std::nullopt;
}

std::string_view TraceDiagnosticsService::buildVersion() { return SKORVEL_APP_VERSION; }

std::optional<TraceDiagnosticsSnapshot> TraceDiagnosticsService::buildSnapshot(const Trace* selectedTrace,
                                                                               std::span<const Trace> allTraces) {
  const std::string_view version = buildVersion();
  return buildSnapshot(selectedTrace, allTraces, platform::foundation::currentDate(),
                       version.empty() ? std::nullopt : std::optional<std::string>(version));
}

std::optional<TraceDiagnosticsSnapshot> TraceDiagnosticsService::buildSnapshot(const Trace* selectedTrace,
                                                                               std::span<const Trace> allTraces,
                                                                               platform::foundation::Date now,
                                                                               std::optional<std::string> appVersion) {
  if (!selectedTrace) return std::nullopt;
  TraceDiagnosticsSnapshot snapshot;
  snapshot.generatedAt = now;
  snapshot.appVersion = appVersion ? std::move(*appVersion) : "unknown";
  snapshot.traceID = selectedTrace->traceID().text();
  snapshot.traceFileID = selectedTrace->id();
  snapshot.traceName = selectedTrace->displayName();
  snapshot.spanCount = static_cast<std::int64_t>(selectedTrace->spanCount());
  snapshot.linkDiagnostics = analyzeSpanLinks(*selectedTrace, allTraces);
  snapshot.runtimeDiagnostics = analyzeRuntime(*selectedTrace);
  return snapshot;
}

TraceLinkDiagnostics TraceDiagnosticsService::analyzeSpanLinks(const Trace& trace, std::span<const Trace> allTraces) {
  // Span ids compare as numbers; equal numbers are equal 16-digit hex texts.
  std::unordered_map<std::uint64_t, const TelemetrySpan*> spanIndex;
  spanIndex.reserve(trace.spanCount());
  // emplace keeps the first span when an id repeats, so later duplicates do not take part in the
  // parent walk.
  for (const TelemetrySpan& span : trace.spanVector()) spanIndex.emplace(span.spanId.id, &span);

  // For each span id of every loaded trace, the smallest id of a trace holding it.
  std::unordered_map<std::uint64_t, const std::string*> owner;
  for (const Trace& other : allTraces) {
    const std::string* id = &other.id();
    for (const TelemetrySpan& span : other.spanVector()) {
      auto [it, inserted] = owner.try_emplace(span.spanId.id, id);
      // Taking the smallest id makes the answer independent of the order of allTraces: a span held
      // by traces "b" and "a" is owned by "a" whichever comes first.
      if (!inserted && *id < *it->second) it->second = id;
    }
  }

  // Depths, filled in as chains are walked, so each span is visited once overall.
  // Absent from the map: not walked yet; nullopt: no estimate.
  std::unordered_map<std::uint64_t, std::optional<std::int64_t>> depthOf;
  depthOf.reserve(trace.spanCount());
  // Walks up from a span until it meets a known depth, a root, a loop or a parent outside the
  // trace, then gives every span on the path its result. Only the first two endings can supply a
  // depth.
  auto depthEstimate = [&](std::uint64_t start) -> std::optional<std::int64_t> {
    std::vector<std::uint64_t> path;
    std::unordered_set<std::uint64_t> visited;
    std::uint64_t current = start;
    std::optional<std::int64_t> base;  // depth of the node where the walk ended
    bool known = false;
    while (true) {
      if (auto it = depthOf.find(current); it != depthOf.end()) {
        // The remembered result may itself be "no estimate", which then passes down to the whole
        // path.
        base = it->second;
        known = true;
        break;
      }
      if (!visited.insert(current).second) break;  // loop: no estimate
      const auto found = spanIndex.find(current);
      if (found == spanIndex.end()) break;
      path.push_back(current);
      const TelemetrySpan& span = *found->second;
      if (!span.parentSpanId) {
        base = -1;  // the root itself sits at depth 0, pushed last on the path
        known = true;
        break;
      }
      // The chain leaves the trace here, so known stays false and every span walked gets no
      // estimate, not a depth counted from the topmost one present.
      if (!spanIndex.contains(span.parentSpanId->id)) break;
      current = span.parentSpanId->id;
    }
    // path holds the walked spans from the start up to the last one; assign from the top down.
    std::optional<std::int64_t> depth = known ? base : std::nullopt;
    // For root A, child B and grandchild C, a walk from C leaves the path C, B, A and base -1;
    // going backwards gives A 0, B 1, C 2. A later child of C finds 2 at once and gets 3.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      if (depth) ++*depth;
      depthOf[*it] = depth;
    }
    return depthOf[start];
  };

  TraceLinkDiagnostics d;
  d.records.reserve(trace.spanCount());
  for (const TelemetrySpan& span : trace.orderedSpans()) {
    SpanLinkRecord r;
    r.id = span.spanId.text();
    r.spanName = span.name;
    if (!span.parentSpanId) {
      r.parentResolution = SpanParentResolution::root;
    } else {
      r.parentSpanID = span.parentSpanId->text();
      // The trace itself is asked before the owner map. An id that also occurs in another loaded
      // trace therefore still counts as linked here.
      if (spanIndex.contains(span.parentSpanId->id)) {
        r.parentResolution = SpanParentResolution::inTrace;
        r.parentTraceID = trace.id();
      } else if (auto it = owner.find(span.parentSpanId->id); it != owner.end()) {
        r.parentResolution = SpanParentResolution::inOtherTrace;
        r.parentTraceID = *it->second;
      } else {
        r.parentResolution = SpanParentResolution::missing;
      }
    }
    r.isTreeRenderable =
        r.parentResolution == SpanParentResolution::root || r.parentResolution == SpanParentResolution::inTrace;
    r.isOrphaned = span.parentSpanId.has_value() && !r.isTreeRenderable;
    r.depthEstimate = depthEstimate(span.spanId.id);
    r.startTime = span.startTime;
    r.endTime = span.endTime;
    r.isError = span.status.isError();

    // Each record raises exactly one of these four counters, so together they add up to
    // totalSpans.
    switch (r.parentResolution) {
      case SpanParentResolution::root: ++d.rootCount; break;
      case SpanParentResolution::inTrace: ++d.linkedCount; break;
      case SpanParentResolution::inOtherTrace: ++d.parentInOtherTraceCount; break;
      case SpanParentResolution::missing: ++d.missingParentCount; break;
    }
    if (r.isTreeRenderable) ++d.treeRenderableCount;
    if (r.isOrphaned) ++d.orphanedCount;
    // The record is moved away, so the counters above have to read it first.
    d.records.push_back(std::move(r));
  }
  d.totalSpans = static_cast<std::int64_t>(d.records.size());
  return d;
}

RuntimeDiagnostics TraceDiagnosticsService::analyzeRuntime(const Trace& trace) {
  TraceRuntimeClassification c = TraceRuntimeClassifier::classify(trace);
  RuntimeDiagnostics r;
  r.detectedRuntime = c.runtime;
  r.confidence = c.confidence;
  r.reason = std::move(c.reason);
  r.evidence = std::move(c.evidence);
  // Reads r.evidence because c.evidence has just been moved from. A signal key sets the first flag
  // whatever its value. The second needs a matched MLX runtime or a normalized value containing
  // lower-case "mlx", so one item can set both.
  for (const RuntimeEvidenceRecord& e : r.evidence) {
    for (const std::string& key : TraceRuntimeClassifier::runtimeSignalKeys) {
      if (e.key == key) r.hasRuntimeSignal = true;
    }
    if (e.matchedRuntime == TraceRuntimeFilter::mlx || e.normalizedValue.find("mlx") != std::string::npos)
      r.hasMLXSignal = true;
  }
  return r;
}

}  // namespace skorvel
