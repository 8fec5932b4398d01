#include "ZolvaTraceKit/Trace.h"

#include <algorithm>

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

namespace zolva::tracekit {

std::string_view description(TraceModelError error) {
  switch (error) {
    case TraceModelError::emptySpans: return "emptySpans";
    case TraceModelError::invalidFileName: return "invalidFileName";
    case TraceModelError::mismatchedTraceIds: return "mismatchedTraceIds";
    case TraceModelError::duplicateSpanIds: return "duplicateSpanIds";
  }
  return "invalidFileName";
}

std::optional<TelemetryDate> TraceFileNameParser::timestamp(std::string_view name) {
  // The leading run of numeric characters must be ASCII digits only. Scan the ASCII digits, then look
  // at what ends the run: another numeric character (any script) or a mark that joins the last digit
  // into a non-ASCII character both make the run unreadable.
  std::size_t end = 0;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  if (end == 0) return std::nullopt;
  if (end < name.size() && static_cast<unsigned char>(name[end]) >= 0x80) {
    std::size_t pos = end;
    auto cp = platform::foundation::decodeUtf8(name, pos);
    if (cp) {
      if (platform::foundation::hasNumericType(*cp)) return std::nullopt;
      if (platform::foundation::graphemeCount(name.substr(0, pos)) ==
          platform::foundation::graphemeCount(name.substr(0, end))) {
        return std::nullopt;
      }
    }
  }
  auto millis = platform::foundation::parseUInt64(name.substr(0, end));
  if (!millis) return std::nullopt;
  return static_cast<double>(*millis) / 1000.0;
}

const TraceSpanFacts* TraceSpanFactsCache::gather() const {
  std::lock_guard lock(mutex_);
  if (const TraceSpanFacts* ready = ready_.load(std::memory_order_relaxed)) return ready;
  facts_.reserve(std::max<std::size_t>(spans_->size(), 1));
  for (const auto& span : *spans_) facts_.push_back(of(span));
  ready_.store(facts_.data(), std::memory_order_release);
  return facts_.data();
}

std::vector<TelemetrySpan> TraceSpanList::toVector() const {
  std::vector<TelemetrySpan> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.push_back(*items_[i]);
  return out;
}

std::expected<Trace, TraceModelError> Trace::make(std::string fileName, std::vector<TelemetrySpan> spans) {
  if (spans.empty()) return std::unexpected(TraceModelError::emptySpans);
  auto timestamp = TraceFileNameParser::timestamp(fileName);
  if (!timestamp) return std::unexpected(TraceModelError::invalidFileName);
  const TelemetryTraceId traceID = spans.front().traceId;
  for (const auto& span : spans) {
    if (span.traceId != traceID) return std::unexpected(TraceModelError::mismatchedTraceIds);
  }
  auto storage = std::make_shared<Storage>();
  storage->spans = std::move(spans);
  const auto& all = storage->spans;

  // Sorted ids find a repeat without a node per span, and serve lookups by id afterwards. The
  // facts are gathered in the same pass; the ordering and the roots below read them, not the spans.
  // They live only while the trace is made: the trace's facts cache gathers them again when a walk
  // first asks, so a trace that is only listed keeps none.
  std::vector<TraceSpanFacts> gathered;
  storage->byId.reserve(all.size());
  gathered.reserve(all.size());
  for (const auto& span : all) {
    storage->byId.emplace_back(span.spanId.id, &span);
    gathered.push_back(TraceSpanFactsCache::of(span));
  }
  std::sort(storage->byId.begin(), storage->byId.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < storage->byId.size(); ++i) {
    if (storage->byId[i - 1].first == storage->byId[i].first) {
      return std::unexpected(TraceModelError::duplicateSpanIds);
    }
  }

  storage->id = std::move(fileName);
  storage->fileTimestamp = *timestamp;
  storage->traceID = traceID;

  storage->given.reserve(all.size());
  for (const auto& span : all) storage->given.push_back(&span);
  const TelemetrySpan* base = all.data();
  const TraceSpanFacts* facts = gathered.data();
  auto factsOf = [base, facts](const TelemetrySpan* span) -> const TraceSpanFacts& { return facts[span - base]; };
  auto startThenEnd = [&factsOf](const TelemetrySpan* a, const TelemetrySpan* b) {
    const TraceSpanFacts& x = factsOf(a);
    const TraceSpanFacts& y = factsOf(b);
    if (x.startTime < y.startTime) return true;
    return x.startTime == y.startTime && x.endTime < y.endTime;
  };
  // Merged and recorded spans usually come in start order already; then the given order serves as
  // the ordered one too.
  if (!std::is_sorted(storage->given.begin(), storage->given.end(), startThenEnd)) {
    storage->ordered = storage->given;
    std::stable_sort(storage->ordered.begin(), storage->ordered.end(), startThenEnd);
  }
  const auto& ordered = storage->orderedList();

  double start = factsOf(ordered.front()).startTime;
  double end = factsOf(ordered.front()).endTime;
  bool hasError = false;
  for (const TelemetrySpan* span : ordered) {
    const TraceSpanFacts& f = factsOf(span);
    start = std::min(start, f.startTime);
    end = std::max(end, f.endTime);
    if (!f.hasParent) {
      storage->rootsStart = storage->roots.empty() ? f.startTime : std::min(storage->rootsStart, f.startTime);
      storage->rootsEnd = storage->roots.empty() ? f.endTime : std::max(storage->rootsEnd, f.endTime);
      storage->roots.push_back(span);
    }
    if (f.isError) hasError = true;
  }
  storage->startTime = start;
  storage->endTime = end;
  storage->duration = end - start;
  storage->hasError = hasError;
  storage->displayName = storage->roots.empty() ? ordered.front()->name : storage->roots.front()->name;
  return Trace(std::move(storage));
}

std::vector<TelemetrySpan> Trace::takeSpans() && {
  std::shared_ptr<const Storage> storage = std::move(storage_);
  if (!storage) return {};
  // The storage was made mutable by make(); only its last holder may move its spans away.
  if (storage.use_count() == 1) return std::move(const_cast<Storage&>(*storage).spans);
  return storage->spans;
}

const TelemetrySpan* Trace::span(TelemetrySpanId id) const {
  const auto& index = storage_->byId;
  auto it = std::lower_bound(index.begin(), index.end(), id.id,
                             [](const auto& entry, std::uint64_t value) { return entry.first < value; });
  return it != index.end() && it->first == id.id ? it->second : nullptr;
}

std::size_t Trace::depth(const TelemetrySpan& span) const {
  std::size_t depth = 0;
  const TelemetrySpan* current = &span;
  const std::size_t limit = storage_->spans.size();
  while (current->parentSpanId && depth < limit) {
    const TelemetrySpan* parent = this->span(*current->parentSpanId);
    if (!parent) break;
    ++depth;
    current = parent;
  }
  return std::min(depth, limit > 0 ? limit - 1 : 0);
}

}  // namespace zolva::tracekit
