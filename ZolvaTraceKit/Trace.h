#pragma once

// One trace: the spans of one trace id, validated once and immutable afterwards. Copies share the
// same storage, so passing traces around is cheap. Traces have no equality; tell them apart by id().

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZolvaTraceKit/SlotIterator.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace zolva::tracekit {

enum class TraceModelError {
  emptySpans,
  invalidFileName,
  mismatchedTraceIds,
  duplicateSpanIds,
};

// The case name: "emptySpans", "invalidFileName", "mismatchedTraceIds", "duplicateSpanIds".
std::string_view description(TraceModelError error);

// The name rule of trace names: the leading run of numeric characters, read as unsigned 64-bit
// milliseconds since 2001-01-01 UTC.
struct TraceFileNameParser {
  TraceFileNameParser() = delete;
  static std::optional<TelemetryDate> timestamp(std::string_view name);
};

class Trace;

// What a walk over every span of a large trace reads of each one, gathered once when the trace is
// made. A span takes several cache lines and a trace of 100,000 spans is far larger than the cache,
// so a walk that reads these records instead of the spans stays within the cache.
struct TraceSpanFacts {
  std::uint64_t spanId = 0;
  std::uint64_t parentSpanId = 0;  // meaningful with hasParent
  TelemetryDate startTime = 0;
  TelemetryDate endTime = 0;
  bool hasParent = false;
  bool isError = false;  // the status is the error case
  bool hasEnded = false;
};

// The facts of a trace's spans, gathered the first time a walk asks for them: a trace that is
// only listed keeps no copy (4 MB for a trace of 100,000 spans). Safe to ask from any thread.
class TraceSpanFactsCache {
 public:
  explicit TraceSpanFactsCache(const std::vector<TelemetrySpan>& spans) : spans_(&spans) {}
  TraceSpanFactsCache(const TraceSpanFactsCache&) = delete;
  TraceSpanFactsCache& operator=(const TraceSpanFactsCache&) = delete;

  // One record per span, in the order of the spans it was made over.
  const TraceSpanFacts* data() const {
    if (const TraceSpanFacts* ready = ready_.load(std::memory_order_acquire)) return ready;
    return gather();
  }
  static TraceSpanFacts of(const TelemetrySpan& span) {
    return {.spanId = span.spanId.id,
            .parentSpanId = span.parentSpanId ? span.parentSpanId->id : 0,
            .startTime = span.startTime,
            .endTime = span.endTime,
            .hasParent = span.parentSpanId.has_value(),
            .isError = span.status.isError(),
            .hasEnded = span.hasEnded};
  }

 private:
  const TraceSpanFacts* gather() const;

  const std::vector<TelemetrySpan>* spans_;
  mutable std::atomic<const TraceSpanFacts*> ready_{nullptr};
  mutable std::mutex mutex_;
  mutable std::vector<TraceSpanFacts> facts_;
};

// A read-only list of spans that belongs to a trace; it keeps the trace's storage alive, so it may
// outlive the Trace it came from. Random access, iterates as `const TelemetrySpan&`.
class TraceSpanList {
 public:
  struct SpanAccess {
    using value_type = TelemetrySpan;
    using reference = const TelemetrySpan&;
    using pointer = const TelemetrySpan*;
    static reference get(const TelemetrySpan* const* p) { return **p; }
    static pointer arrow(const TelemetrySpan* const* p) { return *p; }
  };
  using iterator = SlotIterator<const TelemetrySpan*, SpanAccess>;
  using const_iterator = iterator;
  using value_type = TelemetrySpan;
  using size_type = std::size_t;

  TraceSpanList() = default;

  iterator begin() const { return iterator(items_); }
  iterator end() const { return iterator(items_ + count_); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const TelemetrySpan& operator[](std::size_t i) const { return *items_[i]; }
  const TelemetrySpan& front() const { return *items_[0]; }
  const TelemetrySpan& back() const { return *items_[count_ - 1]; }
  // The facts of the span at i (the same span as operator[]).
  const TraceSpanFacts& facts(std::size_t i) const { return facts_->data()[items_[i] - base_]; }
  // The earliest start and the latest end among the list's spans (0 for an empty list).
  TelemetryDate earliestStart() const { return earliestStart_; }
  TelemetryDate latestEnd() const { return latestEnd_; }
  // A copy of the spans, in list order.
  std::vector<TelemetrySpan> toVector() const;

 private:
  friend class Trace;
  TraceSpanList(std::shared_ptr<const void> owner, const TelemetrySpan* const* items, std::size_t count,
                const TelemetrySpan* base, const TraceSpanFactsCache* facts, TelemetryDate earliestStart,
                TelemetryDate latestEnd)
      : owner_(std::move(owner)),
        items_(items),
        count_(count),
        base_(base),
        facts_(facts),
        earliestStart_(earliestStart),
        latestEnd_(latestEnd) {}

  std::shared_ptr<const void> owner_;
  const TelemetrySpan* const* items_ = nullptr;
  std::size_t count_ = 0;
  const TelemetrySpan* base_ = nullptr;  // the trace's span storage, which facts_ parallels
  const TraceSpanFactsCache* facts_ = nullptr;
  TelemetryDate earliestStart_ = 0;
  TelemetryDate latestEnd_ = 0;
};

class Trace {
 public:
  // Fails, checked in this order, with emptySpans, invalidFileName (no timestamp at the start of
  // fileName), mismatchedTraceIds or duplicateSpanIds.
  static std::expected<Trace, TraceModelError> make(std::string fileName, std::vector<TelemetrySpan> spans);

  const std::string& id() const { return storage_->id; }
  TelemetryDate fileTimestamp() const { return storage_->fileTimestamp; }
  const TelemetryTraceId& traceID() const { return storage_->traceID; }
  const TelemetryTraceId& traceId() const { return storage_->traceID; }
  // The spans as given to make().
  TraceSpanList spans() const { return list(storage_->given, storage_->startTime, storage_->endTime); }
  // Stable sort by start time, then end time.
  TraceSpanList orderedSpans() const { return list(storage_->orderedList(), storage_->startTime, storage_->endTime); }
  // The ordered spans without a parent span id.
  TraceSpanList rootSpans() const { return list(storage_->roots, storage_->rootsStart, storage_->rootsEnd); }
  TelemetryDate startTime() const { return storage_->startTime; }
  TelemetryDate endTime() const { return storage_->endTime; }
  // endTime - startTime in seconds; negative when a span ends before it starts.
  double duration() const { return storage_->duration; }
  bool hasError() const { return storage_->hasError; }
  // The first root span's name, else the first ordered span's.
  const std::string& displayName() const { return storage_->displayName; }

  // The span with this id, or nullptr. Binary search over an index built at construction.
  const TelemetrySpan* span(TelemetrySpanId id) const;
  // How many ancestors of `span` are in this trace, following parent ids. Stops at a parent that is
  // not in the trace and never loops: a cycle ends the walk after at most spanCount() steps.
  std::size_t depth(const TelemetrySpan& span) const;

  // The given spans in their order, without going through the list wrapper.
  const std::vector<TelemetrySpan>& spanVector() const { return storage_->spans; }
  // The facts of each span of spanVector(), in its order.
  std::span<const TraceSpanFacts> spanFacts() const { return {storage_->facts.data(), storage_->spans.size()}; }
  std::size_t spanCount() const { return storage_->spans.size(); }
  // The given spans, given up: moved out when this trace is the only holder of its storage (no
  // copy and no span list shares it), else copied. The trace is empty afterwards, as a moved-from one.
  std::vector<TelemetrySpan> takeSpans() &&;

 private:
  struct Storage {
    std::string id;
    TelemetryDate fileTimestamp = 0;
    TelemetryTraceId traceID;
    std::vector<TelemetrySpan> spans;
    TraceSpanFactsCache facts{spans};  // one per span, in the order of `spans`, when first asked
    std::vector<const TelemetrySpan*> given;
    std::vector<const TelemetrySpan*> ordered;  // empty when `given` is in that order already
    const std::vector<const TelemetrySpan*>& orderedList() const { return ordered.empty() ? given : ordered; }
    std::vector<const TelemetrySpan*> roots;
    std::vector<std::pair<std::uint64_t, const TelemetrySpan*>> byId;  // sorted by id
    TelemetryDate startTime = 0;
    TelemetryDate endTime = 0;
    TelemetryDate rootsStart = 0;  // the earliest start and latest end of the roots
    TelemetryDate rootsEnd = 0;
    double duration = 0;
    bool hasError = false;
    std::string displayName;
  };

  explicit Trace(std::shared_ptr<const Storage> storage) : storage_(std::move(storage)) {}
  TraceSpanList list(const std::vector<const TelemetrySpan*>& items, TelemetryDate earliestStart,
                     TelemetryDate latestEnd) const {
    return TraceSpanList(storage_, items.data(), items.size(), storage_->spans.data(), &storage_->facts,
                         earliestStart, latestEnd);
  }

  std::shared_ptr<const Storage> storage_;
};

}  // namespace zolva::tracekit
