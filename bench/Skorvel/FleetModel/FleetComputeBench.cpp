#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "bench/Skorvel/DashboardSessionModel/SyntheticTraces.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr double kNow = 1'000'000;

// threads 0: the shared worker pool; 1: the calling thread alone, to show what the pool saves.
void BM_FleetCompute(benchmark::State& state, std::size_t threads) {
  const auto traces = skorvel::bench::syntheticTraces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                      static_cast<int>(state.range(2)), kNow);
  const std::vector<skorvel::MissionControlDeviceRosterEntry> roster{
      {"device 1", std::nullopt, std::nullopt}, {std::nullopt, "Lab Mac", "lab.local"}};
  for (auto _ : state) {
    auto metrics = skorvel::MissionControlViewModel::compute(traces, roster, kNow, {.threads = threads});
    benchmark::DoNotOptimize(metrics);
  }
}
BENCHMARK_CAPTURE(BM_FleetCompute, pool, 0)
    ->Args({300, 20, 2})
    ->Args({1000, 200, 2})
    ->Args({10, 10000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FleetCompute, one_thread, 1)->Args({300, 20, 2})->Args({1000, 200, 2})->Unit(benchmark::kMillisecond);

void BM_FleetPercentile(benchmark::State& state) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> distribution(0, 5000);
  std::vector<double> samples(100'000);
  for (auto& s : samples) s = distribution(random);
  for (auto _ : state) {
    benchmark::DoNotOptimize(skorvel::MissionControlViewModel::percentile(samples, 0.95));
  }
}
BENCHMARK(BM_FleetPercentile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
