// Building one Trace of 10,000 spans (validation, ordering, roots). Target: under 5 ms on one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

using namespace zolva::tracekit;

namespace {

// Makes a list of pseudo-random spans once, then times only Trace::make on a fresh copy of it in
// each iteration; the fixed seed keeps the input the same from run to run.
std::vector<TelemetrySpan> spans(std::size_t count) {
  std::mt19937_64 rng(7);
  std::vector<TelemetrySpan> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    TelemetrySpan span;
    span.traceId = TelemetryTraceId{0x1234, 0x5678};
    span.spanId = TelemetrySpanId{rng()};
    // Parent IDs are new random draws, so they practically never match a span in the list. Every
    // 50th span has none: 200 of 10,000.
    if (i % 50 != 0) span.parentSpanId = TelemetrySpanId{rng()};
    span.name = "span " + std::to_string(i);
    // Starts fall in no order within a 1,000-second window, in millisecond steps; durations run
    // from 0 to 0.999 seconds, so an end never precedes its start.
    span.startTime = 780000000.0 + static_cast<double>(rng() % 1000000) / 1000.0;
    span.endTime = span.startTime + static_cast<double>(rng() % 1000) / 1000.0;
    span.attributes.emplace("gen_ai.request.model", TelemetryAttributeValue::makeString("gpt-4o"));
    span.status = i % 97 == 0 ? TelemetryStatus::error("failed") : TelemetryStatus::ok();
    out.push_back(std::move(span));
  }
  return out;
}

void buildTrace(benchmark::State& state) {
  const auto source = spans(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // The build takes its vector by move, so each iteration needs its own copy.
    auto copy = source;
    state.ResumeTiming();
    auto trace = Trace::make("1700000000000-00000000000012340000000000005678", std::move(copy));
    if (!trace) state.SkipWithError("construction failed");
    benchmark::DoNotOptimize(trace);
    state.PauseTiming();
    trace = std::unexpected(TraceModelError::emptySpans);  // the spans' release is not measured
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

}  // namespace

BENCHMARK(buildTrace)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
