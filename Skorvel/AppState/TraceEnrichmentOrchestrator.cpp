/*
 * Keeps one enrichment snapshot and one status per trace, and runs the background tasks that
 * produce them. request() answers from the cache while the snapshot is fresh; otherwise it cancels
 * the task running for that trace, marks it as loading and spawns a new one that awaits the
 * coordinator. The result returns through apply(), which accepts it only when its token matches
 * the task registered for the key. Snapshots, statuses and tasks share the same key, and prune()
 * drops the entries of traces that are gone from all three.
 */
#include "Skorvel/AppState/TraceEnrichmentOrchestrator.h"

#include <unordered_set>
#include <utility>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Foundation/Date.h"

namespace skorvel {

namespace pc = platform::concurrency;
namespace tk = zolva::tracekit;

// The clock must count in the same unit and from the same origin as the generatedAt of the
// snapshots, since isSnapshotStale() subtracts one from the other.
TraceEnrichmentOrchestrator::TraceEnrichmentOrchestrator(std::shared_ptr<TraceEnrichmentCoordinator> coordinator,
                                                         std::function<double()> now)
    : coordinator_(coordinator ? std::move(coordinator) : std::make_shared<TraceEnrichmentCoordinator>()),
      now_(now ? std::move(now) : [] { return platform::foundation::currentDate(); }) {}

// The token is released before the cancellations, so a task that resumes because of them sees that
// the object is going away and does not call apply().
TraceEnrichmentOrchestrator::~TraceEnrichmentOrchestrator() {
  lifetime_.reset();
  for (auto& [key, task] : tasks_) task.handle.cancel();
}

// Only the trace ID counts: a trace that has grown keeps its key, and its new snapshot replaces
// the old one.
std::string TraceEnrichmentOrchestrator::cacheKey(const tk::Trace& trace) { return trace.traceID().text(); }

// One open span is enough to put the whole trace under the open limit; a span with start 10 and
// end 10 counts as open. A trace without spans gets the finished limit. An age exactly equal to
// the limit is still fresh.
bool TraceEnrichmentOrchestrator::isSnapshotStale(const TraceEnrichmentSnapshot& snapshot, const tk::Trace& trace,
                                                  double now) {
  double limit = finishedTraceFreshSeconds;
  for (const auto& span : trace.spans()) {
    // A span that has not ended (or has no length yet) means the trace may still grow.
    if (!(span.startTime < span.endTime)) {
      limit = openTraceFreshSeconds;
      break;
    }
  }
  return now - snapshot.generatedAt > limit;
}

// Returns whatever is cached, even when it is stale; freshness matters only to request().
std::optional<TraceEnrichmentSnapshot> TraceEnrichmentOrchestrator::snapshot(
    const std::optional<tk::Trace>& trace) const {
  if (!trace) return std::nullopt;
  const auto& cached = snapshots_.get();
  auto it = cached.find(cacheKey(*trace));
  if (it == cached.end()) return std::nullopt;
  return it->second;
}

void TraceEnrichmentOrchestrator::setStatus(const std::string& key, TraceEnrichmentStatus status) {
  const auto& current = statuses_.peek();
  if (auto it = current.find(key); it != current.end() && it->second == status) return;
  statuses_.mutate([&](auto& map) { map.insert_or_assign(key, std::move(status)); });
}

// A stale snapshot counts as well. After a failed or unavailable result with no earlier snapshot
// this is false again.
bool TraceEnrichmentOrchestrator::hasSnapshotOrTask(const tk::Trace& trace) const {
  const std::string key = cacheKey(trace);
  return tasks_.contains(key) || snapshots_.peek().contains(key);
}

void TraceEnrichmentOrchestrator::request(const tk::Trace& trace, const Settings& settings) {
  const std::string key = cacheKey(trace);
  if (!settings.enabled) {
    // A running task goes on and a cached snapshot stays readable.
    setStatus(key, TraceEnrichmentStatus::unavailable(disabledReason));
    return;
  }

  const auto& cached = snapshots_.peek();
  if (auto it = cached.find(key); it != cached.end() && !isSnapshotStale(it->second, trace, now_())) {
    const auto& statuses = statuses_.peek();
    auto status = statuses.find(key);
    // A fallback snapshot is cached like a ready one, and only the status tells them apart.
    // Setting ready here would hide the reason for the fallback.
    const bool isFallback =
        status != statuses.end() && std::holds_alternative<TraceEnrichmentStatus::Fallback>(status->second.value);
    if (!isFallback) setStatus(key, TraceEnrichmentStatus::ready(it->second.provider));
    return;
  }

  if (auto it = tasks_.find(key); it != tasks_.end()) it->second.handle.cancel();
  setStatus(key, TraceEnrichmentStatus::loading());

  // The settings are read now; later changes affect later requests only.
  TraceEnrichmentRequest enrichmentRequest{trace, settings.includePayloads, settings.maxLatencyMs};
  const std::uint64_t token = ++nextToken_;
  // Everything the task needs is passed as a parameter and so lives in its frame, including its
  // own share of the coordinator. The object itself is reached through self, and only after the
  // alive check.
  auto run = [](TraceEnrichmentOrchestrator* self, std::weak_ptr<int> alive,
                std::shared_ptr<TraceEnrichmentCoordinator> coordinator, TraceEnrichmentRequest request,
                std::string key, std::uint64_t token) -> pc::Task<void> {
    if (alive.expired()) co_return;
    TraceEnrichmentResolution resolution = co_await coordinator->enrich(std::move(request));
    // Cancellation ends the await above; a result that still reaches here for a replaced task is
    // dropped by the token check inside apply().
    const bool cancelled = co_await pc::currentTaskIsCancelled();
    if (cancelled || alive.expired()) co_return;
    self->apply(std::move(resolution), key, token);
  };
  auto handle = pc::spawn(pc::mainExecutor(), run(this, lifetime_, coordinator_, std::move(enrichmentRequest), key, token));
  // apply() looks the token up in this map, so the entry must be in place before the spawned task
  // delivers its result.
  tasks_.insert_or_assign(key, RegisteredTask{std::move(handle), token});
}

void TraceEnrichmentOrchestrator::apply(TraceEnrichmentResolution resolution, const std::string& key,
                                        std::uint64_t token) {
  auto registered = tasks_.find(key);
  // Only the newest task for a key speaks for it.
  if (registered == tasks_.end() || registered->second.token != token) return;
  std::visit(
      [&](auto& value) {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, TraceEnrichmentResolution::Ready>) {
          // Copied out first, because the snapshot is moved into the map before the status is set.
          const auto provider = value.snapshot.provider;
          snapshots_.mutate([&](auto& map) { map.insert_or_assign(key, std::move(value.snapshot)); });
          setStatus(key, TraceEnrichmentStatus::ready(provider));
        } else if constexpr (std::is_same_v<V, TraceEnrichmentResolution::Fallback>) {
          const auto provider = value.snapshot.provider;
          snapshots_.mutate([&](auto& map) { map.insert_or_assign(key, std::move(value.snapshot)); });
          setStatus(key, TraceEnrichmentStatus::fallback(provider, value.reason));
        } else if constexpr (std::is_same_v<V, TraceEnrichmentResolution::Unavailable>) {
          // Unavailable and failed results change the status only; an earlier snapshot stays
          // cached and readable.
          setStatus(key, TraceEnrichmentStatus::unavailable(value.reason));
        } else {
          setStatus(key, TraceEnrichmentStatus::failed(value.message));
        }
      },
      resolution.value);
  // Done for every accepted outcome, so an entry in tasks_ means that a result is still awaited.
  tasks_.erase(key);
}

// With A, B and C cached and only A and C passed in, B loses its snapshot and status and its task
// is cancelled. An empty list clears everything.
void TraceEnrichmentOrchestrator::prune(std::span<const tk::Trace> traces) {
  std::unordered_set<std::string> keep;
  keep.reserve(traces.size());
  for (const auto& trace : traces) keep.insert(cacheKey(trace));

  // Looks for something to remove first, so the tracked maps are not mutated when every key stays.
  auto pruned = [&](const auto& map) {
    for (const auto& [key, value] : map) {
      if (!keep.contains(key)) return true;
    }
    return false;
  };
  if (pruned(snapshots_.peek())) {
    snapshots_.mutate([&](auto& map) { std::erase_if(map, [&](const auto& entry) { return !keep.contains(entry.first); }); });
  }
  if (pruned(statuses_.peek())) {
    statuses_.mutate([&](auto& map) { std::erase_if(map, [&](const auto& entry) { return !keep.contains(entry.first); }); });
  }
  std::erase_if(tasks_, [&](const auto& entry) {
    if (keep.contains(entry.first)) return false;
    entry.second.handle.cancel();
    return true;
  });
}

}  // namespace skorvel
