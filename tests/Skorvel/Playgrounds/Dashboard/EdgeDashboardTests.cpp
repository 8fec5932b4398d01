// The Edge design: the latest events and their order, the status threshold, short ids, the
// latency bar's segments, the legend figures and the synthetic sparklines; the page over demo data.
#include <gtest/gtest.h>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/EdgeDashboardModel.h"
#include "Skorvel/Playgrounds/Dashboard/VercelEdgeDashboardView.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {
namespace {

// A fixed moment passed to the demo data, to edgeEvents and to the page's clock, so the order and
// the texts checked here don't depend on when the test runs.
constexpr platform::foundation::Date kNow = 1'750'000'000;

// Each pair is a timestamp and a latency in milliseconds. No model name is set, which the first
// test relies on when it expects a dash for the model.
DashboardSession sessionWith(std::string device, std::vector<std::pair<double, double>> samples) {
  DashboardSession s;
  // The id copies the string before the name takes it by move; in the other order the id would
  // read a moved-from string.
  s.id = device;
  s.device.name = std::move(device);
  for (const auto& [t, ms] : samples) s.inferenceSamples.push_back({.timestamp = t, .latencyMs = ms});
  return s;
}

TEST(EdgeEvents, TheThirtyNewestWithTiesInSessionThenSampleOrder) {
  std::vector<DashboardSession> sessions;
  for (int k = 0; k < 3; ++k) {
    std::vector<std::pair<double, double>> samples;
    // Sample i of session k lies 3i + k minutes back, so the 51 samples fall on distinct minutes 0
    // to 50 and the sessions take turns. The latency 100 + k tells which session an event came
    // from.
    for (int i = 0; i < 17; ++i) samples.emplace_back(kNow - 60.0 * (3 * i + k), 100 + k);
    sessions.push_back(sessionWith("device " + std::to_string(k), samples));
  }
  // Two more at the newest moment: one in the last session, one in the first, after its samples.
  sessions[2].inferenceSamples.push_back({.timestamp = kNow, .latencyMs = 900});
  // Added after session 2's extra sample but expected ahead of it: ties follow the position in the
  // session list, not the order in which the test added them.
  sessions[0].inferenceSamples.push_back({.timestamp = kNow, .latencyMs = 901});
  // Three of the 53 events share kNow: 100 and 901 from session 0, then 900 from session 2.
  // Session 1's first sample, a minute older, comes fourth. A sort that didn't keep ties in order
  // could swap the first three.
  const auto events = edgeEvents(sessions, kNow);
  ASSERT_EQ(events.size(), 30u);
  EXPECT_EQ(events[0].device, "device 0");
  EXPECT_EQ(events[0].latencyMs, 100);  // stored first in the first session
  EXPECT_EQ(events[1].latencyMs, 901);
  EXPECT_EQ(events[2].latencyMs, 900);
  EXPECT_EQ(events[3].device, "device 1");
  EXPECT_EQ(events[0].model, "\u2014");
  EXPECT_TRUE(edgeEvents({}, kNow).empty());
  const auto demo = edgeEvents(makeDashboardDemoSessions(kNow), kNow);
  ASSERT_EQ(demo.size(), 30u);
  EXPECT_EQ(demo[0].device, "Orrin Tablet");
  EXPECT_EQ(demo[0].model, "llama-3.1-8b-instruct");
}

TEST(EdgeEvents, StatusTurnsAt800) {
  // The threshold itself already counts as not OK.
  EXPECT_TRUE(edgeEventIsOK(799.9));
  EXPECT_FALSE(edgeEventIsOK(800));
  EXPECT_FALSE(edgeEventIsOK(5000));
}

TEST(EdgeDeployments, ShortIDsDropHyphensAndKeepSevenCharacters) {
  struct Case {
    const char* id;
    const char* shown;
  };
  // Hyphens go before the cut, so "sess-1-2f9c" becomes "sess12f9c" and then "sess12f". An id with
  // fewer than seven characters left is shown whole, without padding. In the emoji case the flag
  // and the family use two of the seven places, leaving five for "abcde"; a cut by bytes or code
  // points would end earlier.
  for (const Case& c : {Case{"a1b2-c3d4-e5f6", "a1b2c3d"}, Case{"ab-c", "abc"}, Case{"", ""},
                        Case{"sess-1-2f9c", "sess12f"},
                        // A flag and a family emoji are one character each.
                        Case{"\U0001F1E9\U0001F1EA-\U0001F468\u200D\U0001F469\u200D\U0001F467abcdefg",
                             "\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469\u200D\U0001F467abcde"}}) {
    EXPECT_EQ(edgeShortID(c.id), c.shown) << c.id;
  }
}

TEST(EdgeRail, LatencySegmentsAndLegend) {
  struct Case {
    double ms;
    double fraction;
  };
  // The bar is full at 900 ms and the share is held between 0 and 1. At 450 ms and a width of 100
  // the segments are 9, 14, 18 and 9, together 50.
  for (const Case& c : {Case{450, 0.5}, Case{900, 1}, Case{5000, 1}, Case{0, 0}, Case{-10, 0}}) {
    const auto s = edgeLatencySegments(c.ms, 100);
    EXPECT_NEAR(s.queue, 18 * c.fraction, 1e-9) << c.ms;
    EXPECT_NEAR(s.prompt, 28 * c.fraction, 1e-9) << c.ms;
    EXPECT_NEAR(s.decode, 36 * c.fraction, 1e-9) << c.ms;
    EXPECT_NEAR(s.ttftTail, 18 * c.fraction, 1e-9) << c.ms;
  }
  DashboardMetrics m;
  m.averageDuration = 0.25;
  m.p95Duration = 1.2;
  // Durations are held in seconds and shown in whole milliseconds: 0.25 gives 250 and 1.2 gives
  // 1200.
  EXPECT_EQ(edgeLegendFigures(m), "MEAN 250 MS  \u00B7  P95 1200 MS");
}

TEST(EdgeSummary, SparklinesStayNearTheirBaseAndBarsAtLeastTwo) {
  EXPECT_TRUE(edgeSpark(1, 0).empty());
  for (double base : {5.0, 0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
    const auto values = edgeSpark(base, 28);
    ASSERT_EQ(values.size(), 28u);
    // A base that is not finite or not above 0.01 is replaced by 0.01, so zero, negative and NaN
    // bases all give values between 0.0055 and 0.0145. A base of 5 gives 2.75 to 7.25.
    const double b = std::isfinite(base) && base > 0.01 ? base : 0.01;
    for (double v : values) {
      EXPECT_GE(v, b * 0.55 - 1e-12);
      EXPECT_LE(v, b * 1.45 + 1e-12);
    }
  }
  const auto heights = edgeSparkHeights({0, 1, 4}, 24);
  // Heights are shares of the largest value, 4: the 1 gives a quarter of 24, which is 6, and the 0
  // is raised to the minimum of 2.
  EXPECT_EQ(heights, (std::vector<double>{2, 6, 24}));
  EXPECT_TRUE(edgeSparkHeights({}, 24).empty());
}

TEST(EdgePage, ShowsTheDemoData) {
  platform::ui::test::ensureApplication();
  // Declared outside the loop so that it outlives both harnesses.
  playgrounds::FixedPlaygroundClock clock(kNow);
  for (bool live : {true, false}) {
    platform::ui::test::Harness h(
        platform::ui::View(VercelEdgeDashboardView{
            .metrics = makeDashboardDemoMetrics(), .sessions = makeDashboardDemoSessions(kNow), .receiverLive = live}),
        {1440, 900});
    h.settle();
    EXPECT_TRUE(h.findText("9 active").exists());
    EXPECT_TRUE(h.findText("a1b2c3d").exists());
    EXPECT_TRUE(h.findText("MEAN 412 MS  \u00B7  P95 902 MS").exists());
    EXPECT_TRUE(h.findText(live ? "\u25CF live" : "\u25CB offline").exists());
    EXPECT_TRUE(h.findText("1 anomalies detected").exists() || h.findText("2 anomalies detected").exists());
    EXPECT_TRUE(h.findText("87%").exists());
    EXPECT_TRUE(h.findText("5xx").exists());
  }
}

}  // namespace
}  // namespace skorvel
