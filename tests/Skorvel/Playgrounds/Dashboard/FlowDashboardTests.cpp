// The Flow design: its series generator, the delta capsule's symbol, the error ring and delta,
// the session cards' texts, and the page over demo data.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Dashboard/DashboardPlaygroundDemoData.h"
#include "Skorvel/Playgrounds/Dashboard/FlowDashboardModel.h"
#include "Skorvel/Playgrounds/Dashboard/VercelFlowDashboardView.h"

namespace skorvel {
namespace {

// The arguments are the base, the swing and the count. The series may stray 0.95 of the swing from
// the base, here 22.8 either way, so from 17.2 to 62.8.
TEST(FlowSeries, StaysWithinItsSwingAndNeverBelowZero) {
  const auto series = flowSyntheticSeries(40, 24, 48);
  ASSERT_EQ(series.size(), 48u);
  std::set<std::uint64_t> ids;
  for (std::size_t i = 0; i < series.size(); ++i) {
    EXPECT_EQ(series[i].x, double(i));
    EXPECT_GE(series[i].y, 40 - 0.95 * 24 - 1e-9);
    EXPECT_LE(series[i].y, 40 + 0.95 * 24 + 1e-9);
    ids.insert(series[i].id);
  }
  // A repeated id would leave the set smaller than the series.
  EXPECT_EQ(ids.size(), 48u);
  // With a base of 0.1 and a swing of 5 the band would reach down to -4.65, so this case needs the
  // floor at zero.
  for (const auto& p : flowSyntheticSeries(0.1, 5, 48)) EXPECT_GE(p.y, 0);
  EXPECT_TRUE(flowSyntheticSeries(1, 1, 0).empty());
  // An infinite base must not reach the chart as an infinite y.
  for (const auto& p : flowSyntheticSeries(std::numeric_limits<double>::infinity(), 1, 4)) EXPECT_TRUE(std::isfinite(p.y));
}

TEST(FlowTiles, DeltaSymbolsRingAndErrorDelta) {
  struct SymbolCase {
    const char* delta;
    const char* symbol;
  };
  // The first case starts with the minus sign U+2212, which picks the falling arrow. An ASCII
  // hyphen is not taken for a minus and gets the neutral symbol, as does text without a sign.
  for (const SymbolCase& c : {SymbolCase{"\u22128%", "arrow.down.right"}, SymbolCase{"+12%", "arrow.up.right"},
                              SymbolCase{"-8%", "dot.scope"}, SymbolCase{"clean", "dot.scope"},
                              SymbolCase{"", "dot.scope"}}) {
    EXPECT_EQ(flowDeltaSymbol(c.delta), c.symbol) << c.delta;
  }
  struct RingCase {
    double errorRate, progress;
  };
  // Progress is eight times the error rate, held between 0.05 and 1: 0.02 gives 0.16, and 0.125
  // already closes the ring. Zero and NaN both end at the 0.05 minimum.
  for (const RingCase& c : {RingCase{0, 0.05}, RingCase{0.02, 0.16}, RingCase{0.125, 1}, RingCase{0.5, 1},
                            RingCase{std::nan(""), 0.05}}) {
    EXPECT_NEAR(flowRingProgress(c.errorRate), c.progress, 1e-12) << c.errorRate;
  }
  DashboardMetrics m;
  EXPECT_EQ(flowErrorDelta(m), "clean");
  m.errorRate = 0.01;
  // Once the error rate is above zero the anomaly count is shown, even when that count is 0.
  EXPECT_EQ(flowErrorDelta(m), "0 anomaly");
  m.anomalyCount = 3;
  EXPECT_EQ(flowErrorDelta(m), "3 anomaly");
}

TEST(FlowStrip, CardTexts) {
  EXPECT_EQ(flowAvatarLetter("Orrin Tablet"), "O");
  // The letter keeps its case.
  EXPECT_EQ(flowAvatarLetter("juno"), "j");
  EXPECT_EQ(flowAvatarLetter(""), "");
  EXPECT_EQ(flowAvatarLetter("e\u0301clair"), "e\u0301");  // one character of two code points
  auto session = makeDashboardDemoSessions(0)[0];
  EXPECT_EQ(flowSessionSubtitle(session), "8 calls \u00B7 4m 40s");
  // With the end before the start, the duration is held at zero instead of going negative.
  std::swap(session.startedAt, session.endedAt);
  EXPECT_EQ(flowSessionSubtitle(session), "8 calls \u00B7 0ms");
}

TEST(FlowPage, ShowsTheDemoData) {
  platform::ui::test::ensureApplication();
  // The sessions are dated from 0 and no clock is fixed here, so the texts checked below must not
  // depend on the current time.
  platform::ui::test::Harness h(platform::ui::View(VercelFlowDashboardView{
                                    .metrics = makeDashboardDemoMetrics(), .sessions = makeDashboardDemoSessions(0), .receiverLive = true}),
                                {1440, 900});
  h.settle();
  for (const char* text : {"\u22128%", "2 anomaly", "9 total", "1284", "902ms", "43", "214 tool calls", "Orrin Tablet",
                           "Lyra Laptop", "Production"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_FALSE(h.findText("Atlas Studio").exists());  // four cards at most
}

}  // namespace
}  // namespace skorvel
