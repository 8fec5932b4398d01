#pragma once

#include "ZolvaTraceKit/Identifiers.h"
#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TraceFilter.h"
#include "ZolvaTraceKit/TraceSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zolva::tracekit {

// Keeps one copy of each decoded span, keyed by (trace id, span id), up to `maxSpans` (0: no
// limit), evicting the oldest first. Operations are serialised: any thread may call them and a
// view always reflects whole ingests.
class TraceStore {
public:
    explicit TraceStore(std::int64_t maxSpans);

    TraceStore(const TraceStore&) = delete;
    TraceStore& operator=(const TraceStore&) = delete;

    std::int64_t maxSpans() const { return maxSpans_; }

    // Stores the spans whose key is new and returns them in input order (also those the size cap
    // evicts again at once). Repeats keep the first stored copy.
    std::vector<SpanRecord> ingest(const std::vector<SpanRecord>& spans);

    // Matching spans in stream order, and per trace in tree order. The unfiltered view is cached
    // until the next non-empty ingest.
    TraceSnapshot snapshot(const std::optional<TraceFilter>& filter = std::nullopt);

private:
    struct SpanKey {
        TraceID traceID;
        SpanID spanID;
        friend bool operator==(const SpanKey&, const SpanKey&) = default;
    };
    struct SpanKeyHash {
        // Identifiers are often sequential; each word is mixed so buckets stay short.
        static std::uint64_t mix(std::uint64_t x) noexcept {
            x ^= x >> 30;
            x *= 0xbf58476d1ce4e5b9ULL;
            x ^= x >> 27;
            x *= 0x94d049bb133111ebULL;
            return x ^ (x >> 31);
        }
        std::size_t operator()(const SpanKey& k) const noexcept {
            std::uint64_t seed = mix(k.traceID.hi);
            seed = mix(seed ^ k.traceID.lo);
            return static_cast<std::size_t>(mix(seed ^ k.spanID.rawValue));
        }
    };

    void enforceMaxSpans();

    // Open-addressing set of stored keys (linear probing, backward-shift deletion): one probe per
    // span and no allocation per entry.
    struct Slot {
        SpanKey key;
        bool used = false;
    };
    bool containsKey(const SpanKey& key) const;
    void insertKey(const SpanKey& key);
    void eraseKey(const SpanKey& key);
    void growTable();

    // The stored spans in the order their keys were first stored, oldest at `ringHead_`. Spans
    // leave only from the oldest end, so this one queue is both the store and the eviction order.
    void pushSpan(const SpanRecord& span);
    void popOldest();
    const SpanRecord& spanAt(std::size_t index) const { return ring_[(ringHead_ + index) % ring_.size()]; }

    std::mutex mutex_;
    const std::int64_t maxSpans_;
    std::vector<Slot> table_;
    std::size_t tableCount_ = 0;
    std::vector<SpanRecord> ring_;
    std::size_t ringHead_ = 0;
    std::size_t ringSize_ = 0;
    std::optional<TraceSnapshot> cachedSnapshot_;
    bool snapshotDirty_ = true;
};

}  // namespace zolva::tracekit
