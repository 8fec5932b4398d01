#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "bench/Skorvel/DashboardSessionModel/SyntheticTraces.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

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

// One agent run of N spans inside the day, each span carrying 30 attributes: a step number, a
// reply, ids unique to the span and app details of the four scalar kinds (the texts of a large
// recent run, mostly unique). Target: what the Traces page's open of the same run costs, or less.
zolva::tracekit::Trace heavyRun(std::size_t spans) {
  using zolva::tracekit::TelemetryAttributeValue;
  auto str = [](std::string s) { return TelemetryAttributeValue::makeString(std::move(s)); };
  std::vector<zolva::tracekit::TelemetrySpan> all;
  all.reserve(spans);
  for (std::size_t i = 0; i < spans; ++i) {
    zolva::tracekit::TelemetrySpan span;
    span.traceId = {0x5eed, 0xa6e47};
    span.spanId = {i + 1};
    if (i > 0) span.parentSpanId = zolva::tracekit::TelemetrySpanId{1};
    const int kind = int(i % 5);
    span.name = kind == 1 ? "chat gpt-4o-mini" : kind == 0 ? "agent.step" : "execute_tool web_search";
    span.startTime = kNow - 1500 + double(i) * 0.01;
    span.endTime = span.startTime + 0.2;
    span.status = zolva::tracekit::TelemetryStatus::ok();
    span.hasEnded = true;
    span.resource.attributes = {{"service.name", str("research-agent")}, {"telemetry.sdk.language", str("python")}};
    auto& a = span.attributes;
    if (kind == 1) {
      a.emplace("gen_ai.operation.name", str("chat"));
      a.emplace("gen_ai.request.model", str("gpt-4o-mini"));
      a.emplace("gen_ai.usage.input_tokens", TelemetryAttributeValue::makeInt(std::int64_t(900 + i % 300)));
      a.emplace("gen_ai.response.id", str("chatcmpl-" + std::to_string(i)));
    } else if (kind > 1) {
      a.emplace("gen_ai.operation.name", str("execute_tool"));
      a.emplace("gen_ai.tool.name", str("web_search"));
      a.emplace("gen_ai.tool.call.id", str("call_" + std::to_string(i)));
    }
    a.emplace("gen_ai.completion", str("Step " + std::to_string(i) + ": searched \"agent memory\".\nRead two pages, kept notes."));
    for (std::size_t k = 0; a.size() < 30; ++k) {
      const std::string key = "app.detail." + std::to_string(k);
      switch (k % 4) {
        case 0: a.emplace(key, str("detail value " + std::to_string((i * 31 + k) % 1000))); break;
        case 1: a.emplace(key, TelemetryAttributeValue::makeInt(std::int64_t((i * 7 + k) % 100000))); break;
        case 2: a.emplace(key, TelemetryAttributeValue::makeDouble(double((i + k) % 10000) / 7.0)); break;
        default: a.emplace(key, TelemetryAttributeValue::makeBool((i + k) % 2 == 0)); break;
      }
    }
    all.push_back(std::move(span));
  }
  return *zolva::tracekit::Trace::make("800000000000-run.json", std::move(all));
}

void BM_FleetComputeOneLargeRecentRun(benchmark::State& state) {
  const std::vector<zolva::tracekit::Trace> traces{heavyRun(std::size_t(state.range(0)))};
  for (auto _ : state) {
    auto metrics = skorvel::MissionControlViewModel::compute(traces, {}, kNow);
    benchmark::DoNotOptimize(metrics);
  }
}
BENCHMARK(BM_FleetComputeOneLargeRecentRun)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A run whose every span carries an event with a unique address alike at both ends (the same
// scheme and host, the same last path part), as request logs have: every one is scanned through
// the fleet's text table. Target: as many spans, as long as a run of texts unlike each other
// (BM_FleetComputeOneLargeRecentRun's scale).
void BM_FleetComputeAlikeEventTexts(benchmark::State& state) {
  using zolva::tracekit::TelemetryAttributeValue;
  auto run = heavyRun(std::size_t(state.range(0))).spans().toVector();
  for (std::size_t i = 0; i < run.size(); ++i) {
    zolva::tracekit::TelemetrySpan::Event event;
    event.timestamp = run[i].startTime;
    event.name = "http.request";
    event.attributes["url.full"] =
        TelemetryAttributeValue::makeString("https://api.example.com/v1/sessions/" + std::to_string(i * 7919) + "/messages");
    run[i].events.push_back(std::move(event));
  }
  const std::vector<zolva::tracekit::Trace> traces{*zolva::tracekit::Trace::make("800000000000-run.json", std::move(run))};
  for (auto _ : state) {
    auto metrics = skorvel::MissionControlViewModel::compute(traces, {}, kNow);
    benchmark::DoNotOptimize(metrics);
  }
}
BENCHMARK(BM_FleetComputeAlikeEventTexts)->Arg(20'000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
