// The board design: which column holds which cluster, the empty Done column, the card's texts
// and a click that selects.
#include <gtest/gtest.h>

#include "Skorvel/Playgrounds/Intelligence/IntelligenceBriefingView.h"
#include "tests/Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundTestSupport.h"

namespace skorvel::intelligenceplayground::test {
namespace {

using Briefing = IntelligenceBriefingView;
using Band = IntelligencePriorityBand;
using Status = IntelligenceClusterStatus;

std::vector<std::string> ids(const std::vector<IntelligenceCluster>& clusters) {
  std::vector<std::string> out;
  for (const auto& c : clusters) out.push_back(c.id);
  return out;
}

TEST(BriefingColumns, TheSampleAndTheEdgesOfEachColumn) {
  auto sample = stateWith(IntelligencePlaygroundData::makeBundle(kNow).clusters);
  EXPECT_EQ(Briefing::triageClusters(sample->rankedClusters()).size(), 0u);
  EXPECT_EQ(Briefing::activeClusters(sample->rankedClusters()).size(), 5u);
  EXPECT_EQ(Briefing::monitoringClusters(sample->rankedClusters()).size(), 5u);

  auto state = stateWith({clusterNamed("med", Band::medium, 0.4), clusterNamed("crit", Band::critical, 0.1),
                          clusterNamed("unk", Band::unknown, 0.9), clusterNamed("low", Band::low, 0.2),
                          clusterNamed("gone", Band::high, 0.9, Status::unknown),
                          clusterNamed("watch", Band::high, 0.5, Status::monitoring)});
  EXPECT_EQ(ids(Briefing::triageClusters(state->rankedClusters())), (std::vector<std::string>{"med", "low"}));
  EXPECT_EQ(ids(Briefing::activeClusters(state->rankedClusters())), (std::vector<std::string>{"crit", "med", "low", "unk"}));
  EXPECT_EQ(ids(Briefing::monitoringClusters(state->rankedClusters())), (std::vector<std::string>{"watch"}));
  EXPECT_EQ(BoardCard::tracesText(1), "1 traces");
  EXPECT_EQ(BoardCard::tracesText(0), "0 traces");
}

class BoardScreenTest : public ::testing::Test {
 protected:
  BoardScreenTest() { ui::test::ensureApplication(); }
  MainExecutorForTest executor;
  playgrounds::FixedPlaygroundClock clock{kNow};
};

TEST_F(BoardScreenTest, TheSampleBoard) {
  auto state = makePlaygroundState();
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceBriefingView{}), state), {1600, 900});
  h.onAdvance = [this](double) { executor.manual.runUntilIdle(); };
  for (const char* text : {"Triage", "Active", "Monitoring", "Done", "No clusters resolved in this window.", "32 traces",
                           "ZOL-001", "Operations", "Board", "Filter", "List"})
    EXPECT_TRUE(h.findText(text).exists()) << text;
  EXPECT_EQ(h.findAllText("0").size(), 2u);  // Triage and Done
  EXPECT_EQ(h.findAllText("5").size(), 2u);  // Active and Monitoring
  ASSERT_TRUE(h.press("Latency spike on llama-3 fallback path"));
  h.settle();
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_007");
  h.press("Board");  // drawn only
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_007");
}

TEST_F(BoardScreenTest, AnActiveMediumClusterStandsInTwoColumns) {
  auto c = clusterNamed("cluster_m_1", Band::medium, 0.4);
  c.traceCount = 1;
  auto state = stateWith({c});
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceBriefingView{}), state), {1600, 900});
  EXPECT_EQ(h.findAllText("Issue cluster_m_1").size(), 2u);
  EXPECT_EQ(h.findAllText("1 traces").size(), 2u);
  EXPECT_EQ(h.findAllText("\u2014").size(), 2u);  // no model
  EXPECT_EQ(h.findAllText("Other").size(), 2u);
}

TEST_F(BoardScreenTest, AnEmptyState) {
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceBriefingView{}), stateWith({})), {1600, 900});
  EXPECT_EQ(h.findAllText("0").size(), 4u);
  EXPECT_TRUE(h.findText("No clusters resolved in this window.").exists());
}

TEST_F(BoardScreenTest, TheBoardTakesTheSidewaysWheelAndAColumnTheVertical) {
  std::vector<IntelligenceCluster> clusters;
  for (int i = 0; i < 30; ++i) {
    auto c = clusterNamed("cluster_w_" + std::to_string(i), Band::high, 0.9 - i * 0.01, Status::monitoring);
    c.title = "Watched " + std::to_string(i);
    clusters.push_back(c);
  }
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceBriefingView{}), stateWith(clusters)), {1180, 760});
  const auto done = h.findText("Done").frame();
  const auto monitoring = h.findText("Monitoring").frame();
  const auto first = h.findText("Watched 0").frame();
  const auto crumb = h.findText("Intelligence").frame();
  // Sideways over the board: every column moves, the top bar stays.
  h.scroll({600, 400}, 200, 0);
  h.settle();
  EXPECT_LT(h.findText("Done").frame().x, done.x);
  EXPECT_DOUBLE_EQ(h.findText("Intelligence").frame().x, crumb.x);
  // Down over the monitoring column: its cards move, its header does not.
  const auto column = h.findText("Watched 0").frame();
  EXPECT_LT(column.x, first.x);
  h.scroll({column.midX(), 400}, 0, 300);
  h.settle();
  EXPECT_DOUBLE_EQ(h.findText("Monitoring").frame().y, monitoring.y);
  const auto after = h.findText("Watched 0");
  EXPECT_TRUE(!after.exists() || after.frame().y < column.y);
}

}  // namespace
}  // namespace skorvel::intelligenceplayground::test
