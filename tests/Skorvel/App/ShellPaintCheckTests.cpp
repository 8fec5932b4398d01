// The main window as the application shows it, painted by the host window on the offscreen
// platform with the paint check on: after every paint event the window's picture must equal a
// whole repaint of the same state, pixel for pixel, through page changes, tab changes, resizes,
// hovers, the span detail and a live run's frames; and, with the fresh repaint compared too, over a
// live run whose times so far grow, on every surface of the trace workspace and the trace list.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>

#include <chrono>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/Host/PaintCheck.h"
#include "Platform/Host/ViewHostContent.h"
#include "Platform/Host/Window.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "ShellFixture.h"
#include "Skorvel/App/ThemeShortcutContent.h"
#include "Skorvel/Shell/Coordinator/AppCoordinator.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "tests/support/FreeLoopbackPort.h"
#include "tests/support/RunQtEvents.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

class ShellPaintCheck : public ShellFixture {
 protected:
  void start(bool demo) {
    AppSettingsSourcesInstall({}, nullptr, demo ? std::vector<std::string>{"skorvel", "--zolva-demo-mode"}
                                                : std::vector<std::string>{"skorvel"});
    defaults.set(SettingsKey::tracesDirectoryPath, (traces.path() / "traces").string());
    defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
    defaults.set(SettingsKey::didCompleteOnboarding, true);
    coordinator_ = std::make_unique<AppCoordinator>();
    coordinator_->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window().qtWindow()));
    resize(1280, 800);
  }
  void TearDown() override {
    coordinator_.reset();
    ShellFixture::TearDown();
  }

  platform::host::Window& window() { return coordinator_->window(); }
  ui::ViewHost& host() {
    auto& wrapped = dynamic_cast<ThemeShortcutContent&>(*window().content());
    return dynamic_cast<platform::host::ViewHostContent&>(wrapped.inner()).viewHost();
  }

  // The window's events, its frame clock and the main executor, for `ms` of real time.
  void run(int ms) {
    skorvel::test::runQtEvents(ms, [this] { executor.runUntilIdle(); });
  }

  void resize(int width, int height) {
    window().setFrame(QRect(window().frame().topLeft(), QSize(width, height)));
    run(250);
  }

  // The pointer's events go to the window's content as the window hands them on; QTest's own
  // pointing device would outlive the application object at exit on the offscreen platform.
  platform::host::Content& content() { return *window().content(); }
  void moveTo(ui::Point p) {
    content().mouseMoved(QPointF(p.x, p.y));
    run(40);
  }
  void clickAt(ui::Point p, int clicks = 1) {
    moveTo(p);
    for (int c = 1; c <= clicks; ++c) {
      content().mouseDown(QPointF(p.x, p.y), platform::host::MouseButton::left, platform::host::Modifiers::none, c);
      content().mouseUp(QPointF(p.x, p.y));
    }
    run(450);
  }
  static ui::Point centre(const ui::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  // Clicks what carries `label` (an accessibility label, else a text); false where nothing does.
  bool click(std::string_view label) {
    ui::test::Found found = ui::test::findLabelIn(host(), label);
    if (!found.exists()) {
      auto texts = ui::test::findAllTextIn(host(), label);
      if (texts.empty()) return false;
      found = texts.front();
    }
    clickAt(centre(found.frame()));
    return true;
  }

  // The Traces page of a started window, its first frames over; false where no row opens it.
  bool openTraces(bool demo = true) {
    start(demo);
    if (!click("Traces")) return false;
    run(300);
    return true;
  }

  // The pointer across the content in a few rows, as a user's sweep.
  void sweep() {
    const QSize size = window().contentSize();
    for (int row = 1; row <= 4; ++row)
      for (int column = 0; column <= 12; ++column)
        moveTo({size.width() * column / 12.0 - (column == 12 ? 2 : 0), size.height() * row / 5.0});
    run(200);
  }

  TempFolder traces;
  std::unique_ptr<AppCoordinator> coordinator_;
};

TEST_F(ShellPaintCheck, PagesTabsAndHoversShowTheirWholeRepaint) {
  ASSERT_TRUE(openTraces());
  platform::host::PaintCheck::Recording check;
  const char* pages[] = {"Dashboard", "Traces", "Intelligence", "Evals", "Flywheel", "Workspace", "API Keys", "Settings"};
  for (int round = 0; round < 2; ++round)
    for (const char* page : pages) {
      SCOPED_TRACE(page);
      ASSERT_TRUE(click(page)) << "no sidebar row " << page;
      EXPECT_EQ(check.take(), "") << "after opening " << page;
    }
  // Two pages in turn, the pointer then resting over the page.
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(click(turn % 2 ? "Workspace" : "Traces"));
    moveTo({700, 420});
    run(300);
    EXPECT_EQ(check.take(), "") << "page change " << turn;
  }

  ASSERT_TRUE(click("Traces"));
  sweep();
  EXPECT_EQ(check.take(), "") << "hovers over the Traces page";

  ASSERT_TRUE(click("Open new tab"));
  EXPECT_EQ(check.take(), "") << "a tab opened";
  ASSERT_TRUE(click("Open Traces tab") || click("Traces"));
  ASSERT_TRUE(click("Open Settings tab") || click("Settings"));
  EXPECT_EQ(check.take(), "") << "tabs switched";
  for (int closed = 0; closed < 2 && click(closed ? "Close Workspace tab" : "Close Settings tab"); ++closed)
    EXPECT_EQ(check.take(), "") << "a tab closed";
}

TEST_F(ShellPaintCheck, ResizesShowTheirWholeRepaint) {
  ASSERT_TRUE(openTraces());
  platform::host::PaintCheck::Recording check;
  for (QSize size : {QSize(960, 600), QSize(1100, 760), QSize(1180, 720), QSize(1270, 740), QSize(1440, 900),
                     QSize(1600, 1000), QSize(1280, 800)}) {
    resize(size.width(), size.height());
    moveTo({double(size.width()) / 2, double(size.height()) / 2});
    run(200);
    EXPECT_EQ(check.take(), "") << "resized to " << size.width() << "x" << size.height();
  }
  for (int step = 0; step <= 10; ++step) resize(1100 + step * 17, 700 + step * 4);
  run(300);
  EXPECT_EQ(check.take(), "") << "a live resize";
}

TEST_F(ShellPaintCheck, TheDashboardShowsItsWholeRepaint) {
  platform::host::PaintCheck::Recording check;
  start(true);
  run(400);
  EXPECT_EQ(check.take(), "") << "first frames";
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(click(turn % 2 ? "Dashboard" : "Traces"));
    moveTo({700, 420});
    run(300);
    EXPECT_EQ(check.take(), "") << "page change " << turn;
  }
  for (const char* segment : {"ERRORS", "CLEAN", "ANY", "1h", "24h", "ALL", "5m"}) {
    auto found = ui::test::findAllTextIn(host(), segment);
    if (found.empty()) continue;
    const ui::Rect f = found.front().frame();
    for (double dx : {-24.0, -8.0, 0.0, 8.0, 24.0}) moveTo({f.x + f.width / 2 + dx, f.y + f.height / 2});
  }
  run(200);
  EXPECT_EQ(check.take(), "") << "hovers over the segmented controls";
}

TEST_F(ShellPaintCheck, TheSpanDetailOpenedAndClosed) {
  ASSERT_TRUE(openTraces());
  platform::host::PaintCheck::Recording check;
  // A span of the first demo trace's tree, opened by a double click, then closed.
  auto rows = ui::test::findAllTextIn(host(), "zolva.session");
  ASSERT_FALSE(rows.empty()) << "no span row to open";
  const ui::Point at = centre(rows.front().frame());
  clickAt(at, 2);
  run(300);
  EXPECT_EQ(check.take(), "") << "the span detail opened";
  content().keyDown(platform::host::Key{.code = platform::host::Key::escape});
  run(600);
  EXPECT_EQ(check.take(), "") << "the span detail closed";
  ASSERT_TRUE(click("Workspace"));
  ASSERT_TRUE(click("Traces"));
  EXPECT_EQ(check.take(), "") << "the Traces page again";
}

// A span of one agent run's trace, not ended while `end` is nothing.
zolva::tracekit::TelemetrySpan runSpan(std::uint64_t id, std::optional<std::uint64_t> parent, std::string name,
                                       double start, std::optional<double> end) {
  zolva::tracekit::TelemetrySpan s;
  s.traceId = {0x5b8efff798038103ull, 0xd269b633813fc60cull};
  s.spanId = {id};
  if (parent) s.parentSpanId = zolva::tracekit::TelemetrySpanId{*parent};
  s.name = std::move(name);
  s.startTime = start;
  s.endTime = end.value_or(start);
  s.hasEnded = end.has_value();
  return s;
}

// An agent run whose root and one tool call have not ended: the Agent Trace marches and pulses.
TEST_F(ShellPaintCheck, ALiveRunsFrames) {
  using zolva::tracekit::TelemetrySpan;
  const double now = platform::foundation::currentDate();
  const auto span = runSpan;
  std::vector<TelemetrySpan> spans = {
      span(1, std::nullopt, "invoke_agent planner", now - 40, std::nullopt),
      span(2, 1, "chat gpt-4o-mini", now - 38, now - 30),
      span(3, 1, "execute_tool search", now - 29, std::nullopt),
  };
  std::filesystem::create_directories(traces.path() / "traces");
  const auto name = std::to_string(std::int64_t((now - 40) * 1000));
  std::ofstream(traces.path() / "traces" / name) << *zolva::tracekit::encodeTraceFileRun(spans);

  ASSERT_TRUE(openTraces(false));
  platform::host::PaintCheck::Recording check;
  run(1500);
  EXPECT_EQ(check.take(), "") << "the live run's frames";
  sweep();
  EXPECT_EQ(check.take(), "") << "hovers over the live run";
}

// A live run whose times so far grow as it goes on: each time so far must be laid out again when it
// grows, so that the window's picture is the one a fresh layout of the same state paints, never one
// drawn in the room its shorter text had. The root runs from the start, a tool call from 4 s on; the
// run's last sign of life is the tool's start.
TEST_F(ShellPaintCheck, ALiveRunsGrowingTimesShowTheirFreshRepaint) {
  const double start = platform::foundation::currentDate() - 3600;
  std::vector<zolva::tracekit::TelemetrySpan> spans = {
      runSpan(1, std::nullopt, "invoke_agent planner", start, std::nullopt),
      runSpan(2, 1, "chat gpt-4o-mini", start + 0.5, start + 3),
      runSpan(3, 1, "execute_tool search", start + 4, std::nullopt),
  };
  std::filesystem::create_directories(traces.path() / "traces");
  const auto file = traces.path() / "traces" / std::to_string(std::int64_t(start * 1000));
  std::ofstream(file) << *zolva::tracekit::encodeTraceFileRun(spans);

  FixedSpanRunClock clock(start + 9.4);
  ASSERT_TRUE(openTraces(false));
  resize(1100, 700);
  ASSERT_EQ(coordinator_->appState().traces().size(), 1u);
  // The run's last sign of life, from which its silence counts.
  const double lastSeen = traceLastSeen(coordinator_->appState().traces().front());
  // The clock past each point where a text grows (seconds after the root's start): the root past
  // 10 s, the tool past 10 s, the root past 1 m and 10 m, and the run silent past 15 minutes
  // ("No end recorded").
  const double steps[] = {10.4, 14.4, 60.4, 600.4, lastSeen - start + kRunSilenceBeforeNoEnd + 0.5};
  // Whether the root's time so far at `at` shows whole (the trace list's row reads a silent run
  // "No end").
  auto readsSoFar = [&](double at) {
    const SpanRun run{start, lastSeen};
    return !ui::test::findAllTextIn(host(), runDurationText(run, start + at)).empty() ||
           (hasNoEndRecorded(run, start + at) && !ui::test::findAllTextIn(host(), "No end").empty());
  };
  struct Surface {
    const char* name;
    TraceWorkspaceSurface surface;
    bool readsTimes;  // shows a time so far (the trace list's, the detail's)
  };
  const Surface surfaces[] = {{"tree", TraceWorkspaceSurface::tree, true},
                              {"timeline", TraceWorkspaceSurface::timeline, true},
                              {"events", TraceWorkspaceSurface::events, true},
                              {"agent trace", TraceWorkspaceSurface::agentTrace, true},
                              {"diagnostics", TraceWorkspaceSurface::diagnostics, false}};
  // One paint checked against both repaints: a paint of one pixel compares all of the window.
  auto checked = [&] {
    platform::host::PaintCheck::Recording check(platform::host::Repaint::fresh);
    window().qtWindow()->centralWidget()->update(QRect(0, 0, 1, 1));
    run(60);
    return check.take();
  };
  // The texts that show, for a failure's message.
  auto shownTexts = [&] {
    std::string out;
    for (const auto& t : ui::laidOutWindow(host()).shown) out += "\n" + t.text;
    return out;
  };
  for (const auto& [name, surface, readsTimes] : surfaces) {
    SCOPED_TRACE(name);
    SpanRunClock::fix(start + 9.4);
    coordinator_->appState().traceWorkspaceSurface = surface;
    run(1100);
    // The root's detail, opened as a click on its row does, where the surface lists spans.
    if (click("Select span invoke_agent planner")) run(600);
    EXPECT_EQ(readsSoFar(9.4), readsTimes) << shownTexts();
    EXPECT_EQ(checked(), "") << "the detail open at 9 s";
    for (const double at : steps) {
      SpanRunClock::fix(start + at);
      // The next whole second on the window's clock: the time so far is read again.
      run(1100);
      EXPECT_EQ(readsSoFar(at), readsTimes) << at << shownTexts();
      EXPECT_EQ(checked(), "") << "at " << at << " s";
    }
  }
}

}  // namespace
