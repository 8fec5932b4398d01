#include "Skorvel/Services/InsightsService.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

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

// Span ids print as fixed-width hex, so the numeric order is the text order.
bool spanOrder(const TelemetrySpan* a, const TelemetrySpan* b) {
  if (a->startTime != b->startTime) return a->startTime < b->startTime;
  if (a->endTime != b->endTime) return a->endTime < b->endTime;
  return a->spanId.id < b->spanId.id;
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

constexpr std::size_t kSpansPerCopyThread = 10'000;
constexpr std::size_t kMaxCopyThreads = 4;

std::vector<TelemetrySpan> deduplicatedSpans(const std::vector<const Trace*>& traces) {
  std::vector<const TelemetrySpan*> all;
  for (const Trace* trace : traces) {
    for (const TelemetrySpan& span : trace->spanVector()) all.push_back(&span);
  }
  std::stable_sort(all.begin(), all.end(), spanOrder);
  std::unordered_map<std::uint64_t, std::size_t> slot;
  std::vector<const TelemetrySpan*> kept;
  for (const TelemetrySpan* span : all) {
    auto [it, inserted] = slot.try_emplace(span->spanId.id, kept.size());
    if (inserted) {
      kept.push_back(span);
    } else {
      kept[it->second] = preferredSpan(kept[it->second], span);
    }
  }
  std::stable_sort(kept.begin(), kept.end(), spanOrder);
  // The copies of a large trace are made on a few threads: a span's attributes are many small
  // allocations, and the merge of a long run's files is on the way to its first picture.
  std::vector<TelemetrySpan> out(kept.size());
  const std::size_t threads = std::clamp<std::size_t>(kept.size() / kSpansPerCopyThread, 1, kMaxCopyThreads);
  auto copy = [&](std::size_t part) {
    const std::size_t begin = kept.size() * part / threads, end = kept.size() * (part + 1) / threads;
    for (std::size_t i = begin; i < end; ++i) out[i] = *kept[i];
  };
  {
    std::vector<std::jthread> helpers;
    std::size_t part = 1;
    for (; part < threads; ++part) {
      try {
        helpers.emplace_back(copy, part);
      } catch (const std::system_error&) {
        break;
      }
    }
    for (std::size_t rest = part; rest < threads; ++rest) copy(rest);
    copy(0);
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

std::vector<Trace> InsightsService::coalesceTracesByTraceID(const std::vector<Trace>& traces) {
  if (traces.size() < 2) return traces;
  // Groups in order of first appearance; members keep their input order.
  std::unordered_map<zolva::tracekit::TelemetryTraceId, std::size_t> groupOf;
  std::vector<std::vector<const Trace*>> groups;
  for (const Trace& trace : traces) {
    auto [it, inserted] = groupOf.try_emplace(trace.traceID(), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(&trace);
  }
  std::vector<Trace> taken;
  taken.reserve(groups.size());
  for (const auto& group : groups) {
    if (group.size() == 1) {
      taken.push_back(*group.front());
      continue;
    }
    std::vector<TelemetrySpan> merged = deduplicatedSpans(group);
    if (!merged.empty()) {
      double earliest = merged.front().startTime;
      for (const TelemetrySpan& span : merged) earliest = std::min(earliest, span.startTime);
      // Milliseconds since the reference date; negative raised to 0, fraction dropped, and a value
      // that does not fit (or is not finite) falls back to 0 rather than reaching an integer cast.
      const double ms = std::max(0.0, std::trunc(earliest * 1000));
      const std::int64_t millis = platform::foundation::checkedInt64(ms).value_or(0);
      std::string fileName = fmt::format("{}-{}", millis, group.front()->traceID().text());
      if (auto built = Trace::make(std::move(fileName), std::move(merged))) {
        taken.push_back(std::move(*built));
        continue;
      }
    }
    const Trace* latest = group.front();
    for (const Trace* trace : group) {
      if (trace->startTime() > latest->startTime()) latest = trace;
    }
    taken.push_back(*latest);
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
