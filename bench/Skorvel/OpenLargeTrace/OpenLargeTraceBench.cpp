// Opening one large agent trace in the Traces page over a real application state: from the state's
// creation (which reads the traces folder) to the first frame the window paints with the trace
// selected, at 1440x900. The folder holds one agent run of N spans in files of 5,000 spans,
// written once with the kit's writer; N = 0 is the start with an empty folder.
// Counters: "load ms" (creation to traces loaded), "frame ms" (selection, page build, layout and
// paint of the first frame), and the heap the open keeps after that frame above the empty start
// (the allocator's own statistics, as the trace-memory benchmark reads them).
// Targets: 100,000 spans under 350 ms and under 3.5x the 10,000 figure; at most 2.0 KB a span;
// the empty start under 150 ms.
// BM_OpenLargeTraceToPicture runs the snapshot tool as a process over a fresh home holding the same
// folder, to the PNG of the Traces page's tree with the selected trace's background work done, as
// a user starting the program sees it: "wall ms" (process start to exit), "PNG ms" (its own
// timing of the picture written), "peak MB" (the process's peak resident memory) and "KB/span"
// (that peak above the empty home's, a span). Targets: 100,000 spans in 500 ms and at most
// 2.0 KB a span (260 MB in all); 1,000 spans in 300 ms. BM_OpenLargeTraceToPicture_AgentTrace
// does the same without --surface, so the page opens on its Agent Trace surface, and
// BM_OpenLargeTraceToPicture_Timeline with --surface timeline. "picture ms" is the PNG written
// after the background work done: the first paint of the settled page, and its encoding.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceWorkspace/TraceViewerSelectionSync.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "bench/Skorvel/PageBenchApp.h"
#include "bench/Skorvel/TraceFolderFiles.h"

namespace {

namespace fs = std::filesystem;
namespace tk = zolva::tracekit;
namespace ui = platform::ui;
using namespace skorvel;
using Clock = std::chrono::steady_clock;

constexpr ui::Size kWindow{1440, 900};
constexpr std::size_t kSpansPerFile = 5000;
constexpr double kStart = 800'000'000;

tk::TelemetryAttributeValue str(std::string s) { return tk::TelemetryAttributeValue::makeString(std::move(s)); }
tk::TelemetryAttributeValue num(std::int64_t n) { return tk::TelemetryAttributeValue::makeInt(n); }

tk::TelemetrySpan makeSpan(std::uint64_t id, std::optional<std::uint64_t> parent, std::string name, double start, double end,
                           double base) {
  tk::TelemetrySpan s;
  s.traceId = tk::TelemetryTraceId{0x5eed, 0xa6e47};
  s.spanId = tk::TelemetrySpanId{id};
  if (parent) s.parentSpanId = tk::TelemetrySpanId{*parent};
  s.resource.attributes = {{"service.name", str("research-agent")}, {"telemetry.sdk.language", str("python")}};
  s.instrumentationScope = tk::TelemetryScope{"openinference.instrumentation.langchain", "0.1.0", std::nullopt, std::nullopt};
  s.name = std::move(name);
  s.kind = tk::TelemetrySpanKind::internal;
  s.startTime = base + start;
  s.endTime = base + end;
  s.status = tk::TelemetryStatus::ok();
  s.hasEnded = true;
  return s;
}

// One agent run: a root, then steps of an agent step holding a chat call and three tool calls.
// `base` is when it starts.
std::vector<tk::TelemetrySpan> agentRun(std::size_t spans, double base = kStart) {
  std::vector<tk::TelemetrySpan> out;
  out.reserve(spans);
  const std::size_t steps = (spans - 1 + 4) / 5;
  out.push_back(makeSpan(1, std::nullopt, "invoke_agent research-agent", 0, double(steps) * 0.5 + 0.1, base));
  out.back().attributes.emplace("gen_ai.operation.name", str("invoke_agent"));
  out.back().attributes.emplace("gen_ai.agent.name", str("research-agent"));
  std::uint64_t id = 2;
  for (std::size_t k = 0; out.size() < spans; ++k) {
    const double t = double(k) * 0.5;
    const std::uint64_t step = id++;
    out.push_back(makeSpan(step, 1, "agent.step", t, t + 0.45, base));
    out.back().attributes.emplace("agent.step", num(std::int64_t(k)));
    if (out.size() < spans) {
      auto chat = makeSpan(id++, step, "chat gpt-4o-mini", t + 0.01, t + 0.2, base);
      chat.kind = tk::TelemetrySpanKind::client;
      chat.attributes.emplace("gen_ai.operation.name", str("chat"));
      chat.attributes.emplace("gen_ai.system", str("openai"));
      chat.attributes.emplace("gen_ai.request.model", str("gpt-4o-mini"));
      chat.attributes.emplace("gen_ai.response.model", str("gpt-4o-mini-2024-07-18"));
      chat.attributes.emplace("gen_ai.usage.input_tokens", num(std::int64_t(900 + k % 300)));
      chat.attributes.emplace("gen_ai.usage.output_tokens", num(std::int64_t(120 + k % 80)));
      chat.attributes.emplace("gen_ai.response.finish_reasons", str("tool_calls"));
      chat.attributes.emplace("gen_ai.response.id", str("chatcmpl-" + std::to_string(k)));
      out.push_back(std::move(chat));
    }
    for (int c = 0; c < 3 && out.size() < spans; ++c) {
      const char* tool = c == 0 ? "web_search" : c == 1 ? "read_page" : "take_notes";
      auto call = makeSpan(id++, step, std::string("execute_tool ") + tool, t + 0.2 + c * 0.08, t + 0.27 + c * 0.08, base);
      call.attributes.emplace("gen_ai.operation.name", str("execute_tool"));
      call.attributes.emplace("gen_ai.tool.name", str(tool));
      call.attributes.emplace("gen_ai.tool.call.id", str("call_" + std::to_string(k) + "_" + std::to_string(c)));
      out.push_back(std::move(call));
    }
  }
  return out;
}

// The traces folder of one run, written once per size and kept for the whole program.
struct Corpus {
  fs::path folder;
  std::size_t bytes = 0;
  explicit Corpus(std::size_t spans) {
    std::string pattern = (fs::temp_directory_path() / "open-large-trace-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    if (spans == 0) return;
    bytes = bench::writeRunInFiles(folder, agentRun(spans), kSpansPerFile);
  }
  ~Corpus() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const Corpus& corpus(std::size_t spans) {
  static std::map<std::size_t, std::unique_ptr<Corpus>> corpora;
  auto& slot = corpora[spans];
  if (!slot) slot = std::make_unique<Corpus>(spans);
  return *slot;
}

// The allocator's heap in use, with the blocks it maps on their own (large span vectors).
std::size_t heapInUse() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

double msSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void configure(AppStateEnvironment& env) {
  env.startsLiveSources = false;
  env.ollamaLogsDirectory = fs::path("/nonexistent-open-large-trace-ollama");
}

// Creation to first frame; returns the heap held after the frame above `before`.
struct Open {
  double loadMs = 0, frameMs = 0, totalMs = 0;
  double heldBytes = 0;
};

Open openOnce(const Corpus& c) {
  malloc_trim(0);
  const std::size_t before = heapInUse();
  Open o;
  const auto start = Clock::now();
  bench::PageBenchApp page(kWindow, c.folder.string(), configure);
  const auto loaded = Clock::now();
  if (!page.app->traces().empty()) page.app->selectTrace(page.app->traces().front());
  page.app->activePage = AppPage::traceTree;
  auto viewer = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*page.app));
  syncTraceViewerSelection(*page.app, *viewer);
  page.show(ui::View(TraceWorkspaceRouteView{viewer, {}}));
  const auto painted = Clock::now();
  o.loadMs = msSince(start, loaded);
  o.frameMs = msSince(loaded, painted);
  o.totalMs = msSince(start, painted);
  o.heldBytes = double(heapInUse()) - double(before);
  benchmark::DoNotOptimize(page.target.bits());
  return o;
}

void BM_OpenLargeTrace(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans);
  (void)openOnce(corpus(0));  // warm-up: fonts, thread-local parsers, allocator arenas
  Open sum;
  for (auto _ : state) {
    const Open o = openOnce(c);
    state.SetIterationTime(o.totalMs / 1000);
    sum.loadMs += o.loadMs;
    sum.frameMs += o.frameMs;
    sum.heldBytes = std::max(sum.heldBytes, o.heldBytes);
  }
  const double n = double(state.iterations());
  state.counters["load ms"] = sum.loadMs / n;
  state.counters["frame ms"] = sum.frameMs / n;
  state.counters["MB held"] = sum.heldBytes / 1e6;
  if (spans > 0) state.counters["bytes/span"] = sum.heldBytes / double(spans);
  state.counters["file MB"] = double(c.bytes) / 1e6;
}

}  // namespace

BENCHMARK(BM_OpenLargeTrace)->Arg(0)->Arg(10'000)->Arg(100'000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

#ifdef SKORVEL_SNAPSHOT_PROGRAM
// One run of the snapshot tool: wall time, peak resident memory and its own stages: the traces
// loaded, the first frame that lays out the trace's steps (on the agent trace before their
// entrance, which its design starts 50 ms later), everything settled and the PNG written.
struct PictureRun {
  double wallMs = 0, pngMs = 0, peakMB = 0;
  double loadedMs = 0, stepsMs = 0, settledMs = 0;
  bool ok = false;
};

// The tool this build made, or the one SKORVEL_SNAPSHOT_PROGRAM names: another build's, to compare
// the two in one run.
std::string snapshotProgram() {
  const char* other = std::getenv("SKORVEL_SNAPSHOT_PROGRAM");
  return other && *other ? other : SKORVEL_SNAPSHOT_PROGRAM;
}

// A fresh home whose traces folder is the corpus; the tool writes its picture, log and settings there.
// `surface` is the --surface argument, or none for the page's own first surface (Agent Trace).
// `page` is the --page argument; a trace is chosen on the Traces page only.
PictureRun pictureOnce(const Corpus& c, std::size_t spans, std::optional<std::string> surface = "tree",
                       const std::string& page = "traceTree") {
  std::string pattern = (fs::temp_directory_path() / "open-large-trace-home-XXXXXX").string();
  const fs::path home = ::mkdtemp(pattern.data());
  fs::create_directories(home / ".cache" / "opentelemetry" / "zolva");
  fs::create_directory_symlink(c.folder, home / ".cache" / "opentelemetry" / "zolva" / "traces");
  const std::string png = (home / "picture.png").string(), err = (home / "stderr.txt").string();
  const std::string peak = (home / "peak.txt").string();
  // Through GNU time: a child spawned from this large process would count its resident set as
  // the child's own peak, a grandchild of the small time process does not.
  std::vector<std::string> args{"/usr/bin/time", "-f", "%M", "-o", peak, snapshotProgram(), "--page", page,
                                "--timings", "--png", png};
  if (surface) args.insert(args.end(), {"--surface", *surface});
  if (spans > 0 && page == "traceTree") args.insert(args.end(), {"--trace", tk::TelemetryTraceId{0x5eed, 0xa6e47}.text()});
  std::vector<std::string> env{"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> out;
    for (auto& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  auto argv = pointers(args);
  auto envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  PictureRun run;
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned == 0 && ::waitpid(pid, &status, 0) == pid) {
    run.wallMs = msSince(start, Clock::now());
    auto read = [](const std::string& path) {
      std::ifstream in(path);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::smatch m;
    const std::string text = read(err);
    auto stage = [&](const char* name) {
      return std::regex_search(text, m, std::regex(std::string(name) + " ([0-9]+) ms")) ? std::stod(m[1]) : 0.0;
    };
    run.pngMs = stage("PNG written");
    run.loadedMs = stage("traces loaded");
    run.stepsMs = stage("steps laid out");
    run.settledMs = stage("background work done");
    run.peakMB = std::atof(read(peak).c_str()) / 1024;  // KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.pngMs > 0 && run.peakMB > 0;
  }
  std::error_code ec;
  fs::remove_all(home, ec);
  return run;
}

// Runs the tool over `c` once an iteration and reports its wall time, PNG time and peak; "KB/span"
// is the peak above `emptyPeakMB`, the empty home's on the same surface.
void measurePictures(benchmark::State& state, const Corpus& c, std::size_t spans, std::optional<std::string> surface,
                     double emptyPeakMB, const std::string& page = "traceTree") {
  PictureRun sum;
  double peak = 0;
  for (auto _ : state) {
    const PictureRun run = pictureOnce(c, spans, surface, page);
    if (!run.ok) {
      state.SkipWithError("the snapshot tool did not write its picture");
      return;
    }
    state.SetIterationTime(run.wallMs / 1000);
    sum.wallMs += run.wallMs;
    sum.pngMs += run.pngMs;
    sum.stepsMs += run.stepsMs;
    sum.loadedMs += run.loadedMs;
    sum.settledMs += run.settledMs;
    peak = std::max(peak, run.peakMB);
  }
  const double n = double(state.iterations());
  state.counters["wall ms"] = sum.wallMs / n;
  state.counters["PNG ms"] = sum.pngMs / n;
  if (spans > 0) {
    // The timeline lays out no steps of its own (its bars are one picture).
    if (sum.stepsMs > 0) {
      state.counters["steps ms"] = sum.stepsMs / n;
      state.counters["steps after load ms"] = (sum.stepsMs - sum.loadedMs) / n;
    }
    state.counters["settled ms"] = sum.settledMs / n;
    // The picture painted and written after the background work.
    state.counters["picture ms"] = (sum.pngMs - sum.settledMs) / n;
  }
  state.counters["peak MB"] = peak;
  if (spans > 0) state.counters["KB/span"] = (peak - emptyPeakMB) * 1024 / double(spans);
}

void BM_OpenLargeTraceToPicture(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0).peakMB;
  measurePictures(state, c, spans, "tree", emptyPeakMB);
}

BENCHMARK(BM_OpenLargeTraceToPicture)->Arg(0)->Arg(1'000)->Arg(100'000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A heavier trace on the tree surface: the same agent run with every span carrying 30 attributes
// (its own, then others of the four scalar kinds, and a model reply of two lines with a quote),
// which sets the load's scratch and its decode time. Targets: 100,000 spans in 550 ms and at most
// 2.0 KB a span; on the agent trace, no more than the tree's time and its steps' entrance (the
// 50 ms before it and the connectors' draw-in 50 ms after it, then their animations) and at most
// 2.0 KB a span.
constexpr std::size_t kHeavyAttributes = 30;

std::vector<tk::TelemetrySpan> heavyAgentRun(std::size_t spans, double base = kStart) {
  auto run = agentRun(spans, base);
  for (std::size_t i = 0; i < run.size(); ++i) {
    auto& attributes = run[i].attributes;
    if (attributes.size() < kHeavyAttributes) {
      attributes.emplace("gen_ai.completion", str("Step " + std::to_string(i) + ": searched \"agent memory\".\nRead two pages, kept notes."));
    }
    for (std::size_t a = 0; attributes.size() < kHeavyAttributes; ++a) {
      const std::string key = "app.detail." + std::to_string(a);
      switch (a % 4) {
        case 0: attributes.emplace(key, str("detail value " + std::to_string((i * 31 + a) % 1000))); break;
        case 1: attributes.emplace(key, num(std::int64_t((i * 7 + a) % 100000))); break;
        case 2: attributes.emplace(key, tk::TelemetryAttributeValue::makeDouble(double((i + a) % 10000) / 7.0)); break;
        default: attributes.emplace(key, tk::TelemetryAttributeValue::makeBool((i + a) % 2 == 0)); break;
      }
    }
  }
  return run;
}

// Written once per size into an empty corpus's folder, in files of 5,000 spans like the others.
const Corpus& heavyCorpus(std::size_t spans) {
  static std::map<std::size_t, std::unique_ptr<Corpus>> corpora;
  auto& slot = corpora[spans];
  if (slot) return *slot;
  slot = std::make_unique<Corpus>(0);
  slot->bytes = bench::writeRunInFiles(slot->folder, heavyAgentRun(spans), kSpansPerFile);
  return *slot;
}

void BM_OpenLargeTraceToPictureHeavy(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = heavyCorpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0).peakMB;
  measurePictures(state, c, spans, "tree", emptyPeakMB);
  state.counters["file MB"] = double(c.bytes) / 1e6;
}

BENCHMARK(BM_OpenLargeTraceToPictureHeavy)
    ->Name("BM_OpenLargeTraceToPicture/attributes:30")
    ->Arg(100'000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The same on the surface the Traces page opens on, Agent Trace (no --surface), as a new user
// meets it; "KB/span" is the peak above the empty home's on the same surface; "steps ms" is its
// first frame with the steps, "settled ms" the picture after their entrance. Targets: 100,000
// spans in 600 ms (at most 3x the empty home's run) and at most 2.0 KB a span; 1,000 spans in
// 300 ms.
void BM_OpenLargeTraceToPicture_AgentTrace(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0, std::nullopt).peakMB;
  measurePictures(state, c, spans, std::nullopt, emptyPeakMB);
}

BENCHMARK(BM_OpenLargeTraceToPicture_AgentTrace)->Arg(0)->Arg(1'000)->Arg(100'000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenLargeTraceToPictureHeavy_AgentTrace(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = heavyCorpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0, std::nullopt).peakMB;
  measurePictures(state, c, spans, std::nullopt, emptyPeakMB);
}

BENCHMARK(BM_OpenLargeTraceToPictureHeavy_AgentTrace)
    ->Name("BM_OpenLargeTraceToPicture_AgentTrace/attributes:30")
    ->Arg(100'000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The same on the Timeline surface. Target: no slower than the Agent Trace surface on the same
// trace, and its picture after the background work ("picture ms") within 100 ms.
void BM_OpenLargeTraceToPicture_Timeline(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0, "timeline").peakMB;
  measurePictures(state, c, spans, "timeline", emptyPeakMB);
}

BENCHMARK(BM_OpenLargeTraceToPicture_Timeline)->Arg(0)->Arg(1'000)->Arg(100'000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenLargeTraceToPictureHeavy_Timeline(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = heavyCorpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0, "timeline").peakMB;
  measurePictures(state, c, spans, "timeline", emptyPeakMB);
}

BENCHMARK(BM_OpenLargeTraceToPictureHeavy_Timeline)
    ->Name("BM_OpenLargeTraceToPicture_Timeline/attributes:30")
    ->Arg(100'000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The same on the Diagnostics surface, whose Span Linkage table holds a row a span. Target: its
// picture at 100,000 spans within twice the tree's ("wall ms" of BM_OpenLargeTraceToPicture).
void BM_OpenLargeTraceToPicture_Diagnostics(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans);
  static const double emptyPeakMB = pictureOnce(corpus(0), 0, "diagnostics").peakMB;
  measurePictures(state, c, spans, "diagnostics", emptyPeakMB);
}

BENCHMARK(BM_OpenLargeTraceToPicture_Diagnostics)->Arg(1'000)->Arg(100'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The Dashboard over the heavy 100,000-span run started `minutesAgo` before the bench: 25 minutes
// (inside Mission Control's day, whose fleet figures read every span of it) or three weeks (outside
// it). Target: the recent run's picture within 1.3x the old one's ("wall ms").
void dashboardOverHeavyRun(benchmark::State& state, double minutesAgo) {
  const auto spans = std::size_t(state.range(0));
  static std::map<double, std::unique_ptr<Corpus>> corpora;
  auto& slot = corpora[minutesAgo];
  if (!slot) {
    slot = std::make_unique<Corpus>(0);
    const double base = platform::foundation::currentDate() - minutesAgo * 60;
    slot->bytes = bench::writeRunInFiles(slot->folder, heavyAgentRun(spans, base), kSpansPerFile);
  }
  static const double emptyPeakMB = pictureOnce(corpus(0), 0, std::nullopt, "dashboard").peakMB;
  measurePictures(state, *slot, spans, std::nullopt, emptyPeakMB, "dashboard");
}

void BM_DashboardOverLargeRun_Recent(benchmark::State& state) { dashboardOverHeavyRun(state, 25); }
void BM_DashboardOverLargeRun_WeeksOld(benchmark::State& state) { dashboardOverHeavyRun(state, 21 * 24 * 60); }

BENCHMARK(BM_DashboardOverLargeRun_WeeksOld)->Arg(100'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardOverLargeRun_Recent)->Arg(100'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The first frame with the trace's steps on both surfaces in one run, the tree's and the agent
// trace's processes alternating: from the process's start and from the traces loaded (the load is
// the same work on both). Target: the agent trace's no later than the tree's.
void BM_FirstFrameWithSteps(benchmark::State& state) {
  const auto spans = std::size_t(state.range(0));
  const Corpus& c = corpus(spans);
  PictureRun tree, agent;
  for (auto _ : state) {
    for (auto* surface : {&tree, &agent}) {
      const PictureRun run = pictureOnce(c, spans, surface == &tree ? std::optional<std::string>("tree") : std::nullopt);
      if (!run.ok || run.stepsMs <= 0) {
        state.SkipWithError("the snapshot tool did not time the steps");
        return;
      }
      surface->stepsMs += run.stepsMs;
      surface->loadedMs += run.loadedMs;
      if (surface == &agent) state.SetIterationTime(run.stepsMs / 1000);
    }
  }
  const double n = double(state.iterations());
  state.counters["tree steps ms"] = tree.stepsMs / n;
  state.counters["agent steps ms"] = agent.stepsMs / n;
  state.counters["tree after load ms"] = (tree.stepsMs - tree.loadedMs) / n;
  state.counters["agent after load ms"] = (agent.stepsMs - agent.loadedMs) / n;
}

BENCHMARK(BM_FirstFrameWithSteps)->Arg(1'000)->Arg(20'000)->Arg(100'000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
