#pragma once
// Runs the enrichment coordinator for the application state: one cached snapshot and one status
// per trace id, at most one task per trace id, fresh snapshots reused, stale ones recomputed, and
// the state of traces that are no longer loaded dropped. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Insights/TraceEnrichment.h"
#include "Skorvel/Insights/Enrichment/TraceEnrichmentService.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class TraceEnrichmentOrchestrator {
 public:
  // What a request copies from the settings at the moment it is made.
  struct Settings {
    bool enabled = true;
    bool includePayloads = true;
    std::int64_t maxLatencyMs = 1200;
  };

  static constexpr const char* disabledReason = "AI enrichment disabled in settings.";
  // Freshness limits: a trace with a span still open changes quickly, a finished one does not.
  static constexpr double openTraceFreshSeconds = 300;
  static constexpr double finishedTraceFreshSeconds = 86'400;

  // `now` gives the current date (seconds since 2001-01-01 UTC); the system clock when unset.
  explicit TraceEnrichmentOrchestrator(std::shared_ptr<TraceEnrichmentCoordinator> coordinator,
                                       std::function<double()> now = {});
  // Cancels every task; results still in flight are dropped.
  ~TraceEnrichmentOrchestrator();
  TraceEnrichmentOrchestrator(const TraceEnrichmentOrchestrator&) = delete;
  TraceEnrichmentOrchestrator& operator=(const TraceEnrichmentOrchestrator&) = delete;

  // The lower-case 32-digit hex trace id: traces sharing a trace id share one entry.
  static std::string cacheKey(const zolva::tracekit::Trace& trace);
  static bool isSnapshotStale(const TraceEnrichmentSnapshot& snapshot, const zolva::tracekit::Trace& trace,
                              double now);

  // The cached snapshot, stale or not; none without a trace or a snapshot.
  std::optional<TraceEnrichmentSnapshot> snapshot(const std::optional<zolva::tracekit::Trace>& trace) const;
  void request(const zolva::tracekit::Trace& trace, const Settings& settings);
  // Keeps the state of the given traces only; tasks of the others are cancelled.
  void prune(std::span<const zolva::tracekit::Trace> traces);

  const std::map<std::string, TraceEnrichmentSnapshot>& snapshotsByTraceID() const { return snapshots_.get(); }
  const std::map<std::string, TraceEnrichmentStatus>& statusByTraceID() const { return statuses_.get(); }
  std::size_t taskCount() const { return tasks_.size(); }
  // Whether the trace's id has a snapshot or a task running for it.
  bool hasSnapshotOrTask(const zolva::tracekit::Trace& trace) const;

 private:
  struct RegisteredTask {
    platform::concurrency::TaskHandle<void> handle;
    std::uint64_t token = 0;
  };

  void setStatus(const std::string& key, TraceEnrichmentStatus status);
  // Takes the resolution: a large trace's snapshot is moved into the cache, not copied on the main thread.
  void apply(TraceEnrichmentResolution resolution, const std::string& key, std::uint64_t token);

  std::shared_ptr<TraceEnrichmentCoordinator> coordinator_;
  std::function<double()> now_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  platform::ui::Tracked<std::map<std::string, TraceEnrichmentSnapshot>> snapshots_;
  platform::ui::Tracked<std::map<std::string, TraceEnrichmentStatus>> statuses_;
  std::map<std::string, RegisteredTask> tasks_;
  // Each started task gets the next token; only the registered one may apply its result.
  std::uint64_t nextToken_ = 0;
};

}  // namespace skorvel
