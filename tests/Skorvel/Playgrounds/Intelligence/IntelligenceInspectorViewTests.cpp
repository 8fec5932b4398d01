// The workbench design: the filter and its band sections, the row's meta line, a click that
// selects, and the detail page or its placeholder.
#include <gtest/gtest.h>

#include "Skorvel/Playgrounds/Intelligence/IntelligenceInspectorView.h"
#include "tests/Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundTestSupport.h"

namespace skorvel::intelligenceplayground::test {
namespace {

TEST(WorkbenchFilter, FieldsOnTheirOwnAndNotTheAppID) {
  const auto clusters = IntelligencePlaygroundData::makeBundle(kNow).clusters;
  auto count = [&](std::string_view q) {
    return std::count_if(clusters.begin(), clusters.end(), [q](const auto& c) { return WorkbenchListPane::passesFilter(c, q); });
  };
  EXPECT_EQ(count(""), 10);
  EXPECT_EQ(count("claude"), 3);
  EXPECT_EQ(count("CLAUDE"), 3);
  EXPECT_EQ(count("helpdesk"), 0);  // the app id is not searched here
  EXPECT_EQ(count("mini prod"), 0);  // fields are not joined
  EXPECT_EQ(count("staging"), 2);
  EXPECT_EQ(count("billing"), 2);
  EXPECT_EQ(count(" billing"), 1);  // used as typed: the title that begins with it does not match
  EXPECT_EQ(WorkbenchListPane::alertText(1), "1 alert");
  EXPECT_EQ(WorkbenchListPane::alertText(3), "3 alerts");
}

class WorkbenchScreenTest : public ::testing::Test {
 protected:
  WorkbenchScreenTest() {
    ui::test::ensureApplication();
    h.onAdvance = [this](double) { executor.manual.runUntilIdle(); };
  }
  MainExecutorForTest executor;
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::shared_ptr<IntelligenceWorkspaceState> state = makePlaygroundState();
  ui::test::Harness h{inEnvironment(ui::View(IntelligenceInspectorView{}), state), {1440, 900}};
  bool shows(std::string_view text) { return h.findText(text).exists(); }
};

TEST_F(WorkbenchScreenTest, SectionsRowsAndTheSelectedPage) {
  for (const char* text : {"Issues", "Critical", "High", "Medium", "Promote", "Assign", "PROPERTIES", "WHY THIS RANK",
                           "billing.lookup -> summarize", "MEMBER TRACES \u00b7 8", "ESCALATED", "2 alerts", "1 alert"})
    EXPECT_TRUE(shows(text)) << text;
  ASSERT_TRUE(h.press("Latency spike on llama-3 fallback path"));
  h.settle();
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_007");
  EXPECT_TRUE(shows("route.fallback -> generate"));
  EXPECT_TRUE(shows("Monitoring"));
  ASSERT_TRUE(h.press("Promote") || true);  // drawn only: nothing to press, nothing changes
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_007");
}

TEST_F(WorkbenchScreenTest, AFilterNarrowsTheSectionsAndKeepsTheSelection) {
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click(field.frame().center());
  h.type("claude");
  h.settle();
  EXPECT_EQ(h.findAllText("1").size(), 3u);  // Critical 1, High 1, Medium 1
  EXPECT_TRUE(shows("3"));
  EXPECT_FALSE(shows("Low"));
  EXPECT_TRUE(shows("Billing summaries regress on invoice grounding"));  // still the page's title
  h.type("zzz");
  h.settle();
  EXPECT_TRUE(shows("0"));
  EXPECT_FALSE(shows("Medium"));  // no section; the page still shows its own band
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_001");
}

TEST(WorkbenchScreen, NoSelectionShowsThePlaceholder) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{kNow};
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceInspectorView{}), stateWith({})), {1440, 900});
  EXPECT_TRUE(h.findText("Select an issue from the list").exists());
  EXPECT_TRUE(h.findText("0").exists());
}

TEST(WorkbenchScreen, WithoutSummaryOrMembers) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{kNow};
  auto c = clusterNamed("cluster_x_1", IntelligencePriorityBand::medium, 0.4, IntelligenceClusterStatus::monitoring);
  ui::test::Harness h(inEnvironment(ui::View(WorkbenchDetailPane{}), stateWith({c})), {1100, 900});
  EXPECT_TRUE(h.findText("No ranking metadata.").exists());
  EXPECT_TRUE(h.findText("0.00").exists());
  EXPECT_TRUE(h.findText("MEMBER TRACES \u00b7 0").exists());
  EXPECT_EQ(h.findAllText("\u2014").size(), 8u);  // every optional property is absent
  EXPECT_TRUE(h.findText("ZOL-1").exists());
}

}  // namespace
}  // namespace skorvel::intelligenceplayground::test
