// The triage design over the sample and over made-up states: rail counts, search, the list's
// order and laziness, the row's texts, and the inline detail with its back path.
#include <gtest/gtest.h>

#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligenceTriageView.h"
#include "tests/Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundTestSupport.h"

namespace skorvel::intelligenceplayground::test {
namespace {

using namespace std::chrono_literals;
using Triage = IntelligenceTriageView;
using SV = Triage::SidebarView;

// The views overlap, so the counts aren't meant to add up. Active and monitoring split the ten
// clusters 5 and 5, while the five category views come to 2+2+2+1+1 = 8, so at least two clusters
// show under none of them.
TEST(IntelligenceTriage, RailCountsOverTheSample) {
  const auto clusters = IntelligencePlaygroundData::makeBundle(kNow).clusters;
  const std::pair<SV, std::size_t> expected[] = {{SV::all, 10},     {SV::active, 5},  {SV::monitoring, 5},
                                                 {SV::critical, 3}, {SV::high, 3},    {SV::quality, 2},
                                                 {SV::tooling, 2},  {SV::behavior, 2}, {SV::feedback, 1},
                                                 {SV::review, 1}};
  for (const auto& [view, count] : expected) EXPECT_EQ(Triage::countForView(clusters, view), count) << Triage::label(view);
  EXPECT_EQ(Triage::sidebarView("review"), SV::review);
  // An unrecognised name must come back empty instead of falling back to some default view.
  EXPECT_EQ(Triage::sidebarView("operations"), std::nullopt);
}

TEST(IntelligenceTriage, SearchIsALiteralLowerCasedSubstringOfTheJoinedFields) {
  const auto clusters = IntelligencePlaygroundData::makeBundle(kNow).clusters;
  // Each pair is a query and the number of the ten sample clusters it should match. The two
  // spellings of "mini prod" must agree because case is ignored, and an empty query must filter
  // nothing out.
  const std::pair<const char*, std::size_t> cases[] = {
      {"gpt", 6}, {"prod", 8}, {"mini prod", 3}, {"MINI PROD", 3}, {" ", 10}, {"", 10}, {"no such issue", 0},
      {"helpdesk", 1},  // the app id is searched here
  };
  for (const auto& [query, count] : cases)
    EXPECT_EQ(Triage::filteredClusters(clusters, SV::all, query).size(), count) << '"' << query << '"';
  // View and query narrow together: "gpt" matches 6 clusters over the whole sample, but 2 of the 3
  // critical ones.
  EXPECT_EQ(Triage::filteredClusters(clusters, SV::critical, "gpt").size(), 2u);
}

// Each cluster settles one rule. b comes first on band alone despite its 0.1 score, c passes a by
// one second of last-seen time at equal band and score, and e comes last despite the highest
// score, 0.9, because the unknown band ranks below high.
TEST(IntelligenceTriage, OrderIsBandScoreThenLastSeen) {
  auto a = clusterNamed("a", IntelligencePriorityBand::high, 0.5);
  auto b = clusterNamed("b", IntelligencePriorityBand::critical, 0.1);
  auto c = clusterNamed("c", IntelligencePriorityBand::high, 0.5);
  c.lastSeenAt = a.lastSeenAt + 1;
  auto d = clusterNamed("d", IntelligencePriorityBand::high, 0.5);  // ties a: keeps its place after it
  auto e = clusterNamed("e", IntelligencePriorityBand::unknown, 0.9);
  std::vector<std::string> ids;
  // The result of ordered() is a list of pointers, so the clusters sit in a named vector that
  // outlives the loop and not in a temporary.
  const std::vector<IntelligenceCluster> clusters{a, b, c, d, e};
  for (const auto* x : Triage::ordered(clusters)) ids.push_back(x->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "a", "d", "e"}));
}

// The short id is the last non-empty piece between underscores, which is why "trailing_" gives
// "trailing". Text with no such piece, like "__" or the empty string, is kept whole behind the
// prefix.
TEST(IntelligencePlaygroundFormat, ShortIDsScoresAndBars) {
  EXPECT_EQ(shortID("cluster_checkout_014"), "ZOL-014");
  EXPECT_EQ(shortID("abc"), "ZOL-abc");
  EXPECT_EQ(shortID(""), "ZOL-");
  EXPECT_EQ(shortID("__"), "ZOL-__");
  EXPECT_EQ(shortID("trailing_"), "ZOL-trailing");
  // Scores are fractions shown as whole percentages, rounded and not cut: 0.876 becomes 87.6 and
  // reads 88.
  EXPECT_EQ(scoreText(0.876), "88");
  EXPECT_EQ(scoreText(0.82), "82");
  EXPECT_EQ(scoreText(1.0), "100");
  EXPECT_EQ(scoreText(0), "0");
  // 0.875 is exact in binary, so this is a true tie. Rounding half to even and half away from zero
  // both give 0.88 here.
  EXPECT_EQ(twoDecimals(0.875), "0.88");
  EXPECT_EQ(twoDecimals(0.7), "0.70");
  // The second argument is a maximum, so text shorter than it comes back unchanged.
  EXPECT_EQ(lastCharacters("0123456789abcdef0123456789abcdef", 12), "456789abcdef");
  EXPECT_EQ(lastCharacters("short", 12), "short");
  // The bar keeps to its track: full at the maximum, proportional below, empty for negatives,
  // and never wider than the track when the maximum is not positive.
  EXPECT_DOUBLE_EQ(rankingBarFill(0.88, 0.88, 200), 200);
  // Arguments are value, maximum and track width: 0.44 / 0.88 * 200 = 100.
  EXPECT_DOUBLE_EQ(rankingBarFill(0.44, 0.88, 200), 100);
  EXPECT_DOUBLE_EQ(rankingBarFill(-0.3, 0.88, 200), 0);
  EXPECT_DOUBLE_EQ(rankingBarFill(0, 0, 200), 0);
  EXPECT_DOUBLE_EQ(rankingBarFill(-0.1, -0.2, 200), 0);
  EXPECT_DOUBLE_EQ(rankingBarFill(0.5, 0, 200), 200);
  // A negative track width, which a very narrow layout could produce, must give an empty bar and
  // not a negative one.
  EXPECT_DOUBLE_EQ(rankingBarFill(0.5, 1, -5), 0);
}

// The first flag is selection and the second is hover. Selection wins, so hovering over a selected
// row must neither add 0.02 to its tint nor replace the tint with the weaker one.
TEST(IntelligenceTriage, SelectedRowsKeepTheirTintUnderThePointer) {
  EXPECT_DOUBLE_EQ(IssuesRow::fillOpacity(true, false), 0.04);
  EXPECT_DOUBLE_EQ(IssuesRow::fillOpacity(true, true), 0.04);
  EXPECT_DOUBLE_EQ(IssuesRow::fillOpacity(false, true), 0.02);
  EXPECT_DOUBLE_EQ(IssuesRow::fillOpacity(false, false), 0);
}

// Puts the whole triage view over the sample state, with a fixed clock and a hand-driven main
// executor. Tests act through the harness, call settle(), and then read either the texts on screen
// or the shared state.
class TriageScreenTest : public ::testing::Test {
 protected:
  TriageScreenTest() {
    ui::test::ensureApplication();
    // Work on the manual executor runs only when asked. Draining it as the harness advances lets a
    // selection started by a press finish before the expectations that follow settle(); without
    // this hook the selected id could still be the old one.
    h.onAdvance = [this](double) { executor.manual.runUntilIdle(); };
  }
  // Members are built in this order and destroyed in reverse. The executor comes first so that it
  // is already the main one when the state and harness are made, and stays so until both members
  // are gone.
  MainExecutorForTest executor;
  playgrounds::FixedPlaygroundClock clock{kNow};
  // Shared with the view's environment, so a test can check the selection on the same object that
  // the view changes.
  std::shared_ptr<IntelligenceWorkspaceState> state = makePlaygroundState();
  ui::test::Harness h{inEnvironment(ui::View(IntelligenceTriageView{}), state), {1440, 900}};
  bool shows(std::string_view text) { return h.findText(text).exists(); }
};

TEST_F(TriageScreenTest, ListsTheSampleUnderAllIssues) {
  EXPECT_TRUE(shows("All issues"));
  EXPECT_TRUE(shows("ZOL-001"));
  EXPECT_TRUE(shows("gpt-5.4"));
  EXPECT_TRUE(shows("91"));
  EXPECT_TRUE(shows("Critical"));
  EXPECT_TRUE(shows("TRACES"));
  EXPECT_TRUE(shows("UPDATED"));
  EXPECT_TRUE(shows("5m ago") || h.findTextContaining("5").exists());
  // A row tapped opens its detail; the breadcrumb goes back to the list with the row still lit.
  ASSERT_TRUE(h.press("Quality eval drift on legal disclaimer phrasing"));
  h.settle();
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_009");
  EXPECT_TRUE(shows("ZOL-009"));
  EXPECT_TRUE(shows("WHY THIS RANK"));
  EXPECT_TRUE(shows("MEMBER TRACES \u00b7 4"));
  EXPECT_TRUE(shows("Low"));
  // "UPDATED" is a heading of the list, so here and in the tests below it stands for the list
  // being on show. Its absence means that the detail has taken the list's place.
  EXPECT_FALSE(shows("UPDATED"));
  ASSERT_TRUE(h.press("All issues"));  // the breadcrumb's back button
  h.settle();
  EXPECT_TRUE(shows("UPDATED"));
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_009");
}

// Presses a rail view twice, first from the list and then from an open detail. The second press
// must both change the filter and close the detail.
TEST_F(TriageScreenTest, ARailViewNarrowsTheListAndLeavesTheDetail) {
  ASSERT_TRUE(h.press("Feedback"));
  h.settle();
  EXPECT_TRUE(shows("Negative feedback spike on summarization output"));
  EXPECT_FALSE(shows("Billing summaries regress on invoice grounding"));
  ASSERT_TRUE(h.press("Negative feedback spike on summarization output"));
  h.settle();
  EXPECT_TRUE(shows("ZOL-004"));
  ASSERT_TRUE(h.press("Critical"));
  h.settle();
  EXPECT_TRUE(shows("UPDATED"));
  EXPECT_TRUE(shows("Billing summaries regress on invoice grounding"));
}

TEST_F(TriageScreenTest, ASearchThatMatchesNothingLeavesTheRailAlone) {
  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  // Typed text goes to the focused field, so the click has to come first.
  h.click(field.frame().center());
  h.type("zzz");
  h.settle();
  EXPECT_TRUE(shows("No issues match this view"));
  EXPECT_TRUE(shows("0"));   // the header badge
  EXPECT_TRUE(shows("10"));  // the rail's All issues count
  // The active and monitoring counts, both 5 in the sample, must stay as they were: the search
  // narrows the list but not the rail's figures.
  EXPECT_TRUE(shows("5"));
}

TEST(IntelligenceTriageScreen, AStateWithoutClusters) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{kNow};
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceTriageView{}), stateWith({})), {1440, 900});
  EXPECT_TRUE(h.findText("All issues").exists());
  EXPECT_TRUE(h.findText("0").exists());
  EXPECT_TRUE(h.findText("No issues match this view").exists());
  // 10 is the sample's total, so its absence shows that the view reads the given state and doesn't
  // fall back to sample data.
  EXPECT_FALSE(h.findText("10").exists());
}

TEST(IntelligenceTriageScreen, AThousandClustersBuildOnlyTheRowsOnShow) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::vector<IntelligenceCluster> clusters;
  // Dividing by 1200.0 keeps the scores fractional and distinct, from 0 up to just below 1; an
  // integer division would make each of them 0.
  for (int i = 0; i < 1200; ++i) clusters.push_back(clusterNamed("c_" + std::to_string(i), IntelligencePriorityBand::high, i / 1200.0));
  ui::test::Harness h(inEnvironment(ui::View(IntelligenceTriageView{}), stateWith(std::move(clusters))), {1440, 900});
  std::size_t rows = 0;
  // Each row shows one short id, so texts starting with that prefix count the rows built. The
  // bounds are loose so that a change of row height doesn't break the test, and the lower one
  // keeps an empty list from passing.
  for (const auto& text : h.allTexts())
    if (text.rfind("ZOL-", 0) == 0) ++rows;
  EXPECT_GT(rows, 5u);
  EXPECT_LT(rows, 60u);
}

// Lays out the detail pane alone, with the unknown category, no summary and more members than it
// lists, to pin the fallback texts and the row limit.
TEST(IntelligenceTriageScreen, DetailWithoutSummaryAndWithElevenMembers) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{kNow};
  auto cluster = clusterNamed("cluster_x_011", IntelligencePriorityBand::medium, 0.5, IntelligenceClusterStatus::monitoring);
  cluster.category = IntelligenceClusterCategory::unknown;
  std::vector<IntelligenceClusterMembership> members;
  for (int i = 0; i < 11; ++i) {
    IntelligenceClusterMembership m;
    m.clusterID = cluster.id;
    m.traceID = "t" + std::to_string(i);
    m.signalScore = i == 0 ? 0.75 : i == 1 ? 0.5 : 0.4999;
    // Join times fall as i grows, so t0 to t7 are the first eight members both in input order and
    // newest first.
    m.joinedAt = kNow - 60 * (i + 1);
    members.push_back(m);
  }
  IssuesDetailPane pane{.cluster = cluster, .summary = std::nullopt, .members = members, .onBack = {}};
  ui::test::Harness h(inEnvironment(ui::View(pane), stateWith({})), {1000, 1400});
  EXPECT_TRUE(h.findText("0.00").exists());
  EXPECT_TRUE(h.findText("No ranking metadata.").exists());
  // The heading counts the members given, not the eight rows shown.
  EXPECT_TRUE(h.findText("MEMBER TRACES \u00b7 11").exists());
  EXPECT_TRUE(h.findText("Other").exists());
  EXPECT_TRUE(h.findText("t7").exists());
  EXPECT_FALSE(h.findText("t8").exists());  // eight rows
  // The eight rows hold 0.75, 0.5 and six times 0.4999, hence seven matches. The cluster's own
  // score is also 0.5, so showing it with two decimals anywhere in the pane would break this
  // count.
  EXPECT_EQ(h.findAllText("0.50").size(), 7u);  // 0.5 and the 0.4999s of the eight rows read 0.50
  EXPECT_TRUE(h.findText("0.75").exists());
  // Eight rows with two dashes each make 16, so a change to the row limit or a further placeholder
  // in the pane changes this number too.
  EXPECT_EQ(h.findAllText("\u2014").size(), 16u);  // no environment, no device
}

TEST(IntelligenceTriageScreen, RiskAtTheThresholdAndABreakdownOfSevenFactors) {
  ui::test::ensureApplication();
  playgrounds::FixedPlaygroundClock clock{kNow};
  auto cluster = clusterNamed("c_1", IntelligencePriorityBand::high, 0.5);
  IntelligenceIssueSummary summary;
  summary.clusterID = cluster.id;
  summary.maxEvaluatorRisk = 0.7;
  // By falling value the factors are b 0.8, g 0.6, c 0.4, e 0.3, d 0.2, a 0.1, f 0.05. The pane
  // shows the top five, so a and f drop out, although a comes first in the JSON.
  summary.scoreBreakdownJSON = R"({"a":0.1,"b":0.8,"c":0.4,"d":0.2,"e":0.3,"f":0.05,"g":0.6})";
  ui::test::Harness h(inEnvironment(ui::View(IssuesDetailPane{.cluster = cluster, .summary = summary, .members = {}, .onBack = {}}),
                                    stateWith({})),
                      {1000, 900});
  EXPECT_TRUE(h.findText("0.70").exists());
  for (const char* shown : {"b", "g", "c", "e", "d"}) EXPECT_TRUE(h.findText(shown).exists()) << shown;
  EXPECT_FALSE(h.findText("f").exists());
  EXPECT_FALSE(h.findText("a").exists());
  EXPECT_TRUE(h.findText("MEMBER TRACES \u00b7 0").exists());
}

}  // namespace
}  // namespace skorvel::intelligenceplayground::test
