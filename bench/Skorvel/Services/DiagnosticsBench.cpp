#include <benchmark/benchmark.h>

#include "Skorvel/Services/TraceDiagnostics.h"
#include "bench/Skorvel/Services/BenchTraces.h"

namespace {

// One trace analysed against 300 loaded traces of 1,000 spans each.
void BM_Diagnostics_300x1000(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(300, 1000, 4, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(skorvel::TraceDiagnosticsService::buildSnapshot(&traces.front(), traces));
  }
}
BENCHMARK(BM_Diagnostics_300x1000)->Unit(benchmark::kMillisecond);

}  // namespace
