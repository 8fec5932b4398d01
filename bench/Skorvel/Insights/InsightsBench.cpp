/*
 * Times inferring tool calls from a synthetic event trace, once with the analysis caches cleared
 * before each pass and once with them filled, and then scoring a prompt and a response of about
 * 100 KB. The inputs are built before the timed loops, so generating them stays out of the
 * figures.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"
#include "ZolvaTraceKit/Trace.h"

namespace {

using skorvel::InsightsTraceAnalysis;
using skorvel::PromptResponseQualityAnalyzer;
using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

// 10,000 events over 100 spans, a quarter of them carrying a printed invocation, some a loose
// tool name, the rest plain log lines.
Trace eventTrace() {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t s = 0; s < 100; ++s) {
    TelemetrySpan span;
    span.traceId = {1, 2};
    span.spanId = {s + 1};
    span.name = "step";
    span.startTime = static_cast<double>(s);
    span.endTime = span.startTime + 1;
    for (int e = 0; e < 100; ++e) {
      std::string message;
      // Cases 2 and 3 share the default, so a span gets 25 invocations, 25 loose names and 50
      // plain lines. The call id s * 100 + e is unique in the trace: span 3, event 4 gives
      // call_304.
      switch (e % 4) {
        case 0:
          message = "ServiceToolInvocation(toolName: \"search\", toolCallId: call_" + std::to_string(s * 100 + e) +
                    ", jsonArguments: \"{\\\"q\\\":\\\"weather in Lisbon\\\"}\")";
          break;
        case 1: message = "calling tool: \"grep\" on the workspace"; break;
        default: message = "decoded 128 tokens in 42 ms; cache warm, nothing to report"; break;
      }
      span.events.push_back({span.startTime + e * 0.001, "log",
                             {{"message", TelemetryAttributeValue::makeString(std::move(message))}}});
    }
    spans.push_back(std::move(span));
  }
  return *Trace::make("1000-events", std::move(spans));
}

void BM_InferredToolCallsCold(benchmark::State& state) {
  const Trace trace = eventTrace();
  for (auto _ : state) {
    state.PauseTiming();
    InsightsTraceAnalysis::clearCachesForTesting();
    state.ResumeTiming();
    benchmark::DoNotOptimize(InsightsTraceAnalysis::inferredToolCalls(trace).size());
  }
}
BENCHMARK(BM_InferredToolCallsCold)->Unit(benchmark::kMillisecond);

void BM_InferredToolCallsWarm(benchmark::State& state) {
  const Trace trace = eventTrace();
  // This untimed call fills the caches; without it the first timed pass would include the cold
  // work.
  InsightsTraceAnalysis::inferredToolCalls(trace);
  for (auto _ : state) benchmark::DoNotOptimize(InsightsTraceAnalysis::inferredToolCalls(trace).size());
}
BENCHMARK(BM_InferredToolCallsWarm)->Unit(benchmark::kMicrosecond);

std::string prompt100KB() {
  std::string text;
  int i = 0;
  // The size is tested before appending, so the text ends slightly past 102,400 bytes, on a whole
  // line.
  while (text.size() < 100 * 1024) {
    text += "Step " + std::to_string(i++) +
            ": summarize the latest research on caching, include sources and maybe the 2024 figures.\n";
    // i has already been incremented here, so the extra line follows steps 6, 13, 20 and so on.
    if (i % 7 == 0) text += "Be concise.\n";
  }
  return text;
}

void BM_AnalyzeRequest100KB(benchmark::State& state) {
  const std::string text = prompt100KB();
  for (auto _ : state) benchmark::DoNotOptimize(PromptResponseQualityAnalyzer::analyzeRequest(text).score);
}
BENCHMARK(BM_AnalyzeRequest100KB)->Unit(benchmark::kMillisecond);

void BM_AnalyzeResponse100KB(benchmark::State& state) {
  const std::string text = prompt100KB();
  // The same text is passed for both arguments, so a pass is given two 100 KB inputs.
  for (auto _ : state)
    benchmark::DoNotOptimize(PromptResponseQualityAnalyzer::analyzeResponse(text, std::string_view(text)).score);
}
BENCHMARK(BM_AnalyzeResponse100KB)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
