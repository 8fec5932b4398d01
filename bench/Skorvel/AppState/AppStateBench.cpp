// End-to-end reloads (list, read, decode, coalesce, publish) and the filtered trace list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace {

namespace fs = std::filesystem;
namespace tk = zolva::tracekit;
using namespace skorvel;

// Only the low half of the trace id varies, so spans given the same traceLo belong to one trace.
// Times are in seconds, and each span lasts half a second.
tk::TelemetrySpan makeSpan(std::uint64_t traceLo, std::uint64_t id, double start) {
  tk::TelemetrySpan s;
  s.traceId = {0, traceLo};
  s.spanId = {id};
  s.name = "llm.call";
  s.startTime = start;
  s.endTime = start + 0.5;
  s.hasEnded = true;
  s.attributes.emplace("gen_ai.request.model", tk::TelemetryAttributeValue::makeString("llama3"));
  return s;
}

struct Harness {
  explicit Harness(int files) {
    platform::concurrency::setMainExecutor(&manual);
    folder = fs::temp_directory_path() / fmt::format("appstate-bench-{}", std::random_device{}());
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i) {
      // File i holds one trace of five spans a second apart, ten seconds after the previous
      // file's. For i = 2 the trace id is 3, the starts run from 20 to 24 and the last span ends
      // at 24.5. Ids count from 1, so none is zero.
      std::vector<tk::TelemetrySpan> spans;
      for (int j = 0; j < 5; ++j) spans.push_back(makeSpan(i + 1, j + 1, i * 10.0 + j));
      // The stream is a temporary, so the file is flushed and closed by the end of this statement,
      // before the state below can read it.
      std::ofstream(folder / std::to_string(800000000000LL + i)) << *tk::encodeTraceFileRun(spans);
    }
    AppSettings::Sources sources;
    // A raw pointer to a member: the override has to be reset before this harness is gone, which
    // the destructor does.
    sources.defaults = &defaults;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.tokenStore = std::make_shared<platform::services::InMemorySecureStore>("bench");
    AppSettings::overrideSourcesForTesting(std::move(sources));
    defaults.set(SettingsKey::tracesDirectoryPath, folder.string());
    defaults.set(SettingsKey::tracePageSize, files);
    defaults.set(SettingsKey::traceRetentionDays, 0);
    AppStateEnvironment env;
    env.writeLogLine = [](std::string) {};
    env.ollamaLogsDirectory = folder / "none";
    // No network discovery while timing reloads.
    env.makeDnsSdBrowser = [] { return std::unique_ptr<platform::services::DnsSdBrowser>(); };
    // The settings and files must be in place by now, as the state is built over them; settling
    // then keeps the first load out of the timed loops.
    state = std::make_unique<AppState>(env);
    settle();
  }
  // The state goes first, while the executor, settings and folder it works with still exist.
  // Draining the executor then runs what it left queued, and the folder is removed last.
  ~Harness() {
    state.reset();
    manual.runUntilIdle();
    AppSettings::resetSourcesForTesting();
    fs::remove_all(folder);
  }
  void settle() {
    manual.runUntil([&] { return !state->traceReloadCoordinator().isRunning(); });
  }
  platform::concurrency::ManualExecutor manual;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  fs::path folder;
  std::unique_ptr<AppState> state;
};

void BM_Reload(benchmark::State& st) {
  Harness h(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    h.state->requestReload();
    h.settle();
    benchmark::DoNotOptimize(h.state->traces().size());
  }
}
// The argument is the number of files: 1,500 or 25,000 spans on disk.
BENCHMARK(BM_Reload)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FilteredTraces(benchmark::State& st) {
  Harness h(5000);
  // Each span is named "llm.call" and each trace covers 4.5 seconds, so the query and the sort get
  // uniform data: equal durations throughout.
  h.state->searchQuery = std::string("llm");
  h.state->traceSortOrder = TraceSortOrder::durationDesc;
  for (auto _ : st) benchmark::DoNotOptimize(h.state->filteredTraces().size());
}
BENCHMARK(BM_FilteredTraces)->Unit(benchmark::kMillisecond);

// The runtime filter classifies every trace on each read.
void BM_FilteredTracesByRuntime(benchmark::State& st) {
  Harness h(5000);
  h.state->setRuntimeFilter(TraceRuntimeFilter::ollama);
  for (auto _ : st) benchmark::DoNotOptimize(h.state->filteredTraces().size());
}
BENCHMARK(BM_FilteredTracesByRuntime)->Unit(benchmark::kMillisecond);

// A load re-requests the selected trace's enrichment; with a fresh snapshot that only restates
// the status.
void BM_RequestFreshEnrichment(benchmark::State& st) {
  Harness h(300);
  // A copy, so it doesn't depend on the state's list staying as it is.
  const auto trace = h.state->traces().front();
  h.state->requestEnrichment(trace);
  // Waits for the first enrichment to arrive, so the loop times only the repeated requests.
  h.manual.runUntil([&] { return h.state->traceEnrichment(trace).has_value(); });
  for (auto _ : st) h.state->requestEnrichment(trace);
}
BENCHMARK(BM_RequestFreshEnrichment);

}  // namespace

BENCHMARK_MAIN();
