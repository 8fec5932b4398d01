// The Pulse design in the harness: the feed's newest 30 calls, the figures with a zero p99 and
// error rate, and a pulse that runs without rebuilding the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/Pulse/LinearPulseDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

constexpr platform::foundation::Date kNow = 1'750'000'000;

DashboardSession sessionWith(int samples, double firstLatency) {
  DashboardSession s;
  s.id = "s";
  s.device.name = "Tablet";
  for (int i = 0; i < samples; ++i) {
    DashboardInferenceSample sample;
    sample.timestamp = kNow - 1000 + i;
    sample.latencyMs = firstLatency + i;
    s.inferenceSamples.push_back(sample);
  }
  return s;
}

struct PulseScreen {
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::shared_ptr<int> bodies = std::make_shared<int>(0);
  std::unique_ptr<ui::test::Harness> h;
  explicit PulseScreen(LinearPulseDashboardView view, ui::EnvironmentValues env = {}) {
    view.bodyCount = bodies;
    h = std::make_unique<ui::test::Harness>(ui::View(std::move(view)), ui::Size{1440, 900}, env);
    h->settle();
  }
};

TEST(LinearPulseDashboard, DemoFiguresAndTheNewestCallFirst) {
  PulseScreen screen(LinearPulseDashboardView{.metrics = makeDashboardDemoMetrics(),
                                              .sessions = makeDashboardDemoSessions(kNow),
                                              .receiverLive = true});
  for (const char* text : {"/ pulse", "Inference latency", "214 calls", "42.6 t/s", "87%", "Live inference feed", "streaming",
                           "TTFT 142ms", "1.8%", "5120 MB", "4.2 ms"})
    EXPECT_TRUE(screen.h->findText(text).exists()) << text;
  const auto texts = screen.h->allTexts();
  auto first = std::ranges::find_if(texts, [](const std::string& t) { return t.ends_with(" ms") && t != "4.2 ms"; });
  ASSERT_NE(first, texts.end());
  EXPECT_EQ(*first, "388 ms");  // the first session's last call is the newest
}

TEST(LinearPulseDashboard, FortyFiveCallsListTheNewestThirty) {
  PulseScreen screen(LinearPulseDashboardView{.metrics = {}, .sessions = {sessionWith(45, 100)}});
  EXPECT_TRUE(screen.h->findText("144 ms").exists());  // the newest, at the top
  EXPECT_TRUE(screen.h->findText("0%").exists());      // error rate 0
  EXPECT_EQ(screen.h->findAllText("0ms").size(), 4u);  // the centre and three percentiles
  // To the end of the feed: the thirtieth newest is the last row.
  const ui::Rect top = screen.h->findText("144 ms").frame();
  for (int i = 0; i < 10; ++i) screen.h->scroll({top.x, top.y + 100}, 0, 400);
  screen.h->settle();
  EXPECT_TRUE(screen.h->findText("115 ms").exists());
  EXPECT_FALSE(screen.h->findText("114 ms").exists());
}

TEST(LinearPulseDashboard, ThePulseRunsWithoutRebuildingTheScreen) {
  PulseScreen moving(LinearPulseDashboardView{.metrics = makeDashboardDemoMetrics(), .receiverLive = true});
  const int settled = *moving.bodies;
  for (int i = 0; i < 100; ++i) moving.h->advance(16ms);
  EXPECT_EQ(*moving.bodies, settled);
}

}  // namespace
}  // namespace skorvel
