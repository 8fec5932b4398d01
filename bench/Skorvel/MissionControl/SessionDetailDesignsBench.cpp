// The ledger, reader, reel and timeline session-detail designs at 1600×1000: the first frame (a
// host made, laid out and painted) over the demo fleet's worst session and over a session of
// 10,000 spans, steady frames while a ring breathes, the timeline's row building for 10,000
// and 100,000 spans shaped flat, deep and wide, and the ledger's rows and sort at 10,000 spans.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/LedgerSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/ReaderSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/ReelSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"
#include "Skorvel/Playgrounds/SessionDetail/TimelineSessionDetailView.h"

namespace {

namespace ui = platform::ui;
namespace tk = zolva::tracekit;
using namespace skorvel;

// Templates over the design type supply three kinds of frame: a first one with a new host per
// iteration, a steady one where only simulated time moves, and one that follows a key press. The
// last two keep their host and repaint through paintDirty, so they measure partial updates rather
// than whole pages. Two more benchmarks skip the UI and time row building alone. Their input is
// either the demo fleet's first session or a synthetic trace whose parent links follow a chosen
// shape.
constexpr ui::Size kWindow{1600, 1000};

const SessionDetailPlaygroundFleet& fleet() {
  // The clock is fixed on the first call, before the data is asked for, and as a static it stays
  // in place for the rest of the program.
  static const skorvel::playgrounds::FixedPlaygroundClock clock(820'000'000);
  return *SessionDetailPlaygroundData::fleet();
}

// Flat gives no span a parent, deep makes one chain, and wide hangs every span but the first under
// the first. The values travel through the benchmark arguments as integers, so their order decides
// what 0, 1 and 2 mean in the reports.
enum class Shape { flat, deep, wide };

tk::Trace syntheticTrace(std::size_t count, Shape shape) {
  std::vector<tk::TelemetrySpan> spans(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& s = spans[i];
    s.traceId = {0, 7};
    s.spanId = {i + 1};
    s.name = "op." + std::to_string(i % 97);
    s.startTime = 1000 + double(i) * 0.0001;
    // Durations run from 0.5 ms to 1.7 ms while starts are 0.1 ms apart, so neighbouring spans
    // overlap in time.
    s.endTime = s.startTime + 0.0005 + double(i % 13) * 0.0001;
    s.hasEnded = true;
    // Failures are spread thinly through the trace, at i = 5, 216, 427 and so on.
    if (i % 211 == 5) s.status = tk::TelemetryStatus::error("failed");
    // Ids are one above the index, so i is the id of the span before: index 3 has id 4 and parent
    // 3. With 10,000 spans the chain is 10,000 levels deep, which puts any recursive walk to the
    // test.
    if (i > 0 && shape == Shape::deep) s.parentSpanId = tk::TelemetrySpanId{i};
    if (i > 0 && shape == Shape::wide) s.parentSpanId = tk::TelemetrySpanId{1};
    if (i == 0) s.attributes["gen_ai.system"] = tk::TelemetryAttributeValue::makeString("ollama");
  }
  return *tk::Trace::make("1700000000000-synthetic", std::move(spans));
}

SessionSummary largeSession() {
  // Built on first use and kept, so the 10,000 spans are generated once for all the benchmarks
  // that use them; callers get their own copy.
  static const SessionSummary session = [] {
    SessionSummary s{.trace = syntheticTrace(10'000, Shape::wide)};
    s.deviceName = "Bench Phone";
    s.runtime = TraceRuntimeFilter::ollama;
    s.spanCount = 10'000;
    s.ttft = 0.42;
    s.e2e = 1.3;
    s.errorCount = 47;
    s.timestamp = 820'000'000;
    return s;
  }();
  return session;
}

template <class Design>
ui::View design(const SessionSummary& session) {
  const auto& f = fleet();
  return ui::View(Design{.session = session, .metrics = f.metrics, .notable = f.notable, .allSessions = f.allSessions,
                         .onClose = [] {}, .onSelectSession = [](const SessionSummary&) {}});
}

template <class Design, bool large>
void firstFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  // Picked before the loop, so neither generating the large trace nor building the fleet counts
  // towards the frame.
  const SessionSummary session = large ? largeSession() : fleet().orderedSessions->front();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // The host is made inside the loop, so its construction and its destruction are both part of
    // the measured time.
    ui::ViewHost host(design<Design>(session), kWindow);
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    benchmark::DoNotOptimize(target.bits());
  }
}

// A frame while the design's ring breathes: nothing but the ring has changed.
template <class Design>
void ringFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(design<Design>(fleet().orderedSessions->front()), kWindow);
  {
    // A full paint before timing leaves the loop with only the ring to redraw. The inner block
    // ends this painter before the loop opens its own, as an image can have only one active
    // painter at a time.
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
  }
  double clock = 0;
  for (auto _ : state) {
    // Simulated time moves on by a sixtieth per iteration, so the ring passes through the same
    // phases on every machine.
    clock += 1.0 / 60;
    host.advanceFrame(clock);
    QPainter q(&target);
    host.paintDirty(q);
    benchmark::DoNotOptimize(target.bits());
  }
}

// A frame after a key press: the timeline zooms in and out, the ledger re-sorts by key and back.
template <class Design>
void keyFrame(benchmark::State& state, std::vector<std::pair<ui::KeyEquivalent, std::string>> keys, bool large) {
  ui::test::ensureApplication();
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::test::Harness h(design<Design>(large ? largeSession() : fleet().orderedSessions->front()), kWindow);
  std::size_t i = 0;
  for (auto _ : state) {
    // Cycles through the list: with two keys the order is 0, 1, 0, 1. Pairing opposite keys keeps
    // the view moving between two states instead of drifting further with each iteration.
    const auto& [key, characters] = keys[i++ % keys.size()];
    h.key(key, ui::EventModifiers::none, characters);
    QPainter q(&target);
    h.host().paintDirty(q);
    benchmark::DoNotOptimize(target.bits());
  }
}

void timelineZoomFrame(benchmark::State& state) {
  // Argument 0 selects the demo fleet's session and 1 the synthetic one of 10,000 spans.
  keyFrame<TimelineSessionDetailView>(state, {{ui::KeyEquivalent('='), "="}, {ui::KeyEquivalent('-'), "-"}}, state.range(0) != 0);
}

void timelineRows(benchmark::State& state) {
  // The trace is made once outside the loop, so only the row building is timed.
  const auto trace = syntheticTrace(std::size_t(state.range(0)), Shape(state.range(1)));
  for (auto _ : state) {
    auto rows = TimelineSessionDetailView::TimelineRow::build(trace);
    benchmark::DoNotOptimize(rows.data());
  }
}

void ledgerRowsAndSort(benchmark::State& state) {
  const auto view = LedgerSessionDetailView{.session = largeSession(), .metrics = fleet().metrics, .notable = fleet().notable,
                                            .allSessions = fleet().allSessions};
  for (auto _ : state) {
    // Rows are built anew before each sort, so the sort never starts from an already sorted list,
    // and the figure covers both steps. The number passed is the instant the fleet's clock is
    // fixed at.
    auto rows = LedgerSessionDetailView::sortedRows(view.allRows(820'000'000), LedgerSessionDetailView::SortColumn::key, true);
    benchmark::DoNotOptimize(rows.data());
  }
}

}  // namespace

// The explicit names replace the template spelling in reports, and they are what a benchmark
// filter has to match.
BENCHMARK(firstFrame<LedgerSessionDetailView, false>)->Name("ledgerFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<ReaderSessionDetailView, false>)->Name("readerFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<ReelSessionDetailView, false>)->Name("reelFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<TimelineSessionDetailView, false>)->Name("timelineFirstFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<LedgerSessionDetailView, true>)->Name("ledgerFirstFrame10kSpans")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<ReaderSessionDetailView, true>)->Name("readerFirstFrame10kSpans")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<ReelSessionDetailView, true>)->Name("reelFirstFrame10kSpans")->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame<TimelineSessionDetailView, true>)->Name("timelineFirstFrame10kSpans")->Unit(benchmark::kMillisecond);
BENCHMARK(ringFrame<LedgerSessionDetailView>)->Name("ledgerRingFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(ringFrame<ReaderSessionDetailView>)->Name("readerRingFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(ringFrame<ReelSessionDetailView>)->Name("reelRingFrame")->Unit(benchmark::kMillisecond);
// The product gives six runs, two sizes by three shapes; spans:10000/shape:1 is the deep chain of
// 10,000.
BENCHMARK(timelineRows)
    ->ArgsProduct({{10'000, 100'000}, {int(Shape::flat), int(Shape::deep), int(Shape::wide)}})
    ->ArgNames({"spans", "shape"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(timelineZoomFrame)->Arg(0)->Arg(1)->ArgName("10kSpans")->Unit(benchmark::kMillisecond);
BENCHMARK(ledgerRowsAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
