// Heap held by loaded traces, from the allocator's own statistics (mallinfo2 before and after a
// load, the result kept alive). Shapes: 300 files of 100 spans, and one 100,000-span trace written
// as ten files of 10,000 spans; 30 string attributes a span. Targets: at most 1.5 KB a span, and
// the 100,000-span trace under 200 MB.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;
namespace fs = std::filesystem;

namespace {

// Keys as agent instrumentations send them; values short and long.
const char* const kKeys[] = {
    "gen_ai.system", "gen_ai.request.model", "gen_ai.response.model", "gen_ai.operation.name",
    "gen_ai.request.temperature", "gen_ai.request.max_tokens", "gen_ai.usage.input_tokens",
    "gen_ai.usage.output_tokens", "gen_ai.response.finish_reasons", "gen_ai.response.id", "llm.provider",
    "llm.invocation_parameters", "session.id", "user.id", "agent.name", "agent.step", "tool.name",
    "tool.call.id", "http.method", "http.url", "http.status_code", "net.peer.name", "thread.id",
    "code.function", "code.namespace", "openinference.span.kind", "input.mime_type", "output.mime_type",
    "zolva.device.id", "zolva.session.kind"};

// Builds one synthetic span whose content depends only on trace and id. Ids are expected to start
// at 1: they fall into groups of ten, the first of each group being the root and the other nine
// its children.
TelemetrySpan span(std::uint64_t trace, std::uint64_t id) {
  using V = TelemetryAttributeValue;
  TelemetrySpan s;
  s.traceId = TelemetryTraceId{trace * 7919, trace};
  s.spanId = TelemetrySpanId{id};
  // Ids ending in 1 stay without a parent. Others step back to the start of their group: id 17
  // gives 17 - 16 % 10 = 11, and id 20 gives 20 - 19 % 10 = 11.
  if (id % 10 != 1) s.parentSpanId = TelemetrySpanId{id - (id - 1) % 10};
  s.resource.attributes = {{"service.name", V::makeString("agent-service")},
                           {"telemetry.sdk.language", V::makeString("python")},
                           {"telemetry.sdk.name", V::makeString("opentelemetry")}};
  s.instrumentationScope = TelemetryScope{"openinference.instrumentation", "0.1.0", std::nullopt, std::nullopt};
  s.name = "chat gpt-4o-mini";
  s.kind = TelemetrySpanKind::client;
  s.startTime = 780000000.0 + static_cast<double>(id) / 1000.0;
  s.endTime = s.startTime + 0.25;
  for (std::size_t a = 0; a < std::size(kKeys); ++a) {
    // Cycles through three kinds of value. With id 5, index 0 gives the constant model name, index
    // 1 gives "156" (5 * 31 + 1) and index 2 gives "call_5_step_detail_2", whose 20 characters no
    // longer fit the inline buffer of a libstdc++ string.
    std::string value = a % 3 == 0 ? "gpt-4o-mini" : a % 3 == 1 ? std::to_string(id * 31 + a)
                                                                : "call_" + std::to_string(id) + "_step_detail_" + std::to_string(a);
    s.attributes.emplace(kKeys[a], V::makeString(std::move(value)));
  }
  s.status = TelemetryStatus::ok();
  s.hasEnded = true;
  // The keys are distinct, so emplace drops none and this total matches the attributes stored.
  s.totalAttributeCount = static_cast<std::int64_t>(std::size(kKeys));
  return s;
}

// Owns a temporary folder of encoded trace files, written on construction and deleted on
// destruction, so it has to outlive the loads that read it.
struct Corpus {
  fs::path folder;
  std::size_t spans = 0;
  std::size_t bytes = 0;

  Corpus(int files, int spansPerFile, bool oneTrace) {
    // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string.
    std::string pattern = (fs::temp_directory_path() / "trace-memory-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    for (int f = 0; f < files; ++f) {
      std::vector<TelemetrySpan> batch;
      const auto trace = static_cast<std::uint64_t>(oneTrace ? 1 : f + 1);
      // In one-trace mode ids continue across files: with 10,000 spans a file, file 2 holds ids
      // 20001 to 30000. Otherwise each file is its own trace and ids restart at 1.
      const auto first = static_cast<std::uint64_t>(oneTrace ? f * spansPerFile : 0);
      for (int i = 0; i < spansPerFile; ++i) batch.push_back(span(trace, first + static_cast<std::uint64_t>(i) + 1));
      const std::string content = *encodeTraceFileRun(batch);
      // The temporary stream closes at the end of this statement, so the content is flushed before
      // a loader opens the file.
      std::ofstream(folder / std::to_string(1700000000000 + f), std::ios::binary) << content;
      spans += batch.size();
      bytes += content.size();
    }
  }
  ~Corpus() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

std::size_t heapInUse() { return mallinfo2().uordblks; }

void residentBytesPerSpan(benchmark::State& state) {
  const Corpus corpus(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
  const TraceLoader loader{TraceFileLocator{corpus.folder}, TraceFileReader{}, TraceDecoder{}};
  (void)loader.loadTracesWithFailures();  // warm-up: thread-local parser and allocator arenas
  double held = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const std::size_t before = heapInUse();
    auto result = loader.loadTracesWithFailures();
    // Read while result is still alive: temporaries the load has freed are no longer counted, so
    // the difference is what the result itself keeps.
    const std::size_t after = heapInUse();
    // A file that failed to load would make the figure too low, because the divisor counts the
    // spans written, not those loaded.
    if (!result || !result->failures.empty()) state.SkipWithError("load failed");
    held = static_cast<double>(after - before);
    benchmark::DoNotOptimize(result);
  }
  // For example, 150 MB held for 100,000 spans gives 1500 bytes a span.
  state.counters["bytes/span"] = held / static_cast<double>(corpus.spans);
  state.counters["MB held"] = held / 1e6;
  state.counters["file MB"] = static_cast<double>(corpus.bytes) / 1e6;
}

}  // namespace

// {files, spans a file, one trace}
BENCHMARK(residentBytesPerSpan)->Args({300, 100, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(residentBytesPerSpan)->Args({10, 10000, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
