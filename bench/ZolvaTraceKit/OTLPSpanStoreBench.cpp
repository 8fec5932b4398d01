// 1,000,000 span ingests into a span store capped at 100,000 spans. Target: at least 2 million
// spans per second.
#include "ZolvaTraceKit/TraceStore.h"

#include <benchmark/benchmark.h>

using namespace zolva::tracekit;

namespace {

// Builds one million spans up front, then times feeding them to a fresh store, one span per call
// or a hundred, so the overhead of a call shows beside the cost of a span.
std::vector<std::vector<SpanRecord>> batches(std::size_t batchSize) {
    std::vector<std::vector<SpanRecord>> out;
    std::vector<SpanRecord> batch;
    for (std::uint64_t i = 0; i < 1'000'000; ++i) {
        SpanRecord s;
        // The second argument differs for every i, so no two spans share a trace ID, even though i
        // = 0 to 99 share the first.
        s.traceID = TraceID(i / 100, i * 7919);
        s.spanID = SpanID(i + 1);
        s.name = "span";
        s.startTimeUnixNano = i;
        s.endTimeUnixNano = i + 10;
        batch.push_back(std::move(s));
        if (batch.size() == batchSize) {
            out.push_back(std::move(batch));
            batch.clear();
        }
    }
    if (!batch.empty()) out.push_back(std::move(batch));
    return out;
}

void BM_SpanStoreIngest(benchmark::State& state) {
    const auto input = batches(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Creating and destroying the store both fall inside the timed loop.
        TraceStore store(100'000);
        for (const auto& batch : input) benchmark::DoNotOptimize(store.ingest(batch));
    }
    state.counters["spans/s"] =
        benchmark::Counter(1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpanStoreIngest)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
