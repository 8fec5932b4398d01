#include <benchmark/benchmark.h>

#include "Skorvel/Services/DashboardViewModel.h"
#include "bench/Skorvel/Services/BenchTraces.h"

namespace {

void BM_DashboardCompute_300x100(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(300, 100, 30, 5);
  for (auto _ : state) benchmark::DoNotOptimize(skorvel::DashboardViewModel::compute(traces));
}
BENCHMARK(BM_DashboardCompute_300x100)->Unit(benchmark::kMillisecond);

// The same on the calling thread alone: the work the pool's threads share.
void BM_DashboardComputeOneThread_300x100(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(300, 100, 30, 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(skorvel::DashboardViewModel::compute(traces, {.threads = 1, .minimumSpans = 0}));
  }
}
BENCHMARK(BM_DashboardComputeOneThread_300x100)->Unit(benchmark::kMillisecond);

void BM_DashboardCompute_10x10000(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(10, 10000, 30, 5);
  for (auto _ : state) benchmark::DoNotOptimize(skorvel::DashboardViewModel::compute(traces));
}
BENCHMARK(BM_DashboardCompute_10x10000)->Unit(benchmark::kMillisecond);

// The floor: visiting every span attribute and event attribute once.
void BM_VisitAttributes_300x100(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(300, 100, 30, 5);
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& trace : traces) {
      for (const auto& span : trace.spanVector()) {
        for (const auto& [key, value] : span.attributes) total += key.size() + static_cast<std::size_t>(value.kind());
        for (const auto& event : span.events) {
          for (const auto& [key, value] : event.attributes) total += key.size();
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_VisitAttributes_300x100)->Unit(benchmark::kMillisecond);

// The floor of any exact key match: the same walk reading each key's text (first and last byte).
void BM_VisitAttributeKeys_300x100(benchmark::State& state) {
  const auto traces = skorvel::bench::benchTraces(300, 100, 30, 5);
  for (auto _ : state) {
    std::size_t total = 0;
    for (const auto& trace : traces) {
      for (const auto& span : trace.spanVector()) {
        for (const auto& [key, value] : span.attributes) {
          total += static_cast<unsigned char>(key.front()) + static_cast<unsigned char>(key.back()) + static_cast<std::size_t>(value.kind());
        }
        for (const auto& event : span.events) {
          total += static_cast<unsigned char>(event.name.back());
          for (const auto& [key, value] : event.attributes) total += static_cast<unsigned char>(key.back());
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_VisitAttributeKeys_300x100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
