/*
 * Tests TraceStore through its two main calls: ingest(), which returns just the spans that were
 * newly stored, and snapshot(), which returns a sorted view, optionally filtered. A span is
 * identified by its trace ID together with its span ID, and the constructor argument caps how many
 * are kept, with 0 for no limit. Arrival order decides what is evicted, while time fields decide
 * the order in a view, so the two must be kept apart when reading the expected lists. The last
 * tests add threads and a random comparison with a simple model.
 */
#include "ZolvaTraceKit/TraceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>

using namespace zolva::tracekit;

namespace {

// The default trace ID is shared, so in most tests the id alone decides whether two spans are the
// same. Many callers set end to the id, which makes views come out in id order.
SpanRecord span(std::uint64_t id, std::uint64_t start = 0, std::uint64_t end = 0, TraceID trace = TraceID(1, 1),
                std::string name = "s") {
    SpanRecord s;
    s.traceID = trace;
    s.spanID = SpanID(id);
    s.name = std::move(name);
    s.startTimeUnixNano = start;
    s.endTimeUnixNano = end;
    return s;
}

std::vector<std::uint64_t> ids(const std::vector<SpanRecord>& spans) {
    std::vector<std::uint64_t> out;
    for (const auto& s : spans) out.push_back(s.spanID.rawValue);
    return out;
}

}  // namespace

TEST(SpanStoreTests, NegativeCapMeansNoLimit) {
    TraceStore store(-5);
    // The negative cap is stored as 0, and the 50 spans below show that 0 does not mean an empty
    // store.
    EXPECT_EQ(store.maxSpans(), 0);
    std::vector<SpanRecord> batch;
    for (std::uint64_t i = 0; i < 50; ++i) batch.push_back(span(i, 0, i));
    EXPECT_EQ(store.ingest(batch).size(), 50u);
    EXPECT_EQ(store.snapshot().allSpans.size(), 50u);
}

TEST(SpanStoreTests, RepeatsKeepTheFirstCopy) {
    TraceStore store(0);
    EXPECT_EQ(ids(store.ingest({span(1)})), std::vector<std::uint64_t>{1});
    SpanRecord changed = span(1);
    changed.name = "renamed";
    EXPECT_TRUE(store.ingest({changed}).empty());
    EXPECT_EQ(store.snapshot().allSpans.front().name, "s");
    // Within one batch the first occurrence wins too.
    SpanRecord a = span(2);
    SpanRecord b = span(2);
    b.name = "second";
    auto stored = store.ingest({a, b});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().name, "s");
}

TEST(SpanStoreTests, EvictsOldestFirst) {
    TraceStore store(3);
    auto stored = store.ingest({span(1, 0, 1), span(2, 0, 2), span(3, 0, 3), span(4, 0, 4), span(5, 0, 5)});
    // All five are reported as stored although the cap of 3 has already pushed 1 and 2 out by the
    // time the call returns.
    EXPECT_EQ(ids(stored), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(store.snapshot().allSpans), (std::vector<std::uint64_t>{3, 4, 5}));
    // An evicted span comes back as new and takes the newest place.
    EXPECT_EQ(ids(store.ingest({span(1, 0, 1)})), std::vector<std::uint64_t>{1});
    // By arrival the store now holds 4, 5, 1, as span 3 was evicted. The view lists 1 first
    // because it is sorted by end time.
    EXPECT_EQ(ids(store.snapshot().allSpans), (std::vector<std::uint64_t>{1, 4, 5}));
    // A repeat does not refresh a span's place.
    EXPECT_TRUE(store.ingest({span(4, 0, 4)}).empty());
    store.ingest({span(6, 0, 6)});
    // Span 4 was still the oldest arrival, so it makes room for 6. Had the repeat refreshed it, 5
    // would have gone instead.
    EXPECT_EQ(ids(store.snapshot().allSpans), (std::vector<std::uint64_t>{1, 5, 6}));
}

TEST(SpanStoreTests, LongRunsStayBounded) {
    TraceStore store(10);
    for (std::uint64_t i = 0; i < 1000; ++i) store.ingest({span(i, 0, i)});
    auto all = store.snapshot().allSpans;
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front().spanID, SpanID(990));
    EXPECT_EQ(all.back().spanID, SpanID(999));
}

TEST(SpanStoreTests, SnapshotCaching) {
    TraceStore store(0);
    store.ingest({span(1, 0, 1)});
    auto first = store.snapshot();
    auto second = store.snapshot();
    EXPECT_EQ(first.allSpans, second.allSpans);
    // An empty ingest changes nothing; a batch of repeats still rebuilds (the result is equal).
    EXPECT_TRUE(store.ingest({}).empty());
    EXPECT_TRUE(store.ingest({span(1, 0, 1)}).empty());
    EXPECT_EQ(store.snapshot().allSpans, first.allSpans);
    // Views handed out are independent of later ingests.
    store.ingest({span(2, 0, 2)});
    // The earlier view keeps its single span while the store moves on to two.
    EXPECT_EQ(first.allSpans.size(), 1u);
    EXPECT_EQ(store.snapshot().allSpans.size(), 2u);
}

TEST(SpanStoreTests, FilteredSnapshots) {
    TraceStore store(0);
    store.ingest({span(1, 0, 1, TraceID(1, 1), "chat"), span(2, 0, 2, TraceID(2, 2), "tool"),
                  span(3, 0, 3, TraceID(1, 1), "chat.completions")});
    auto none = store.snapshot(TraceFilter{TraceID(9, 9), std::nullopt});
    EXPECT_TRUE(none.allSpans.empty());
    // A trace without matching spans gets no entry at all, rather than an empty list.
    EXPECT_TRUE(none.traces.empty());
    EXPECT_EQ(store.snapshot(TraceFilter{std::nullopt, std::string()}).allSpans.size(), 3u);
    auto chat = store.snapshot(TraceFilter{TraceID(1, 1), std::string("chat")});
    // Both conditions have to hold: span 2 fails on the trace ID as well as on the name.
    EXPECT_EQ(ids(chat.allSpans), (std::vector<std::uint64_t>{1, 3}));
    ASSERT_EQ(chat.traces.size(), 1u);
    // A filtered view does not replace the cached unfiltered one.
    EXPECT_EQ(store.snapshot().allSpans.size(), 3u);
}

TEST(SpanStoreTests, StreamAndTreeOrders) {
    TraceStore store(0);
    TraceID t1(1, 5), t2(2, 0);
    store.ingest({
        span(9, 30, 100, t2),
        span(7, 20, 100, t1),
        span(8, 20, 100, t1),
        span(3, 10, 50, t1),
        span(4, 5, 200, t2),
    });
    auto view = store.snapshot();
    // The whole view is ordered by end time: 50 for span 3, 100 for 7, 8 and 9, then 200 for 4.
    EXPECT_EQ(ids(view.allSpans), (std::vector<std::uint64_t>{3, 7, 8, 9, 4}));
    EXPECT_EQ(ids(view.traces.at(t1)), (std::vector<std::uint64_t>{3, 7, 8}));
    // Within a trace the start time decides: span 4 starts at 5 and span 9 at 30, the reverse of
    // their order by end time.
    EXPECT_EQ(ids(view.traces.at(t2)), (std::vector<std::uint64_t>{4, 9}));
}

TEST(SpanStoreTests, ConcurrentIngestsStoreEachSpanOnce) {
    TraceStore store(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread sends the same 500 ids, so 2000 ingests must leave 500 spans. The occasional
        // snapshots make reads overlap with writes.
        threads.emplace_back([&store] {
            for (std::uint64_t i = 0; i < 500; ++i) {
                store.ingest({span(i, 0, i)});
                if (i % 100 == 0) store.snapshot();
            }
        });
    }
    // Joining first ensures that no thread still uses the store, which they hold by reference,
    // when the final count is taken.
    for (auto& t : threads) t.join();
    EXPECT_EQ(store.snapshot().allSpans.size(), 500u);
}

TEST(SpanStoreTests, MatchesASimpleModelUnderChurn) {
    // Small key space so that repeats, evictions and re-ingests of evicted keys all happen often.
    TraceStore store(37);
    std::deque<std::pair<std::uint64_t, std::uint64_t>> model;  // oldest first
    std::uint64_t state = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps modulo 2^64. The shift drops
    // the low bits, which have short periods, and the fixed start state repeats the same sequence
    // on each run.
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<SpanRecord> batch;
        std::vector<std::uint64_t> expectedNew;
        std::size_t size = next() % 9;
        for (std::size_t i = 0; i < size; ++i) {
            std::uint64_t traceLo = next() % 3;
            // Three traces times 60 ids gives 180 possible keys for 37 places.
            std::uint64_t id = next() % 60;
            batch.push_back(span(id, 0, id, TraceID(0, traceLo)));
            auto key = std::make_pair(traceLo, id);
            // The model is trimmed only after the whole batch, so a key that is about to be
            // evicted still counts as a repeat within that batch.
            if (std::find(model.begin(), model.end(), key) == model.end()) {
                model.push_back(key);
                expectedNew.push_back(id);
            }
        }
        while (model.size() > 37) model.pop_front();
        EXPECT_EQ(ids(store.ingest(batch)), expectedNew) << round;
        auto view = store.snapshot();
        // Model keys are unique, so equal sizes plus finding each key below prove that the store
        // holds exactly the same set.
        ASSERT_EQ(view.allSpans.size(), model.size()) << round;
        for (const auto& [traceLo, id] : model) {
            auto found = std::find_if(view.allSpans.begin(), view.allSpans.end(), [&](const SpanRecord& s) {
                return s.traceID == TraceID(0, traceLo) && s.spanID == SpanID(id);
            });
            EXPECT_NE(found, view.allSpans.end()) << round;
        }
    }
}
