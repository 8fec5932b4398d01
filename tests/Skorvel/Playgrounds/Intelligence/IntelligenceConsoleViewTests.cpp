// The console design: its tiles over the sample, the ten-row table, the timeline's geometry and
// the fixed sparkline series.
#include <gtest/gtest.h>

#include <cstdio>

#include "Platform/UI/TextDump.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceConsoleView.h"
#include "tests/Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundTestSupport.h"

namespace skorvel::intelligenceplayground::test {
namespace {

std::string six(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

TEST(ConsoleSparkline, FixedSeriesPerSeed) {
  const auto one = ConsoleSparkline::values(1);
  ASSERT_EQ(one.size(), 20u);
  EXPECT_EQ(six(one[0]), "0.300911");
  EXPECT_EQ(six(one[1]), "0.364738");
  EXPECT_EQ(six(one[2]), "0.997551");
  const auto two = ConsoleSparkline::values(2);
  EXPECT_EQ(six(two[0]), "0.301387");
  EXPECT_EQ(six(two[1]), "0.394235");
  EXPECT_EQ(six(two[2]), "0.883880");
  EXPECT_EQ(ConsoleSparkline::values(1), one);
  for (std::int64_t seed : {std::int64_t(-1), std::int64_t(0), std::int64_t(5), INT64_MAX, INT64_MIN}) {
    const auto v = ConsoleSparkline::values(seed);  // -1 starts from the fixed fallback; the ends wrap
    ASSERT_EQ(v.size(), 20u) << seed;
    for (double x : v) {
      EXPECT_GE(x, 0.3);
      EXPECT_LE(x, 1.0);
    }
  }
  EXPECT_NE(ConsoleSparkline::values(3), ConsoleSparkline::values(4));
}

TEST(ClusterTimeline, GeometryOfRowsBarsAndAxis) {
  auto early = clusterNamed("a", IntelligencePriorityBand::high, 0.5);
  early.firstSeenAt = kNow - 1000;
  early.lastSeenAt = kNow;
  auto point = clusterNamed("b", IntelligencePriorityBand::low, 0.5);
  point.firstSeenAt = point.lastSeenAt = kNow - 500;
  auto future = clusterNamed("c", IntelligencePriorityBand::low, 0.5);
  future.firstSeenAt = kNow - 500;
  future.lastSeenAt = kNow + 5000;  // a server clock ahead of ours
  const auto g = TimelineGeometry::make({early, point, future}, 1236, 100, 220, kNow);
  EXPECT_DOUBLE_EQ(g.plotWidth, 1000);
  EXPECT_DOUBLE_EQ(g.plotHeight, 86);
  EXPECT_DOUBLE_EQ(g.span, 1000);
  EXPECT_DOUBLE_EQ(g.x(early.firstSeenAt), 220);
  EXPECT_DOUBLE_EQ(g.x(kNow), 1220);  // 16 points inside the right side
  EXPECT_DOUBLE_EQ(g.x(kNow - 500), 720);
  EXPECT_DOUBLE_EQ(g.x(future.lastSeenAt), 1220);  // kept inside the plot
  EXPECT_EQ(g.bar(point), (std::pair<double, double>{720, 4}));
  EXPECT_DOUBLE_EQ(TimelineGeometry::rowCentre(0, 22), 10);
  EXPECT_DOUBLE_EQ(TimelineGeometry::rowCentre(1, 22), 32);
  EXPECT_DOUBLE_EQ(TimelineGeometry::rowCentre(2, 22), 54);

  // Thirty seconds of history: the span is raised to a minute, and the labels follow the bars.
  auto fresh = clusterNamed("d", IntelligencePriorityBand::high, 0.5);
  fresh.firstSeenAt = kNow - 30;
  fresh.lastSeenAt = kNow;
  const auto short_ = TimelineGeometry::make({fresh}, 1236, 100, 220, kNow);
  EXPECT_DOUBLE_EQ(short_.span, 60);
  EXPECT_DOUBLE_EQ(short_.x(kNow), 720);
  EXPECT_DOUBLE_EQ(short_.labelDate(4), kNow + 30);

  const auto empty = TimelineGeometry::make({}, 1236, 48, 220, kNow);
  EXPECT_DOUBLE_EQ(empty.earliest, kNow - 14 * 86400);
  EXPECT_DOUBLE_EQ(empty.labelDate(4), kNow);
  EXPECT_DOUBLE_EQ(empty.labelDate(1), kNow - 10.5 * 86400);  // 3.5 days apart
}

class ConsoleScreenTest : public ::testing::Test {
 protected:
  ConsoleScreenTest() { ui::test::ensureApplication(); }
  playgrounds::FixedPlaygroundClock clock{kNow};
};

TEST_F(ConsoleScreenTest, TilesAndTableOverTheSample) {
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceConsoleView{}), makePlaygroundState()), {1440, 2000});
  for (const char* text : {"Production health", "TOTAL CLUSTERS", "OPEN ALERTS", "10", "3", "57", "38", "13", "8.0%", "25.0%",
                           "4.2%", "12.4%", "Recent issues", "checkout"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  std::size_t percents = 0;
  for (const auto& t : h.allTexts())
    if (!t.empty() && t.back() == '%') ++percents;
  EXPECT_EQ(percents, 4u);  // none for open alerts
}

TEST_F(ConsoleScreenTest, TwelveClustersShowTenRows) {
  std::vector<IntelligenceCluster> clusters;
  for (int i = 0; i < 12; ++i) {
    auto c = clusterNamed("c_" + std::to_string(i), IntelligencePriorityBand::high, 0.01 * i);
    c.title = "Row " + std::to_string(i);
    clusters.push_back(c);
  }
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceConsoleView{}), stateWith(clusters)), {1440, 2400});
  EXPECT_TRUE(h.findText("12").exists());
  std::size_t rows = 0;
  for (const auto& t : h.allTexts())
    if (t == "High") ++rows;
  EXPECT_EQ(rows, 10u + 1u);  // ten table rows and the legend
  EXPECT_EQ(h.findAllText("Row 11").size(), 2u);  // timeline and table
  EXPECT_EQ(h.findAllText("Row 0").size(), 1u);   // the timeline alone
  EXPECT_TRUE(h.findText("\u2014").exists());     // no project, no model
}

TEST_F(ConsoleScreenTest, NoClustersShowZerosAndTheEmptyAxis) {
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceConsoleView{}), stateWith({})), {1440, 1400});
  EXPECT_EQ(h.findAllText("0").size(), 6u);  // five tiles and the count pill
  EXPECT_TRUE(h.findText("CRITICAL").exists());
  EXPECT_TRUE(h.findText("UPDATED").exists());
}

// At the default windows a cluster title the timeline's label column cuts shows whole on hover;
// every text the design draws cut does.
TEST_F(ConsoleScreenTest, ACutTitleReadsWholeOnHover) {
  for (const ui::Size size : {ui::Size{1440, 900}, ui::Size{1552, 952}}) {
    SCOPED_TRACE(size.width);
    ui::test::Harness h(inEnvironment(ui::View(IntelligenceConsoleView{}), makePlaygroundState()), {size.width, 2000});
    std::size_t cut = 0;
    for (const auto& t : ui::visibleTexts(h.host())) {
      if (!t.drawnCut) continue;
      ++cut;
      bool whole = false;
      for (const auto& found : h.findAllText(t.text))
        if (found.frame() == t.frame && found.help() == t.text) whole = true;
      EXPECT_TRUE(whole) << t.text << " drawn as " << *t.drawnCut;
    }
    EXPECT_GT(cut, 0u);  // the sample's titles are longer than the label column
  }
}

}  // namespace
}  // namespace skorvel::intelligenceplayground::test
