#include <benchmark/benchmark.h>

#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "bench/Skorvel/Services/BenchTraces.h"

namespace {

void BM_RuntimeClassify_10000Spans(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(1, 10000, 30, 5);
  for (auto _ : state) benchmark::DoNotOptimize(skorvel::TraceRuntimeClassifier::classify(traces.front()));
}
BENCHMARK(BM_RuntimeClassify_10000Spans)->Unit(benchmark::kMillisecond);

}  // namespace
