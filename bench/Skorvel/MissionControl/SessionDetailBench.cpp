// The session detail: its render model over large traces (16 attributes per span, 1 span in 50
// failing, decode spans), and frames of the screen at 1440×900 in a host that stays, with the
// model applied and the spans column left empty (the span strip is one canvas), also with a
// 50 KB prompt.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/MissionControl/FollowUp/SessionFollowUpStore.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"

namespace {

namespace ui = platform::ui;
namespace tk = zolva::tracekit;
using namespace skorvel;

// Two costs are kept apart here: building the render model from a trace, and drawing the screen
// once that model exists. The first calls the model's make directly, while the second goes through
// Screen, which waits in its constructor until the model has landed. Both take their input from
// the same synthetic session, whose size is the benchmark argument.
constexpr ui::Size kWindow{1440, 900};

SessionSummary session(int spans, std::size_t promptBytes = 0) {
  std::vector<tk::TelemetrySpan> list;
  list.reserve(std::size_t(spans));
  const double t0 = 1000;
  for (int i = 0; i < spans; ++i) {
    tk::TelemetrySpan s;
    s.traceId = {0, 42};
    s.spanId = {std::uint64_t(i + 1)};
    if (i) s.parentSpanId = tk::TelemetrySpanId{1};
    // The root, i = 0, is named "decode_token" too, since 0 % 3 is 0; i = 41 becomes "step.1".
    s.name = i % 3 == 0 ? "decode_token" : fmt::format("step.{}", i % 40);
    s.startTime = t0 + (i ? double(i) * 0.001 : 0);
    // The root outlasts its children: with 100 spans it ends at 1000.11 and the last child at
    // 1000.103. Children last 4 ms and start 1 ms apart, so about four overlap at any moment.
    s.endTime = i ? s.startTime + 0.004 : t0 + double(spans) * 0.001 + 0.01;
    s.hasEnded = true;
    if (i % 50 == 49) s.status = tk::TelemetryStatus::error("timeout");
    // Each value is unique across the trace, for example 35 for i = 2, k = 3, so no two attributes
    // carry the same number.
    for (int k = 0; k < 16; ++k) s.attributes[fmt::format("attr.key.{:02}", k)] = tk::TelemetryAttributeValue::makeInt(i * 16 + k);
    if (i == 0 && promptBytes) s.attributes["gen_ai.prompt"] = tk::TelemetryAttributeValue::makeString(std::string(promptBytes, 'p'));
    list.push_back(std::move(s));
  }
  auto trace = tk::Trace::make("1700000000000-bench", std::move(list));
  SessionSummary out{*trace};
  out.deviceName = "Mac Studio";
  out.runtime = TraceRuntimeFilter::mlx;
  out.spanCount = spans;
  out.ttft = 0.18;
  out.e2e = 0.9;
  // Agrees with the statuses set above: the failures fall on i = 49, 99 and so on, which makes 2
  // for 100 spans.
  out.errorCount = spans / 50;
  out.timestamp = t0;
  return out;
}

std::shared_ptr<const MissionControlMetrics> metrics() {
  auto m = std::make_shared<MissionControlMetrics>();
  m->runtimeBreakdown = {{TraceRuntimeFilter::mlx, 40, 0.21, 1.1, 0.02}};
  return m;
}

void BM_SessionDetailMake(benchmark::State& state) {
  const auto s = session(int(state.range(0)));
  const auto m = metrics();
  for (auto _ : state) benchmark::DoNotOptimize(SessionDetailRenderModel::make(s, *m, {}, {}));
  // Reports a rate in spans, so the 10,000 and 100,000 runs can be compared directly for growth
  // that is worse than linear.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SessionDetailMake)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A host that stays: each frame hands it the same inputs anew, so the screen renders, lays out
// and paints again over the model built once.
struct Screen {
  // Members are destroyed in reverse order, so the executor outlives the harness, view and store
  // below it. The store is built from defaults and must likewise stay after it.
  platform::concurrency::ManualExecutor main;
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  SessionFollowUpStore store{defaults};
  VitalsSessionDetailView view;
  std::unique_ptr<ui::test::Harness> harness;
  QImage target{int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied};
  double clock = 0;

  Screen(int spans, std::size_t promptBytes) : view{.session = session(spans, promptBytes)} {
    ui::test::ensureApplication();
    // Installed before the harness exists, so that work the screen sends to the main executor
    // lands in this one, where runUntil below can run it.
    platform::concurrency::setMainExecutor(&main);
    view.metrics = metrics();
    view.notable = std::make_shared<const std::vector<NotableSession>>();
    view.allSessions = std::make_shared<const std::vector<SessionSummary>>();
    view.embedsAgentTrace = false;
    harness = std::make_unique<ui::test::Harness>(root(), kWindow);
    // The render model lands; the entrance fades end.
    main.runUntil([&] {
      // Each check settles the harness before looking for the placeholder text. The wait ends when
      // that text is gone, so the string must match the one the screen shows, and 60 seconds is
      // the limit given.
      harness->settle();
      return !harness->findText("Preparing session\u2026").exists();
    }, std::chrono::seconds(60));
    // The first frame then advances to 2.2, the next to 2.4, and so on.
    clock = 2;
    frame();
  }
  ~Screen() {
    // The screen goes first, then the jobs still queued are run while the store and the executor
    // are alive, and last the global pointer is cleared, because main is about to be destroyed.
    harness.reset();
    main.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  ui::View root() const { return ui::View(view).environment(store); }
  void frame() {
    harness->host().setRoot(root());
    clock += 0.2;
    harness->host().advanceFrame(clock);
    QPainter q(&target);
    harness->host().paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
};

void BM_SessionDetailFrame(benchmark::State& state) {
  Screen screen(int(state.range(0)), 0);
  for (auto _ : state) screen.frame();
}
BENCHMARK(BM_SessionDetailFrame)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_SessionDetailFrameLongPrompt(benchmark::State& state) {
  // Same span count as the smallest BM_SessionDetailFrame run, so the difference between the two
  // is the cost of the 51,200-byte prompt on the root span.
  Screen screen(100, 50 * 1024);
  for (auto _ : state) screen.frame();
}
BENCHMARK(BM_SessionDetailFrameLongPrompt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
