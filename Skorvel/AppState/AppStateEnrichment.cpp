// The application state's side of trace enrichment: requests read the enrichment settings at the
// moment they are made; the orchestrator holds the cache, the statuses and the tasks.
#include "Skorvel/AppState/AppState.h"

namespace skorvel {

namespace tk = zolva::tracekit;

std::optional<TraceEnrichmentSnapshot> AppState::traceEnrichment(const std::optional<tk::Trace>& trace) const {
  return enrichment_->snapshot(trace);
}

void AppState::requestEnrichment(const tk::Trace& trace) {
  TraceEnrichmentOrchestrator::Settings settings;
  settings.enabled = isTraceEnrichmentEnabled_.peek();
  settings.includePayloads = isTraceEnrichmentPayloadsEnabled_.peek();
  // As the member holds it; only the stored setting is clamped.
  settings.maxLatencyMs = traceEnrichmentMaxLatencyMs_.peek();
  enrichment_->request(trace, settings);
}

void AppState::requestEnrichmentIfAbsent(const tk::Trace& trace) {
  if (!enrichment_->hasSnapshotOrTask(trace)) requestEnrichment(trace);
}

const TraceEnrichmentSnapshot* AppState::cachedEnrichment(const tk::Trace& trace) const {
  const auto& snapshots = enrichment_->snapshotsByTraceID();
  auto it = snapshots.find(TraceEnrichmentOrchestrator::cacheKey(trace));
  return it == snapshots.end() ? nullptr : &it->second;
}

const std::map<std::string, TraceEnrichmentSnapshot>& AppState::enrichmentByTraceID() const {
  return enrichment_->snapshotsByTraceID();
}

const std::map<std::string, TraceEnrichmentStatus>& AppState::enrichmentStatusByTraceID() const {
  return enrichment_->statusByTraceID();
}

void AppState::pruneEnrichmentState(std::span<const tk::Trace> traces) { enrichment_->prune(traces); }

}  // namespace skorvel
