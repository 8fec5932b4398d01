#include "ZolvaTraceKit/TraceStore.h"

#include "ZolvaTraceKit/SpanOrder.h"

#include <algorithm>

namespace zolva::tracekit {

TraceStore::TraceStore(std::int64_t maxSpans) : maxSpans_(maxSpans < 0 ? 0 : maxSpans) {
    table_.resize(64);
}

bool TraceStore::containsKey(const SpanKey& key) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = SpanKeyHash{}(key) & mask;; i = (i + 1) & mask) {
        if (!table_[i].used) return false;
        if (table_[i].key == key) return true;
    }
}

void TraceStore::insertKey(const SpanKey& key) {
    if ((tableCount_ + 1) * 2 > table_.size()) growTable();
    const std::size_t mask = table_.size() - 1;
    std::size_t i = SpanKeyHash{}(key) & mask;
    while (table_[i].used) i = (i + 1) & mask;
    table_[i] = Slot{key, true};
    ++tableCount_;
}

void TraceStore::eraseKey(const SpanKey& key) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = SpanKeyHash{}(key) & mask;
    for (;; i = (i + 1) & mask) {
        if (!table_[i].used) return;
        if (table_[i].key == key) break;
    }
    // Shift later members of the probe run back so lookups never meet a hole too early.
    std::size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (!table_[j].used) break;
        const std::size_t home = SpanKeyHash{}(table_[j].key) & mask;
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        table_[i] = table_[j];
        i = j;
    }
    table_[i].used = false;
    --tableCount_;
}

void TraceStore::growTable() {
    std::vector<Slot> old(table_.size() * 2);
    old.swap(table_);
    tableCount_ = 0;
    const std::size_t mask = table_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.used) continue;
        std::size_t i = SpanKeyHash{}(slot.key) & mask;
        while (table_[i].used) i = (i + 1) & mask;
        table_[i] = slot;
        ++tableCount_;
    }
}

void TraceStore::pushSpan(const SpanRecord& span) {
    if (ringSize_ == ring_.size()) {
        std::vector<SpanRecord> grown;
        grown.reserve(std::max<std::size_t>(64, ring_.size() * 2));
        for (std::size_t k = 0; k < ringSize_; ++k) {
            grown.push_back(std::move(ring_[(ringHead_ + k) % ring_.size()]));
        }
        grown.resize(grown.capacity());
        ring_.swap(grown);
        ringHead_ = 0;
    }
    ring_[(ringHead_ + ringSize_) % ring_.size()] = span;
    ++ringSize_;
}

void TraceStore::popOldest() {
    SpanRecord& oldest = ring_[ringHead_];
    eraseKey(SpanKey{oldest.traceID, oldest.spanID});
    oldest = SpanRecord{};
    ringHead_ = (ringHead_ + 1) % ring_.size();
    --ringSize_;
}

std::vector<SpanRecord> TraceStore::ingest(const std::vector<SpanRecord>& spans) {
    if (spans.empty()) return {};
    std::lock_guard lock(mutex_);
    std::vector<SpanRecord> stored;
    stored.reserve(spans.size());
    for (const auto& span : spans) {
        SpanKey key{span.traceID, span.spanID};
        if (containsKey(key)) continue;  // the first stored copy stays
        insertKey(key);
        pushSpan(span);
        stored.push_back(span);
    }
    enforceMaxSpans();
    snapshotDirty_ = true;
    return stored;
}

void TraceStore::enforceMaxSpans() {
    if (maxSpans_ <= 0) return;
    const auto cap = static_cast<std::size_t>(maxSpans_);
    while (ringSize_ > cap) popOldest();
}

TraceSnapshot TraceStore::snapshot(const std::optional<TraceFilter>& filter) {
    std::lock_guard lock(mutex_);
    if (!filter && cachedSnapshot_ && !snapshotDirty_) return *cachedSnapshot_;

    TraceSnapshot view;
    view.allSpans.reserve(ringSize_);
    for (std::size_t k = 0; k < ringSize_; ++k) {
        const SpanRecord& span = spanAt(k);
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
