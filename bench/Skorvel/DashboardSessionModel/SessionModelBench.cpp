#include "Skorvel/Dashboard/SessionModel/DashboardProductionSnapshot.h"
#include "Skorvel/Dashboard/SessionModel/DashboardSessionBuilder.h"
#include "bench/Skorvel/DashboardSessionModel/SyntheticTraces.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildSessions(benchmark::State& state) {
  const auto traces = skorvel::bench::syntheticTraces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                      static_cast<int>(state.range(2)));
  for (auto _ : state) {
    auto sessions = skorvel::DashboardSessionBuilder::buildSessions(traces);
    benchmark::DoNotOptimize(sessions);
  }
}
BENCHMARK(BM_BuildSessions)->Args({300, 200, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotFrom(benchmark::State& state) {
  const auto traces = skorvel::bench::syntheticTraces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                      static_cast<int>(state.range(2)));
  skorvel::DashboardSnapshotInputs inputs;
  inputs.traces = traces;
  inputs.discoveredDeviceCount = 2;
  inputs.receiverRunning = true;
  for (auto _ : state) {
    auto snapshot = skorvel::DashboardProductionSnapshot::from(inputs);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_SnapshotFrom)->Args({300, 200, 0})->Args({300, 200, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same snapshot on the calling thread alone, to show what the worker pool adds.
void BM_SnapshotFromOneThread(benchmark::State& state) {
  const auto traces = skorvel::bench::syntheticTraces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                      static_cast<int>(state.range(2)));
  skorvel::DashboardSnapshotInputs inputs;
  inputs.traces = traces;
  inputs.discoveredDeviceCount = 2;
  inputs.receiverRunning = true;
  for (auto _ : state) {
    auto snapshot = skorvel::DashboardProductionSnapshot::from(inputs, {.threads = 1});
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_SnapshotFromOneThread)->Args({300, 200, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SessionSummaryAndReplay(benchmark::State& state) {
  const auto traces = skorvel::bench::syntheticTraces(300, 200, 10);
  const auto sessions = skorvel::DashboardSessionBuilder::buildSessions(traces);
  const auto& session = sessions.front();
  for (auto _ : state) {
    auto cut = session.replayed((session.startedAt + session.endedAt) / 2);
    auto summary = cut.summary();
    benchmark::DoNotOptimize(summary);
  }
}
BENCHMARK(BM_SessionSummaryAndReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
