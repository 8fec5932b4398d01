// The trace viewer over a large agent run: the span-tree snapshot rebuild (rows, guides, agent
// block), cached reads of the state, the detail of a heavy span, and frames of the three-panel
// view at 1440x900 (a selection change, a one-page scroll) at 1,000 and 100,000 spans.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include <QImage>
#include <QPainter>
#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextLayout.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetailFactory.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"
#include "bench/Skorvel/PageBenchApp.h"
#include "tests/Skorvel/TraceViewer/TraceViewerTestSupport.h"

namespace {

namespace fs = std::filesystem;
namespace tk = zolva::tracekit;
namespace ui = platform::ui;
using namespace skorvel;

// One agent run of steps x (one LLM call + `tools` tool calls), kept for the whole program.
const tk::Trace& run(int steps) {
  static std::map<int, tk::Trace> runs;
  auto it = runs.find(steps);
  if (it == runs.end()) it = runs.emplace(steps, test::agentRun(steps, 48)).first;
  return it->second;
}

tk::Trace chain(int depth) {
  std::vector<test::SpanSpec> specs;
  specs.reserve(size_t(depth));
  for (int i = 0; i < depth; ++i)
    specs.push_back({.id = std::uint64_t(i + 1), .parent = i ? std::optional<std::uint64_t>(i) : std::nullopt, .name = "step",
                     .start = double(i), .end = double(depth)});
  return test::makeTrace(specs, "700000000000-chain", 11);
}

// The span-tree snapshot's work: rows, guides and the agent block's texts.
void rebuild(benchmark::State& st, const tk::Trace& trace) {
  for (auto _ : st) {
    auto adapted = TraceViewerSpanAdapter::adaptWithTotal(trace, "");
    auto guides = TraceViewerGuideTable::make(adapted.rows);
    benchmark::DoNotOptimize(guides);
    benchmark::DoNotOptimize(adapted.totalTokens);
  }
  st.counters["spans"] = double(trace.spanCount());
}
void BM_SpanTreeRebuild10k(benchmark::State& st) { rebuild(st, run(200)); }
void BM_SpanTreeRebuild100k(benchmark::State& st) { rebuild(st, run(2000)); }
// The same run with every span carrying 30 attributes, as a heavily instrumented agent sends them.
void BM_SpanTreeRebuild100kAttributes30(benchmark::State& st) {
  static const tk::Trace trace = [] {
    const tk::Trace& plain = run(2000);
    std::vector<tk::TelemetrySpan> spans(plain.spanVector().begin(), plain.spanVector().end());
    for (auto& s : spans)
      for (std::int64_t a = 0; s.attributes.size() < 30; ++a)
        s.attributes.emplace("app.detail." + std::to_string(a), tk::TelemetryAttributeValue::makeInt(a));
    return *tk::Trace::make(plain.id(), std::move(spans));
  }();
  rebuild(st, trace);
}
// The trace's token total alone, as the Timeline's summary reads it.
void BM_TraceTotalTokens100k(benchmark::State& st) {
  const tk::Trace& trace = run(2000);
  for (auto _ : st) benchmark::DoNotOptimize(TraceViewerSpanAdapter::totalTokens(trace));
  st.counters["spans"] = double(trace.spanCount());
}
void BM_SpanTreeRebuildDeepChain100k(benchmark::State& st) {
  static const tk::Trace deep = chain(100000);
  rebuild(st, deep);
}

// An application state holding one run, and a live viewer over it.
struct Live : bench::PageBenchApp {
  explicit Live(const tk::Trace& trace)
      : PageBenchApp({1440, 900}, "/nonexistent-traceviewer-bench",
                     [](AppStateEnvironment& env) { env.ollamaLogsDirectory = "/nonexistent-traceviewer-bench/none"; }) {
    app->setTraces({trace});
    viewer = std::make_unique<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*app),
                                                          TraceViewerPlaygroundState::Environment{.timeZone = "UTC"});
    viewer->selectedDetail();
  }
  ~Live() { viewer.reset(); }
  Live(const Live&) = delete;
  Live& operator=(const Live&) = delete;
  std::unique_ptr<TraceViewerPlaygroundState> viewer;
};

void BM_CachedVisibleSpans100k(benchmark::State& st) {
  Live live(run(2000));
  for (auto _ : st) benchmark::DoNotOptimize(live.viewer->visibleSpans().size());
}
void BM_CachedSpanGuides100k(benchmark::State& st) {
  Live live(run(2000));
  for (auto _ : st) benchmark::DoNotOptimize(live.viewer->spanGuides().size());
}
void BM_CachedSelectedDetail100k(benchmark::State& st) {
  Live live(run(2000));
  for (auto _ : st) benchmark::DoNotOptimize(live.viewer->selectedDetail().fields.size());
}

// A span with 256 attributes, 100 events and a 1 MB prompt, in a trace of its own.
tk::TelemetrySpan heavySpan() {
  test::SpanSpec spec{.id = 5, .name = "ChatAnthropic"};
  for (int i = 0; i < 254; ++i) spec.attributes.push_back({fmt::format("app.attribute.{:03}", i), test::str("value " + std::to_string(i))});
  spec.attributes.push_back({"gen_ai.prompt.0.role", test::str("user")});
  spec.attributes.push_back({"gen_ai.prompt.0.content", test::str(std::string(1 << 20, 'x'))});
  auto span = test::makeSpan(spec);
  for (int i = 0; i < 100; ++i) {
    tk::TelemetrySpan::Event e;
    e.timestamp = 0.01 * i;
    e.name = "tool.retry";
    e.attributes.insert_or_assign("attempt", test::num(i));
    span.events.push_back(e);
  }
  return span;
}
const tk::Trace& heavyTrace() {
  static const tk::Trace trace = *tk::Trace::make("700000000000-heavy", {heavySpan()});
  return trace;
}

// The heavy span beside a plain one, for switching between them.
const tk::Trace& heavyAndPlainTrace() {
  static const tk::Trace trace = [] {
    auto plain = test::makeSpan({.id = 6, .name = "tool.call.search", .start = 0.5, .end = 0.6});
    return *tk::Trace::make("700000000000-heavy-plain", {heavySpan(), plain});
  }();
  return trace;
}

void BM_MakeDetailHeavySpan(benchmark::State& st) {
  const auto span = heavySpan();
  const auto trace = test::makeTrace({{.id = 5, .name = "ChatAnthropic"}});
  for (auto _ : st)
    benchmark::DoNotOptimize(TraceViewerSpanDetailFactory::makeDetail(span, trace, {.timeZone = "UTC"}));
}

const ui::Size window{1440, 900};

void paint(ui::ViewHost& host, QImage& target) {
  QPainter q(&target);
  host.paint(q, ui::Rect(0, 0, window.width, window.height));
}

// Selecting the next span each frame: the state, the rows on show and the detail redraw.
void selectionFrames(benchmark::State& st, int steps) {
  ui::test::ensureApplication();
  Live live(run(steps));
  QImage target(int(window.width), int(window.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(ui::View(TraceViewerView{live.viewer.get()}), window);
  paint(host, target);
  const auto& spans = live.viewer->visibleSpans();
  size_t i = 0;
  for (auto _ : st) {
    live.viewer->selectSpan(spans[++i % 12].id);
    host.update();
    paint(host, target);
  }
}
void BM_ViewSelectionChange1k(benchmark::State& st) { selectionFrames(st, 20); }
void BM_ViewSelectionChange100k(benchmark::State& st) { selectionFrames(st, 2000); }

// Scrolling the span table a page each frame, down and back up.
void scrollFrames(benchmark::State& st, int steps) {
  ui::test::ensureApplication();
  Live live(run(steps));
  QImage target(int(window.width), int(window.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(ui::View(TraceViewerView{live.viewer.get()}), window);
  paint(host, target);
  int k = 0;
  for (auto _ : st) {
    const double dy = (k++ / 8) % 2 ? -600 : 600;
    host.scrollWheel({700, 600}, 0, dy);
    host.update();
    paint(host, target);
  }
}
void BM_ViewScrollPage1k(benchmark::State& st) { scrollFrames(st, 20); }
void BM_ViewScrollPage100k(benchmark::State& st) { scrollFrames(st, 2000); }

// Frames of the view after the heavy span's detail is made: the detail panel scrolled a step each
// frame, its detail and presentation cached.
void BM_ViewDetailPanelFramesHeavySpan(benchmark::State& st) {
  ui::test::ensureApplication();
  Live live(heavyTrace());
  live.viewer->selectSpan(live.viewer->visibleSpans().front().id);
  QImage target(int(window.width), int(window.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(ui::View(TraceViewerView{live.viewer.get()}), window);
  host.update();
  paint(host, target);
  int k = 0;
  for (auto _ : st) {
    const double dy = (k++ / 8) % 2 ? -120 : 120;
    host.scrollWheel({window.width - 200, 500}, 0, dy);
    host.update();
    paint(host, target);
  }
  st.counters["detailBuilds"] = double(live.viewer->liveCacheBuildCounts().detail);
}

// Selecting the heavy span and a plain one in turn: each frame makes the detail and its
// presentation afresh, then renders, lays out and paints the view. Cold: no text laid out
// before, as when a span is first shown.
void selectHeavyFrames(benchmark::State& st, bool cold) {
  ui::test::ensureApplication();
  Live live(heavyAndPlainTrace());
  const std::vector<std::string> ids = {live.viewer->visibleSpans()[0].id.str(), live.viewer->visibleSpans()[1].id.str()};
  QImage target(int(window.width), int(window.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(ui::View(TraceViewerView{live.viewer.get()}), window);
  host.update();
  paint(host, target);
  size_t k = 0;
  for (auto _ : st) {
    if (cold) ui::clearTextLayoutCache();
    live.viewer->selectSpan(ids[++k % 2]);
    host.update();
    paint(host, target);
  }
  st.counters["detailBuilds"] = double(live.viewer->liveCacheBuildCounts().detail);
}
void BM_ViewSelectHeavySpan(benchmark::State& st) { selectHeavyFrames(st, false); }
void BM_ViewSelectHeavySpanCold(benchmark::State& st) { selectHeavyFrames(st, true); }

}  // namespace

BENCHMARK(BM_SpanTreeRebuild10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanTreeRebuild100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanTreeRebuild100kAttributes30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanTreeRebuildDeepChain100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceTotalTokens100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedVisibleSpans100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedSpanGuides100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedSelectedDetail100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeDetailHeavySpan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSelectionChange1k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSelectionChange100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewScrollPage1k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewScrollPage100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewDetailPanelFramesHeavySpan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSelectHeavySpan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSelectHeavySpanCold)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
