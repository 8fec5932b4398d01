#pragma once

#include "ZolvaTraceKit/Identifiers.h"
#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TraceFilter.h"
#include "ZolvaTraceKit/TraceSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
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
        std::size_t operator()(const SpanKey& k) const noexcept {
            std::size_t seed = std::hash<std::uint64_t>{}(k.traceID.hi);
            seed = hashCombine(seed, std::hash<std::uint64_t>{}(k.traceID.lo));
            return hashCombine(seed, std::hash<std::uint64_t>{}(k.spanID.rawValue));
        }
    };

    void enforceMaxSpans();

    std::mutex mutex_;
    const std::int64_t maxSpans_;
    std::unordered_map<SpanKey, SpanRecord, SpanKeyHash> spansByKey_;
    std::vector<SpanKey> insertionOrder_;
    std::size_t insertionHead_ = 0;
    std::optional<TraceSnapshot> cachedSnapshot_;
    bool snapshotDirty_ = true;
};

}  // namespace zolva::tracekit
