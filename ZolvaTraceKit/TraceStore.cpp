#include "ZolvaTraceKit/TraceStore.h"

#include "ZolvaTraceKit/SpanOrder.h"

#include <algorithm>

namespace zolva::tracekit {

TraceStore::TraceStore(std::int64_t maxSpans) : maxSpans_(maxSpans < 0 ? 0 : maxSpans) {}

std::vector<SpanRecord> TraceStore::ingest(const std::vector<SpanRecord>& spans) {
    if (spans.empty()) return {};
    std::lock_guard lock(mutex_);
    std::vector<SpanRecord> stored;
    for (const auto& span : spans) {
        SpanKey key{span.traceID, span.spanID};
        auto [it, inserted] = spansByKey_.try_emplace(key, span);
        if (!inserted) continue;
        insertionOrder_.push_back(key);
        stored.push_back(span);
    }
    enforceMaxSpans();
    snapshotDirty_ = true;
    return stored;
}

void TraceStore::enforceMaxSpans() {
    if (maxSpans_ <= 0) return;
    const auto cap = static_cast<std::size_t>(maxSpans_);
    while (spansByKey_.size() > cap && insertionHead_ < insertionOrder_.size()) {
        spansByKey_.erase(insertionOrder_[insertionHead_]);
        ++insertionHead_;
    }
    // Drop the spent prefix in one step once it outweighs the live part.
    if (insertionHead_ > insertionOrder_.size() / 2) {
        insertionOrder_.erase(insertionOrder_.begin(), insertionOrder_.begin() + static_cast<long>(insertionHead_));
        insertionHead_ = 0;
    }
}

TraceSnapshot TraceStore::snapshot(const std::optional<TraceFilter>& filter) {
    std::lock_guard lock(mutex_);
    if (!filter && cachedSnapshot_ && !snapshotDirty_) return *cachedSnapshot_;

    TraceSnapshot view;
    view.allSpans.reserve(spansByKey_.size());
    for (const auto& [key, span] : spansByKey_) {
        if (!filter || filter->matches(span)) view.allSpans.push_back(span);
    }
    std::stable_sort(view.allSpans.begin(), view.allSpans.end(), spanStreamLess);
    for (const auto& span : view.allSpans) view.traces[span.traceID].push_back(span);
    for (auto& [traceID, spans] : view.traces) std::stable_sort(spans.begin(), spans.end(), spanTreeLess);

    if (!filter) {
        cachedSnapshot_ = view;
        snapshotDirty_ = false;
    }
    return view;
}

}  // namespace zolva::tracekit
