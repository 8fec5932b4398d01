#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Skorvel/FlowGraph/FlowGraphModel.h"
#include "ZolvaTraceKit/Trace.h"

// A live trace growing span by span: each addSpan relinks, sorts and lays out the whole graph, so
// the cost of one addition at 1,000 and 5,000 nodes is what a 16 ms frame has to absorb.

namespace {

using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

std::vector<TelemetrySpan> liveSpans(std::size_t count) {
  std::mt19937_64 rng(42);
  std::vector<TelemetrySpan> spans;
  spans.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    TelemetrySpan s;
    s.traceId = {1, 2};
    s.spanId = {i + 1};
    // A bushy agent tree: most spans hang under one of the earlier ones.
    if (i > 0) s.parentSpanId = zolva::tracekit::TelemetrySpanId{1 + rng() % i};
    s.name = (i % 3 == 0) ? "gen_ai.tool" : (i % 3 == 1 ? "gen_ai.inference" : "step");
    s.startTime = static_cast<double>(i) * 0.01;
    s.endTime = s.startTime + 0.5;
    spans.push_back(std::move(s));
  }
  return spans;
}

// One addSpan into a graph that already holds size - 1 nodes.
void BM_FlowGraphAddSpanAt(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  auto spans = liveSpans(size);
  const TelemetrySpan last = spans.back();
  spans.pop_back();
  const Trace trace = *Trace::make("1000-bench", spans);
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<skorvel::FlowGraphModel>();
    model->build(trace);
    state.ResumeTiming();
    model->addSpan(last);
    benchmark::DoNotOptimize(model->edges().size());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FlowGraphAddSpanAt)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// A live trace growing from empty to `size` nodes, one addSpan per span; reports the mean per add.
void BM_FlowGraphGrowTo(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const auto spans = liveSpans(size);
  for (auto _ : state) {
    skorvel::FlowGraphModel model;
    for (const auto& s : spans) model.addSpan(s);
    benchmark::DoNotOptimize(model.nodes().size());
  }
  state.counters["perAdd"] = benchmark::Counter(static_cast<double>(size) * state.iterations(),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlowGraphGrowTo)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FlowGraphBuild(benchmark::State& state) {
  const Trace trace = *Trace::make("1000-bench", liveSpans(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    skorvel::FlowGraphModel model;
    model.build(trace);
    benchmark::DoNotOptimize(model.edges().size());
  }
}
BENCHMARK(BM_FlowGraphBuild)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
