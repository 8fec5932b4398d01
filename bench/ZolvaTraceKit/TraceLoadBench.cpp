// Loading trace files beside simdjson's raw parse of the same bytes. Target: loading runs at no
// less than 1/1.5 of the raw parse throughput, on one core and on all cores, for every shape.
// Shapes: many small files, one 20,000-span file (about 36 MB) and one 100,000-span trace written
// as ten files of 10,000 spans. Both sides count the CPU time of all their threads (the load
// decodes on several), so the figures hold while other work shares the machine; the rates
// ("bytes_per_second", "spans/s") are per CPU second.
// loadAgainstRawParse runs both in each iteration and reports "load/raw", the load's throughput
// as a share of the raw parse's (target 0.667 or more), once with the process held to one core of
// those it may run on ("cores:1") and once on all of them ("cores:0"). Beside it: "load wall ms", the
// load from start to end as the user waits for it, and the kernel's share of the load's CPU time
// ("load sys ms") with the pages it faulted in ("load faults").

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;
namespace fs = std::filesystem;

namespace {

TelemetrySpan syntheticSpan(std::mt19937_64& rng, std::uint64_t trace, std::uint64_t id, int attributeCount) {
  using V = TelemetryAttributeValue;
  TelemetrySpan span;
  span.traceId = TelemetryTraceId{rng(), trace};
  span.traceId.idHi = trace * 7919;
  span.spanId = TelemetrySpanId{id};
  if (id % 10 != 0) span.parentSpanId = TelemetrySpanId{id - id % 10};
  span.resource.attributes = {{"service.name", V::makeString("agent-service")},
                              {"telemetry.sdk.language", V::makeString("python")}};
  span.instrumentationScope = TelemetryScope{"openinference.instrumentation", "0.1.0", std::nullopt, std::nullopt};
  span.name = "chat gpt-4o-mini";
  span.kind = TelemetrySpanKind::client;
  span.startTime = 780000000.0 + static_cast<double>(rng() % 100000) / 1000.0;
  span.endTime = span.startTime + 0.25;
  for (int a = 0; a < attributeCount; ++a) {
    std::string key = "gen_ai.attribute." + std::to_string(a);
    switch (a % 4) {
      case 0: span.attributes.emplace(key, V::makeString("value text number " + std::to_string(rng() % 1000))); break;
      case 1: span.attributes.emplace(key, V::makeInt(static_cast<std::int64_t>(rng() % 100000))); break;
      case 2: span.attributes.emplace(key, V::makeDouble(static_cast<double>(rng() % 10000) / 7.0)); break;
      default: span.attributes.emplace(key, V::makeBool(rng() % 2 == 0)); break;
    }
  }
  span.status = TelemetryStatus::ok();
  span.hasEnded = true;
  span.totalAttributeCount = attributeCount;
  return span;
}

// A traces folder of `files` files with `spansPerFile` spans each, made once per shape. Each file
// holds its own trace unless `oneTrace`, where the files are pieces of one trace.
struct Corpus {
  fs::path folder;
  std::vector<std::string> contents;
  std::size_t bytes = 0;
  std::size_t spans = 0;

  Corpus(int files, int spansPerFile, bool oneTrace) {
    std::string pattern = (fs::temp_directory_path() / "trace-load-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    std::mt19937_64 rng(42);
    for (int f = 0; f < files; ++f) {
      std::vector<TelemetrySpan> batch;
      const auto trace = static_cast<std::uint64_t>(oneTrace ? 1 : f + 1);
      const auto firstId = static_cast<std::uint64_t>(oneTrace ? f * spansPerFile : 0);
      for (int s = 0; s < spansPerFile; ++s) {
        batch.push_back(syntheticSpan(rng, trace, firstId + static_cast<std::uint64_t>(s + 1), 30));
      }
      std::string content = *encodeTraceFileRun(batch);
      std::ofstream(folder / std::to_string(1700000000000 + f), std::ios::binary) << content;
      bytes += content.size();
      spans += batch.size();
      contents.push_back(std::move(content));
    }
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Corpus& corpus(const benchmark::State& state) {
  const auto files = static_cast<int>(state.range(0));
  const auto spansPerFile = static_cast<int>(state.range(1));
  const bool oneTrace = state.range(2) != 0;
  static std::map<std::tuple<int, int, bool>, std::unique_ptr<Corpus>> made;
  auto& slot = made[{files, spansPerFile, oneTrace}];
  if (!slot) slot = std::make_unique<Corpus>(files, spansPerFile, oneTrace);
  return *slot;
}

void rawParse(benchmark::State& state) {
  Corpus& c = corpus(state);
  // The decoder's own wrapping, so both sides parse the same document shape.
  std::vector<simdjson::padded_string> docs;
  for (const auto& content : c.contents) docs.emplace_back("[" + content + "null]");
  simdjson::dom::parser parser;
  for (auto _ : state) {
    for (const auto& doc : docs) {
      simdjson::dom::element root;
      if (parser.parse(doc).get(root)) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(root);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
  state.counters["spans/s"] = benchmark::Counter(static_cast<double>(state.iterations() * c.spans),
                                                 benchmark::Counter::kIsRate);
}

void loadTraces(benchmark::State& state) {
  Corpus& c = corpus(state);
  TraceLoader loader{TraceFileLocator{c.folder}, TraceFileReader{}, TraceDecoder{}};
  // One untimed load first: the first touch of fresh heap pages costs far more than the decoding
  // itself on some virtual machines, and an application's heap is warm after its first load.
  (void)loader.loadTracesWithFailures();
  for (auto _ : state) {
    auto result = loader.loadTracesWithFailures();
    if (!result || !result->failures.empty()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(result);
    // Releasing the previous result is not part of loading.
    state.PauseTiming();
    result = std::unexpected(std::error_code());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
  state.counters["spans/s"] = benchmark::Counter(static_cast<double>(state.iterations() * c.spans),
                                                 benchmark::Counter::kIsRate);
}

struct ProcessUsage {
  double userSeconds = 0;
  double systemSeconds = 0;
  long minorFaults = 0;
};

ProcessUsage processUsage() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {seconds(u.ru_utime), seconds(u.ru_stime), u.ru_minflt};
}

double processCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Holds the calling thread, and the threads it starts, to the first core it may run on, and lets
// it go again when destroyed.
class OneCore {
 public:
  OneCore() {
    if (::sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &before_)) continue;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      held_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
      return;
    }
  }
  ~OneCore() {
    if (held_) (void)::sched_setaffinity(0, sizeof before_, &before_);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
  bool held() const { return held_; }

 private:
  cpu_set_t before_{};
  bool held_ = false;
};

// simdjson's raw parse of every document on `parsers.size()` threads at once (the calling one among
// them), each with its parser, taking the documents one after another as the loader takes files.
void rawParseOnThreads(const std::vector<simdjson::padded_string>& docs, std::vector<simdjson::dom::parser>& parsers,
                       benchmark::State& state) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&](simdjson::dom::parser& parser) {
    for (std::size_t i = next++; i < docs.size(); i = next++) {
      simdjson::dom::element root;
      if (parser.parse(docs[i]).get(root)) failed = true;
      benchmark::DoNotOptimize(root);
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < parsers.size(); ++t) helpers.emplace_back(work, std::ref(parsers[t]));
    work(parsers.front());
  }
  if (failed) state.SkipWithError("parse failed");
}

// Each iteration parses every file with simdjson and then loads the folder, each timed in CPU
// seconds of the whole process; the iteration's time is the load's. The raw parse runs on as many
// threads as the load decodes on, so that both pay what running side by side costs this machine
// (on an idle 15-core virtual machine, a thread of eight does the same work in up to a third more
// CPU time than a thread alone); "load/raw 1 thread" sets the load beside the raw parse on one thread.
void loadAgainstRawParse(benchmark::State& state) {
  Corpus& c = corpus(state);
  std::optional<OneCore> pinned;
  if (state.range(3) == 1) {
    pinned.emplace();
    if (!pinned->held()) state.SkipWithError("could not hold the process to one core");
  }
  std::vector<simdjson::padded_string> docs;
  for (const auto& content : c.contents) docs.emplace_back("[" + content + "null]");
  TraceLoader loader{TraceFileLocator{c.folder}, TraceFileReader{}, TraceDecoder{}};
  // Untimed first rounds of both, as in loadTraces; the first load tells how many threads decode.
  const auto warm = loader.loadTracesWithFailures();
  std::vector<simdjson::dom::parser> parsers(warm ? std::max<std::size_t>(1, warm->decodeThreads) : 1);
  rawParseOnThreads(docs, parsers, state);
  double raw = 0;
  double rawAlone = 0;
  double load = 0;
  double systemSeconds = 0;
  double faults = 0;
  double wall = 0;
  for (auto _ : state) {
    const double aloneStart = processCpuSeconds();
    for (const auto& doc : docs) {
      simdjson::dom::element root;
      if (parsers.front().parse(doc).get(root)) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(root);
    }
    const double parseStart = processCpuSeconds();
    if (parsers.size() > 1) rawParseOnThreads(docs, parsers, state);
    const double loadStart = processCpuSeconds();
    const ProcessUsage usageStart = processUsage();
    const auto wallStart = std::chrono::steady_clock::now();
    auto result = loader.loadTracesWithFailures();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double loadEnd = processCpuSeconds();
    const ProcessUsage usageEnd = processUsage();
    systemSeconds += usageEnd.systemSeconds - usageStart.systemSeconds;
    faults += static_cast<double>(usageEnd.minorFaults - usageStart.minorFaults);
    if (!result || !result->failures.empty()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(result);
    result = std::unexpected(std::error_code());
    rawAlone += parseStart - aloneStart;
    raw += parsers.size() > 1 ? loadStart - parseStart : parseStart - aloneStart;
    load += loadEnd - loadStart;
    state.SetIterationTime(loadEnd - loadStart);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["threads"] = static_cast<double>(parsers.size());
  state.counters["raw ms"] = raw / n * 1e3;
  state.counters["load ms"] = load / n * 1e3;
  state.counters["load/raw"] = load > 0 ? raw / load : 0;
  state.counters["load/raw 1 thread"] = load > 0 ? rawAlone / load : 0;
  // Where the load's time goes beside decoding: the kernel's share and the pages it faulted in.
  state.counters["load sys ms"] = systemSeconds / n * 1e3;
  state.counters["load faults"] = faults / n;
  // What the user waits: the load from start to end, its threads side by side.
  state.counters["load wall ms"] = wall / n * 1e3;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}

}  // namespace

// Each shape {files, spans a file, one trace}: raw parse, then the full load.
BENCHMARK(rawParse)->Args({300, 100, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadTraces)->Args({300, 100, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(rawParse)->Args({5000, 10, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadTraces)->Args({5000, 10, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(rawParse)->Args({1, 20000, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadTraces)->Args({1, 20000, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(rawParse)->Args({10, 10000, 1})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadTraces)->Args({10, 10000, 1})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Each shape {files, spans a file, one trace, cores}: both in one run, on one core (1) and on all (0).
BENCHMARK(loadAgainstRawParse)
    ->ArgNames({"files", "spans", "oneTrace", "cores"})
    ->ArgsProduct({{300}, {100}, {0}, {1, 0}})
    ->ArgsProduct({{5000}, {10}, {0}, {1, 0}})
    ->ArgsProduct({{1}, {20000}, {0}, {1, 0}})
    ->ArgsProduct({{10}, {10000}, {1}, {1, 0}})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
