/*
 * Times how dashboard sessions are built from synthetic traces, alone and as part of a whole
 * production snapshot, and how one built session is cut for replay and summarised. Inputs are made
 * before each timed loop, so only the model's work counts. The build options' thread count lets
 * the same work run on the shared pool or on the calling thread alone.
 */
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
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
// Real time, because work done on pool threads would not show in the calling thread's CPU time.
BENCHMARK(BM_BuildSessions)->Args({300, 200, 10})->Unit(benchmark::kMillisecond)->UseRealTime();

// threads 0: the shared worker pool; 1: the calling thread alone, to show what the pool adds.
void BM_SnapshotFrom(benchmark::State& state, std::size_t threads) {
  const auto traces = skorvel::bench::syntheticTraces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                      static_cast<int>(state.range(2)));
  skorvel::DashboardSnapshotInputs inputs;
  inputs.traces = traces;
  inputs.discoveredDeviceCount = 2;
  inputs.receiverRunning = true;
  for (auto _ : state) {
    auto snapshot = skorvel::DashboardProductionSnapshot::from(inputs, skorvel::DashboardSessionBuilder::BuildOptions{.threads = threads});
    benchmark::DoNotOptimize(snapshot);
  }
}
// The word after the function names the variant in the report; the last value is passed as its
// thread count.
BENCHMARK_CAPTURE(BM_SnapshotFrom, pool, 0)
    ->Args({300, 200, 0})
    ->Args({300, 200, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SnapshotFrom, one_thread, 1)->Args({300, 200, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// Every trace in one session, so the work can only be split inside the session; the argument is
// the thread count (0: the shared pool, 1: the calling thread alone).
void BM_BuildOneSession(benchmark::State& state) {
  std::vector<zolva::tracekit::Trace> traces;
  for (const auto& trace : skorvel::bench::syntheticTraces(300, 200, 0)) {
    // The spans are copied out to be edited, and a new trace is made from them under the same id.
    std::vector<zolva::tracekit::TelemetrySpan> spans(trace.spans().begin(), trace.spans().end());
    for (auto& span : spans) {
      // Assigning through the index replaces a session id already there, so all 300 traces end up
      // with the same one.
      span.attributes["zolva.session.id"] = zolva::tracekit::TelemetryAttributeValue::makeString("one");
    }
    traces.push_back(*zolva::tracekit::Trace::make(trace.id(), std::move(spans)));
  }
  const skorvel::DashboardSessionBuilder::BuildOptions options{.threads = static_cast<std::size_t>(state.range(0))};
  for (auto _ : state) {
    auto sessions = skorvel::DashboardSessionBuilder::buildSessions(traces, options);
    benchmark::DoNotOptimize(sessions);
  }
}
BENCHMARK(BM_BuildOneSession)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SessionSummaryAndReplay(benchmark::State& state) {
  const auto traces = skorvel::bench::syntheticTraces(300, 200, 10);
  const auto sessions = skorvel::DashboardSessionBuilder::buildSessions(traces);
  // A reference into the vector above, which has to outlive the loop.
  const auto& session = sessions.front();
  for (auto _ : state) {
    // Cuts at the midpoint: a session from 100 to 300 is replayed up to 200. The cut and its
    // summary are timed together.
    auto cut = session.replayed((session.startedAt + session.endedAt) / 2);
    auto summary = cut.summary();
    benchmark::DoNotOptimize(summary);
  }
}
BENCHMARK(BM_SessionSummaryAndReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
