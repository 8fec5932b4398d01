#include "Skorvel/Services/InsightsService.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Foundation/HugePages.h"
#include "Platform/Foundation/NumberText.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

int compareTies(const Trace& a, const Trace& b) {
  if (a.id() != b.id()) return a.id() < b.id() ? -1 : 1;
  // Both ids are fixed-width hex, so comparing the numbers compares the texts.
  if (a.traceID() != b.traceID()) return a.traceID() < b.traceID() ? -1 : 1;
  return 0;
}

const TelemetrySpan* preferredSpan(const TelemetrySpan* existing, const TelemetrySpan* candidate) {
  if (existing->hasEnded != candidate->hasEnded) return candidate->hasEnded ? candidate : existing;
  if (existing->endTime != candidate->endTime) return candidate->endTime > existing->endTime ? candidate : existing;
  if (existing->totalAttributeCount != candidate->totalAttributeCount)
    return candidate->totalAttributeCount > existing->totalAttributeCount ? candidate : existing;
  if (existing->attributes.size() != candidate->attributes.size())
    return candidate->attributes.size() > existing->attributes.size() ? candidate : existing;
  if (existing->events.size() != candidate->events.size())
    return candidate->events.size() > existing->events.size() ? candidate : existing;
  if (existing->links.size() != candidate->links.size())
    return candidate->links.size() > existing->links.size() ? candidate : existing;
  return existing;
}

constexpr std::size_t kSpansReleasedOnWorker = 10'000;

// What span order reads of a span, beside the span: sorting these small records instead of
// pointers to the spans keeps a long trace's sort within the cache.
struct SpanKey {
  double start = 0;
  double end = 0;
  std::uint64_t id = 0;
  TelemetrySpan* span = nullptr;
};

SpanKey keyOf(TelemetrySpan& span) { return {span.startTime, span.endTime, span.spanId.id, &span}; }

// Start, then end, then span id; span ids print as fixed-width hex, so the numeric order is the
// text order.
bool keyOrder(const SpanKey& a, const SpanKey& b) {
  if (a.start != b.start) return a.start < b.start;
  if (a.end != b.end) return a.end < b.end;
  return a.id < b.id;
}

// One span per span id across the pieces of one trace, in span order. Of the copies of one span,
// the first in span order stands until a later one is more complete (preferredSpan). The pieces
// give their spans up: a piece this merge alone holds hands them over without a copy.
std::vector<TelemetrySpan> deduplicatedSpans(std::vector<Trace> pieces) {
  std::vector<std::vector<TelemetrySpan>> owned;
  owned.reserve(pieces.size());
  std::size_t total = 0;
  for (Trace& piece : pieces) {
    owned.push_back(std::move(piece).takeSpans());
    total += owned.back().size();
  }
  std::vector<SpanKey> keys;
  keys.reserve(total);
  for (auto& spans : owned) {
    for (TelemetrySpan& span : spans) keys.push_back(keyOf(span));
  }
  // Files of one run usually arrive in order already.
  if (!std::is_sorted(keys.begin(), keys.end(), keyOrder)) std::stable_sort(keys.begin(), keys.end(), keyOrder);

  // Copies of one span sit side by side once sorted by id, in span order among themselves.
  std::vector<std::pair<std::uint64_t, std::size_t>> byId;
  byId.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) byId.emplace_back(keys[i].id, i);
  std::sort(byId.begin(), byId.end());
  std::vector<bool> dropped(keys.size(), false);
  bool replaced = false;
  for (std::size_t run = 0; run < byId.size();) {
    std::size_t next = run + 1;
    if (next == byId.size() || byId[next].first != byId[run].first) {
      run = next;
      continue;
    }
    SpanKey& standing = keys[byId[run].second];
    const TelemetrySpan* winner = standing.span;
    for (; next < byId.size() && byId[next].first == byId[run].first; ++next) {
      winner = preferredSpan(winner, keys[byId[next].second].span);
      dropped[byId[next].second] = true;
    }
    if (winner != standing.span) {
      standing = keyOf(*const_cast<TelemetrySpan*>(winner));
      replaced = true;
    }
    run = next;
  }
  std::size_t keptCount = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!dropped[i]) keys[keptCount++] = keys[i];
  }
  keys.resize(keptCount);
  // A more complete copy may start or end elsewhere than the one whose place it took.
  if (replaced) std::stable_sort(keys.begin(), keys.end(), keyOrder);

  std::vector<TelemetrySpan> out;
  out.reserve(keys.size());
  platform::foundation::prefaultForWriting(out);
  for (const SpanKey& key : keys) out.push_back(std::move(*key.span));
  // What the moves left behind goes on a worker, off the way to the merged trace's first picture.
  if (total >= kSpansReleasedOnWorker) {
    platform::concurrency::WorkerPool::shared().post([spent = std::move(owned)]() mutable { spent.clear(); });
  }
  return out;
}

}  // namespace

std::string_view InsightsMethodFilters::rawValue(InsightsMethodFilter filter) {
  switch (filter) {
    case InsightsMethodFilter::all: return "All";
    case InsightsMethodFilter::chat: return "Chat";
    case InsightsMethodFilter::tool: return "Tool";
    case InsightsMethodFilter::agent: return "Agent";
    case InsightsMethodFilter::embed: return "Embed";
  }
  return "All";
}

std::optional<InsightsMethodFilter> InsightsMethodFilters::fromRawValue(std::string_view raw) {
  for (InsightsMethodFilter filter : allCases) {
    if (rawValue(filter) == raw) return filter;
  }
  return std::nullopt;
}

bool InsightsService::newerFirst(const Trace& a, const Trace& b) {
  if (a.startTime() != b.startTime()) return a.startTime() > b.startTime();
  if (a.endTime() != b.endTime()) return a.endTime() > b.endTime();
  if (a.fileTimestamp() != b.fileTimestamp()) return a.fileTimestamp() > b.fileTimestamp();
  return compareTies(a, b) < 0;
}

bool InsightsService::olderFirst(const Trace& a, const Trace& b) {
  if (a.startTime() != b.startTime()) return a.startTime() < b.startTime();
  if (a.endTime() != b.endTime()) return a.endTime() < b.endTime();
  if (a.fileTimestamp() != b.fileTimestamp()) return a.fileTimestamp() < b.fileTimestamp();
  return compareTies(a, b) < 0;
}

std::vector<Trace> InsightsService::sortTracesNewestFirst(std::vector<Trace> traces) {
  std::stable_sort(traces.begin(), traces.end(), newerFirst);
  return traces;
}

std::vector<Trace> InsightsService::sortTracesOldestFirst(std::vector<Trace> traces) {
  std::stable_sort(traces.begin(), traces.end(), olderFirst);
  return traces;
}

std::vector<Trace> InsightsService::coalesceTracesByTraceID(std::vector<Trace> traces) {
  if (traces.size() < 2) return traces;
  // Groups in order of first appearance; members keep their input order.
  std::unordered_map<zolva::tracekit::TelemetryTraceId, std::size_t> groupOf;
  std::vector<std::vector<Trace>> groups;
  for (Trace& trace : traces) {
    auto [it, inserted] = groupOf.try_emplace(trace.traceID(), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(std::move(trace));
  }
  std::vector<Trace> taken;
  taken.reserve(groups.size());
  for (auto& group : groups) {
    if (group.size() == 1) {
      taken.push_back(std::move(group.front()));
      continue;
    }
    const zolva::tracekit::TelemetryTraceId traceID = group.front().traceID();
    std::vector<TelemetrySpan> merged = deduplicatedSpans(std::move(group));
    double earliest = merged.front().startTime;
    for (const TelemetrySpan& span : merged) earliest = std::min(earliest, span.startTime);
    // Milliseconds since the reference date; negative raised to 0, fraction dropped, and a value
    // that does not fit (or is not finite) falls back to 0 rather than reaching an integer cast.
    const double ms = std::max(0.0, std::trunc(earliest * 1000));
    const std::int64_t millis = platform::foundation::checkedInt64(ms).value_or(0);
    // The merged spans share one trace id, have one span per id and are named from a timestamp,
    // so making the trace cannot fail.
    auto built = Trace::make(fmt::format("{}-{}", millis, traceID.text()), std::move(merged));
    if (built) taken.push_back(std::move(*built));
  }
  return sortTracesNewestFirst(std::move(taken));
}

std::string InsightsService::formatDuration(double ms) {
  if (std::isnan(ms) || std::isinf(ms)) return ms < 0 ? "< 1ms" : "\u2014";
  if (ms < 1) return "< 1ms";
  if (ms < 1000) return fmt::format("{}ms", static_cast<std::int64_t>(ms));
  if (ms < 10000) return fmt::format("{:.1f}s", ms / 1000);
  if (ms < 60000) return fmt::format("{}s", static_cast<std::int64_t>(ms / 1000));
  if (ms < 3600000) {
    const auto minutes = static_cast<std::int64_t>(ms / 60000);
    const auto seconds = static_cast<std::int64_t>(std::fmod(ms, 60000) / 1000);
    return fmt::format("{}m {}s", minutes, seconds);
  }
  const auto hours = platform::foundation::checkedInt64(std::trunc(ms / 3600000));
  if (!hours) return "\u2014";
  const auto minutes = static_cast<std::int64_t>(std::fmod(ms, 3600000) / 60000);
  return fmt::format("{}h {}m", *hours, minutes);
}

}  // namespace skorvel
