// The Intelligence page over the real application state: the demo sample through the route,
// opening a member trace, the segments tab, the page's faces and chips, and a control plane that
// refuses the filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/Auth/SignedOutText.h"
#include "Skorvel/Models/Intelligence/HTTPIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"
#include "Skorvel/Models/Intelligence/PreviewIntelligenceAPIClient.h"
#include "Skorvel/Pages/Intelligence/ClusterDetailPanelView.h"
#include "Skorvel/Pages/Intelligence/ClusterMembersView.h"
#include "Skorvel/Pages/Intelligence/ClusterRowView.h"
#include "Skorvel/Pages/Intelligence/IntelligenceClustersView.h"
#include "Skorvel/Pages/Intelligence/IntelligenceProductionRouteView.h"
#include "Skorvel/Pages/Intelligence/IntelligenceWorkspaceView.h"
#include "Skorvel/Pages/Intelligence/SegmentedSummariesView.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "tests/Skorvel/Shell/ShellFixture.h"
#include "tests/support/TestHttpServer.h"

namespace skorvel {
namespace {

namespace ui = platform::ui;
namespace pc = platform::concurrency;
using namespace std::chrono_literals;
using ui::test::Harness;
using Kind = IntelligenceAPIError::Kind;

// Shows a view in a harness over the shell fixture's application state. Tests either load the demo
// sample through the route or put clusters straight into the page state with fill(). Changes made
// after a view is up need settle() before the view is examined.
class IntelligencePageTest : public ::testing::Test {
 protected:
  void SetUp() override { ui::test::ensureApplication(); }
  // The view goes first and the executor is drained after it, so work that the closing view leaves
  // behind runs while the page state and the fixture still exist.
  void TearDown() override {
    harness.reset();
    fixture.scope.manual.runUntilIdle();
  }
  // Replaces the harness, so a reference returned by an earlier call is dead after the next one.
  // The view gets the flywheel state from its environment, and the fixture wraps the rest around
  // it.
  Harness& show(ui::View view, ui::Size size = {1440, 860}) {
    harness = std::make_unique<Harness>(fixture.wrap(view.environment(*flywheel)), size);
    settle();
    return *harness;
  }
  // Alternates between the executor and the view, because finished work can change the view and a
  // changed view can start new work. The number of rounds is fixed, so a longer chain of reactions
  // would need more.
  void settle() {
    for (int i = 0; i < 6; ++i) {
      fixture.scope.manual.runUntilIdle();
      harness->settle();
    }
  }
  // The order matters: demo mode is switched on before its data is applied, and the demo session
  // is stored before the route view appears, so the page finds a signed-in workspace from the
  // start.
  void showDemoPage(ui::Size size = {1440, 860}) {
    fixture.scope.defaults.set(SettingsKey::demoModeEnabled, true);
    fixture.applyDemoData();
    fixture.settle();
    fixture.auth.persist(demoWorkspaceSession(fixture.auth.now()));
    show(ui::View(IntelligenceProductionRouteView{&state, &fixture.auth}), size);
  }
  // The page state filled without a client.
  void fill(std::vector<IntelligenceCluster> clusters, std::vector<IntelligenceIssueSummary> summaries = {},
            std::map<std::string, std::vector<IntelligenceClusterMembership>> members = {},
            std::vector<IntelligenceSegmentBucket> buckets = {}) {
    // Replaces the whole content at once; arguments that are left out empty their part, including
    // members and buckets from an earlier fill. The segment dimension goes back to project.
    state.replaceState(std::move(clusters), summaries, std::move(members), std::move(buckets),
                       IntelligenceSegmentDimension::project);
  }
  // Gives a critical, active cluster with a fixed title and no dimensions; tests add only the
  // fields they examine.
  static IntelligenceCluster cluster(std::string id, IntelligencePriorityBand band = IntelligencePriorityBand::critical) {
    IntelligenceCluster c;
    c.id = std::move(id);
    c.title = "Slow replies";
    c.priorityBand = band;
    c.status = IntelligenceClusterStatus::active;
    return c;
  }

  // Members are destroyed in reverse order, so the harness, declared last, goes before the states
  // that its view refers to.
  shelltest::Fixture fixture;
  IntelligenceWorkspaceState state{std::make_shared<PreviewIntelligenceAPIClient>(), "W"};
  std::shared_ptr<FlywheelWorkspaceState> flywheel = shell::CommandCenterView::makeInitialFlywheelState();
  std::unique_ptr<Harness> harness;
};

TEST_F(IntelligencePageTest, TheDemoSampleShowsRankedWithTheTopClusterOpen) {
  showDemoPage();
  auto& h = *harness;
  for (const char* text : {"INTELLIGENCE · 2 CLUSTERS", "1 critical · 1 active", "1 critical",
                           "Billing summaries regress on invoice grounding", "MEMBER TRACES · 2", "…000000000001",
                           "Recurrence", "0.88"})
    EXPECT_TRUE(h.findTextContaining(text).exists()) << text;
  EXPECT_TRUE(h.findLabel("Impact: 0.9").exists());
  // Nothing was clicked: the selection comes from loading the page.
  EXPECT_EQ(state.selectedClusterID(), "cluster_preview_001");
  // What a screen reader names the page, around everything on it.
  const auto page = h.findLabel("Intelligence workspace");
  ASSERT_TRUE(page.exists());
  // The named element has to enclose the page's content; a label on some small element would pass
  // the lookup but fail here.
  EXPECT_TRUE(page.frame().contains(h.findLabel("Impact: 0.9").frame()));
}

// At the default windows the member table's narrow columns cut the project / app / env triple and
// the version; each cut text, headers too, reads whole on hover.
TEST_F(IntelligencePageTest, TheMemberTablesCutTextsReadWholeOnHover) {
  for (const ui::Size size : {ui::Size{1208, 860}, ui::Size{1320, 912}}) {
    SCOPED_TRACE(size.width);
    showDemoPage(size);
    auto& h = *harness;
    // The heading's left edge marks where the member table begins. Texts further left belong to
    // other columns and are skipped, with one point of slack.
    const double tableX = h.findTextContaining("MEMBER TRACES").frame().minX();
    std::size_t cut = 0;
    // Goes by what was really drawn: a text with a cut form was shortened on screen, and its full
    // text must then be available as help.
    for (const auto& t : ui::visibleTexts(h.host())) {
      if (!t.drawnCut || t.frame.minX() < tableX - 1) continue;
      ++cut;
      bool whole = false;
      // The same text can occur more than once on the page, so the match also needs the frame of
      // the cut one; help on a namesake elsewhere does not count.
      for (const auto& found : h.findAllText(t.text))
        if (found.frame() == t.frame && found.help() == t.text) whole = true;
      EXPECT_TRUE(whole) << t.text << " drawn as " << *t.drawnCut;
    }
    EXPECT_GT(cut, 0u);  // the demo's triple is wider than its column
  }
}

TEST_F(IntelligencePageTest, AMemberRowOpensItsLoadedTraceInTraces) {
  showDemoPage();
  auto& h = *harness;
  // The row shows an ellipsis and the last twelve characters of the trace id; the trace opened
  // below, 1000000000001, ends in those same twelve.
  auto row = h.findText("…000000000001");
  ASSERT_TRUE(row.exists());
  h.click(row.frame().center());
  settle();
  EXPECT_EQ(fixture.app.activePage.get(), AppPage::traceTree);
  // Stops here if no trace is selected, since the next line dereferences it.
  ASSERT_TRUE(fixture.app.selectedTrace());
  EXPECT_EQ(fixture.app.selectedTrace()->id(), "1000000000001");
}

TEST_F(IntelligencePageTest, TheSegmentsTabCutsBySeveralDimensions) {
  showDemoPage();
  auto& h = *harness;
  ASSERT_TRUE(h.press("Segments"));
  settle();
  EXPECT_TRUE(h.findText("SEGMENTED SUMMARY").exists());
  EXPECT_TRUE(h.findText("1 buckets").exists());
  ASSERT_TRUE(h.press("Environment"));
  settle();
  // Pressing the picker must reach the page state and not just restyle the button; the bucket
  // count then follows the new dimension.
  EXPECT_EQ(state.segmentDimension(), IntelligenceSegmentDimension::environment);
  EXPECT_TRUE(h.findText("2 buckets").exists());
  // The spoken label carries the whole row, with the priority rounded to one decimal.
  EXPECT_TRUE(h.findLabel("Environment env_dev_001. 1 clusters, 9 traces, priority 0.6.").exists());
  h.writePng("intelligence-segments.png", 1);
}

// The dimension picker's segments share out the page's width, each at least as wide as its title,
// down to the page in the smallest window.
TEST_F(IntelligencePageTest, TheDimensionTitlesReadWholeInANarrowPage) {
  for (const ui::Size size : {ui::Size{708, 526}, ui::Size{848, 686}}) {
    SCOPED_TRACE(size.width);
    showDemoPage(size);
    ASSERT_TRUE(harness->press("Segments"));
    settle();
    for (const auto& t : ui::visibleTexts(harness->host())) {
      // The message dereferences the cut form, which is sound because the streamed part is
      // evaluated only when the check fails, and then the form exists.
      EXPECT_FALSE(t.drawnCut) << t.text << " drawn as " << *t.drawnCut;
      // A text can be drawn whole and still run off the page, so the right edge is checked
      // separately.
      EXPECT_LE(t.frame.maxX(), size.width) << t.text;
    }
  }
}

TEST_F(IntelligencePageTest, OpeningATraceMatchesHexOrIdExactlyElseCopiesTheId) {
  fixture.applyDemoData();
  fixture.settle();
  // The list is held by reference and must not be reloaded during the test, as the last check
  // compares an address inside it.
  const auto& traces = fixture.app.traces();
  ASSERT_FALSE(traces.empty());
  const std::string hex = traces[1].traceID().text();
  // The upper-case variant is a different id only if the hex text contains a letter; with digits
  // alone it would equal the original and open the trace.
  std::string upper = hex;
  // The cast is needed because toupper is undefined for negative values, which a plain char may
  // hold.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::string id;
    bool opens;
  };
  // Two ids open a trace, the full hex form and the trace's own id. The other two are near misses:
  // another letter case, and the first 31 characters as a prefix.
  const Case cases[] = {{hex, true}, {traces[2].id(), true}, {upper, false}, {hex.substr(0, 31), false}};
  for (const auto& c : cases) {
    // Page and message are reset for each case; otherwise a trace opened earlier would make a
    // later miss look like a hit.
    fixture.app.activePage = AppPage::intelligence;
    state.setLastErrorMessage(std::nullopt);
    IntelligenceClustersView::openTrace(c.id, fixture.app, state, true);
    EXPECT_EQ(fixture.app.activePage.get() == AppPage::traceTree, c.opens) << c.id;
    if (!c.opens) {
      // A miss is not silent: the id asked for is on the pasteboard exactly as given, and the
      // page's message names it.
      EXPECT_EQ(platform::host::Pasteboard::string(), c.id);
      EXPECT_EQ(state.lastErrorMessage(), intelligencetext::traceNotLoadedMessage(c.id));
    }
  }
  // Compares addresses: the match is a pointer into the caller's list, not a copy, and so is valid
  // only as long as that list.
  EXPECT_EQ(IntelligenceClustersView::matchingTrace(traces, traces[2].id()), &traces[2]);
}

TEST_F(IntelligencePageTest, TheStatusChipShowsTheErrorOverTheCriticalCount) {
  fill({cluster("a"), cluster("b"), cluster("c")});
  auto& h = show(ui::View(IntelligenceWorkspaceView{}).environment(state));
  EXPECT_TRUE(h.findText("3 critical").exists());
  // The count and the error share one chip, so setting the error has to remove "3 critical"
  // although the clusters are unchanged.
  state.setLastErrorMessage("bad filter");
  settle();
  EXPECT_FALSE(h.findText("3 critical").exists());
  EXPECT_TRUE(h.findLabel("Intelligence warning: bad filter").exists());
  // With no critical cluster the count disappears altogether; the search for " critical" would
  // also find "0 critical".
  fill({cluster("low", IntelligencePriorityBand::low)});
  state.setLastErrorMessage(std::nullopt);
  settle();
  EXPECT_FALSE(h.findTextContaining(" critical").exists());
}

TEST_F(IntelligencePageTest, ListFacesFollowThePhaseAndTheClusters) {
  auto& h = show(ui::View(IntelligenceClustersView{}).environment(state));
  EXPECT_TRUE(h.findText("Loading clusters…").exists());  // idle and empty: not the empty panel
  // Filling with nothing moves the page out of its idle phase, which is what turns the loading
  // text into the empty panel.
  fill({});
  settle();
  EXPECT_TRUE(h.findText("No clusters yet").exists());
  EXPECT_TRUE(h.findText("No cluster selected").exists());
  // The cluster comes without a summary, so the rollup and the ranking each show their fallback
  // text. It also has no dimensions or footprint to show.
  fill({cluster("a")});
  settle();
  EXPECT_TRUE(h.findText("Slow replies").exists());
  EXPECT_TRUE(h.findText("Rollup unavailable.").exists());
  EXPECT_TRUE(h.findText("Could not decode ranking metadata.").exists());
  EXPECT_FALSE(h.findText("FOOTPRINT").exists());
}

// Signed out there is no workspace to load from: the empty panel says why at once, never a spinner.
TEST_F(IntelligencePageTest, SignedOutShowsTheEmptyPanelWithTheReason) {
  // States the precondition: a fixture that began signed in would take the other path through the
  // route.
  ASSERT_FALSE(fixture.auth.isAuthenticated());
  auto& h = show(ui::View(IntelligenceProductionRouteView{&state, &fixture.auth}));
  EXPECT_TRUE(h.findText("No clusters yet").exists());
  EXPECT_TRUE(h.findText(signInNotSetUpText).exists());  // this test build has no sign-in
  EXPECT_FALSE(h.findText("Loading clusters\u2026").exists());
}

TEST_F(IntelligencePageTest, TheDetailShowsTheFiveLargestComponentsAndPromotesTheCluster) {
  IntelligenceIssueSummary summary;
  summary.clusterID = "c1";
  summary.escalatedReviewCount = 1;
  summary.impactScore = 12.345;
  summary.maxEvaluatorRisk = 0.5;
  // Seven components for five places: sorted they run 7, 6, 5, 4, 3, 2, 1, so c with 3 is the last
  // one in and g with 2 the first one out. The key "recency_decay" also shows how a name becomes a
  // title, "Recency Decay".
  summary.scoreBreakdownJSON = R"({"a":1,"b":7,"c":3,"recency_decay":6,"e":5,"f":4,"g":2})";
  auto c1 = cluster("c1");
  c1.projectID = "p";
  fill({c1}, {summary});
  // The panel is given a height of 1400 so that its lower sections are laid out without scrolling.
  auto& h = show(ui::View(ClusterDetailPanelView{}).environment(state), {440, 1400});
  for (const char* label : {"B 7.00", "Recency Decay 6.00", "E 5.00", "F 4.00", "C 3.00"})
    EXPECT_TRUE(h.findLabel(label).exists()) << label;
  EXPECT_FALSE(h.findLabel("G 2.00").exists());
  // Impact is shown with one decimal, 12.345 as 12.3, while risk has two, 0.5 as 0.50.
  EXPECT_TRUE(h.findLabel("Impact: 12.3").exists());
  EXPECT_TRUE(h.findLabel("Max risk: 0.50").exists());
  EXPECT_TRUE(h.findText("FOOTPRINT").exists());
  EXPECT_TRUE(h.findLabel("Project p").exists());
  ASSERT_TRUE(h.press("Promote To Eval Set"));
  // The draft is compared as a whole with a request that names only its source, the cluster and
  // the cluster's title as label.
  PromotionRequest expected;
  expected.sourceKind = EvalCaseProvenanceKind::intelligenceCluster;
  expected.clusterID = "c1";
  expected.label = "Slow replies";
  EXPECT_EQ(flywheel->promotionDraft.get(), expected);
  // These stay unset, as nothing has yet been chosen for them when the sheet opens.
  EXPECT_FALSE(flywheel->promotionDraft.get()->evalSetID || flywheel->promotionDraft.get()->newEvalSetName ||
               flywheel->promotionDraft.get()->traceSummaryID || flywheel->promotionDraft.get()->note);
  EXPECT_TRUE(flywheel->isPromotionSheetPresented.get());
  // Promotion opens a sheet and does not change the active page.
  EXPECT_EQ(fixture.app.activePage.get(), AppPage::dashboard);
}

TEST_F(IntelligencePageTest, RankingBarsAreBoundedAndNeverVanish) {
  struct Case {
    double value, max, fraction;
  };
  // The fraction is value over maximum, held between 0 and 1: 0.00004 of 0.0001 gives 0.4, a tiny
  // maximum notwithstanding. A negative value gives 0, 2 of 1 gives 1, and a maximum of 0 gives 0
  // instead of a division by zero.
  const Case cases[] = {{0.00004, 0.0001, 0.4}, {0, 0.0001, 0}, {-1, 0.0001, 0}, {2, 1, 1}, {1, 0, 0}, {0.5, 1, 0.5}};
  for (const auto& c : cases) EXPECT_NEAR(RankingComponentRow::fraction(c.value, c.max), c.fraction, 1e-12) << c.value;
  // Each threshold belongs to the stronger colour: 0.25 is already info, 0.2499 still muted.
  EXPECT_EQ(ClusterMembersView::signalColor(0.75), LinearPalette::danger);
  EXPECT_EQ(ClusterMembersView::signalColor(0.5), LinearPalette::warning);
  EXPECT_EQ(ClusterMembersView::signalColor(0.25), LinearPalette::info);
  EXPECT_EQ(ClusterMembersView::signalColor(0.2499), LinearPalette::textMuted);
  // The same three steps on a scale a hundred times larger; passing a signal between 0 and 1 here
  // would always come out muted.
  EXPECT_EQ(SegmentedSummariesView::priorityColor(75), LinearPalette::danger);
  EXPECT_EQ(SegmentedSummariesView::priorityColor(50), LinearPalette::warning);
  EXPECT_EQ(SegmentedSummariesView::priorityColor(25), LinearPalette::info);
  EXPECT_EQ(SegmentedSummariesView::priorityColor(24.9), LinearPalette::textMuted);
}

TEST_F(IntelligencePageTest, AnOversizedChipSitsAloneInItsRow) {
  // The second chip is 500 wide in a flow of 200, so it fits in no row, not even an empty one.
  ui::Views chips{ui::Color_(LinearPalette::text).frame(40, 10), ui::Color_(LinearPalette::text).frame(500, 10),
                  ui::Color_(LinearPalette::text).frame(40, 10), ui::Color_(LinearPalette::text).frame(40, 10)};
  std::vector<ui::View> tagged;
  for (std::size_t i = 0; i < chips.size(); ++i) tagged.push_back(chips[i].accessibilityLabel("chip " + std::to_string(i)));
  auto& h = show(IntelligenceChipFlow(4, tagged).frame(200, 200, ui::Alignment::topLeading()), {200, 200});
  // Rows are 10 high with a gap of 4, which puts them at 0, 14 and 28. The wide chip takes the
  // second row alone; the last two share the third, the second of them at 40 + 4 = 44.
  EXPECT_EQ(h.findLabel("chip 0").frame().y, 0);
  EXPECT_EQ(h.findLabel("chip 1").frame().y, 14);
  EXPECT_EQ(h.findLabel("chip 2").frame().y, 28);
  EXPECT_EQ(h.findLabel("chip 3").frame().y, 28);
  EXPECT_EQ(h.findLabel("chip 3").frame().x, 44);
}

// The affected dimensions wrap within their own column, whatever its width: a chip wider than
// the column cuts its value rather than widen the flow, which would have the chips after it flow
// under the column beside it.
TEST_F(IntelligencePageTest, DimensionChipsWrapWithinTheirColumn) {
  const std::pair<const char*, const char*> dimensions[] = {
      {"Project", "proj_sample_001"}, {"App", "app_sample_001"}, {"Env", "env_dev_001"}, {"Platform", "iOS"},
      {"Model", "gpt-5.4-mini"},      {"Tool path", "cart.fetch -> inventory.check -> purchase.commit"}};
  for (const double column : {180.0, 265.0, 320.0, 420.0}) {
    SCOPED_TRACE(column);
    ui::Views chips;
    for (const auto& [label, value] : dimensions) chips.push_back(ui::View(AffectedDimensionChip{label, value}));
    // Stands directly against the column with no gap, so a flow that grew too wide would run under
    // it.
    ui::View beside = ui::Color_(LinearPalette::text).frame(200, 300).accessibilityLabel("beside");
    auto& h = show(ui::HStack(ui::VAlign::top, 0,
                              {ui::VStack(ui::HAlign::leading, 8, {ui::Text("AFFECTED DIMENSIONS"), IntelligenceChipFlow(4, std::move(chips))})
                                   .frame(column, 300, ui::Alignment::topLeading()),
                               beside}),
                   {column + 200, 300});
    for (const auto& [label, value] : dimensions) {
      // The label keeps the full value even where the drawn text is cut, so a chip can be found at
      // each width.
      const auto chip = h.findLabel(std::string(label) + " " + value).frame();
      EXPECT_GE(chip.x, 0) << label;
      // Half a point is allowed for rounding in the layout.
      EXPECT_LE(chip.x + chip.width, column + 0.5) << label;
    }
  }
}

TEST_F(IntelligencePageTest, MembersAndBucketsShowTheirEdgeTexts) {
  // Twelve characters are shown as they are, with no ellipsis; only the cluster and trace ids are
  // set, so other cells fall back to a dash.
  IntelligenceClusterMembership member{.clusterID = "a", .traceID = "abcdefghijkl"};
  // An empty value is a real bucket, for traces without a project, and is read out as
  // unattributed. The positional numbers begin with 1 cluster, 2 traces and priority 80.
  IntelligenceSegmentBucket blank{IntelligenceSegmentDimension::project, "", 1, 2, 80, 0, 1, 0};
  fill({cluster("a")}, {}, {{"a", {member}}}, {blank});
  auto& h = show(ui::View(ClusterMembersView{}).environment(state));
  EXPECT_TRUE(h.findText("abcdefghijkl").exists());
  EXPECT_EQ(h.findAllText("—").size(), 2u);
  // This replaces the harness, so the members view above can no longer be queried.
  auto& segments = show(ui::View(SegmentedSummariesView{}).environment(state));
  EXPECT_TRUE(segments.findLabel("Project — unattributed —. 1 clusters, 2 traces, priority 80.0.").exists());
}

// The member table steps whole columns aside rather than cut their titles: version / platform
// first, then joined, then project / app / env. Project / app / env takes what is left (else the
// trace column does) and version / platform widens to 138 first.
TEST(ClusterMemberColumns, WholeColumnsStepAsideByPriority) {
  using C = ClusterMemberColumns;
  // A width of 0 means that the column is hidden. At 628 all six just fit: 24 padding, five gaps
  // of 12 and 544 of columns. At 627 version is dropped, and its 130 and one gap go to project,
  // 136 + 141 = 277.
  struct Case {
    double table;
    std::array<double, C::count> widths;  // trace, project, version, signal, joined, open
  };
  // Besides the columns: 24 padding, 12 between shown cells.
  for (const Case& c : {Case{1000, {118, 500, 138, 64, 74, 22}}, Case{628, {118, 136, 130, 64, 74, 22}},
                        Case{632, {118, 136, 134, 64, 74, 22}}, Case{627, {118, 277, 0, 64, 74, 22}},
                        Case{486, {118, 136, 0, 64, 74, 22}}, Case{485, {118, 221, 0, 64, 0, 22}},
                        Case{400, {118, 136, 0, 64, 0, 22}}, Case{399, {265, 0, 0, 64, 0, 22}},
                        Case{200, {118, 0, 0, 64, 0, 22}}, Case{0, {118, 0, 0, 64, 0, 22}}}) {
    SCOPED_TRACE(c.table);
    // Growth goes to version first: at 632 it has taken the 4 extra points, 134, while project is
    // still at 136. At 1000 version has stopped at 138 and project has the rest, 500.
    const C cols = C::fitting(c.table);
    for (std::size_t i = 0; i < C::count; ++i) EXPECT_DOUBLE_EQ(cols.widths[i], c.widths[i]) << "column " << i;
    // Starts one gap short, because the loop adds a gap for each shown column and there is one gap
    // fewer than columns.
    double used = C::padding - C::spacing;
    for (double w : cols.widths)
      if (w > 0) used += w + C::spacing;
    // The three columns that never hide need 118 + 64 + 22, plus 24 padding and two gaps, 252 in
    // all. Below that the widths stay put and exceed the table, so the sum cannot match.
    if (c.table >= 252) {
      EXPECT_DOUBLE_EQ(used, c.table);
    }
  }
}

// At every width the clusters screen may give the table, each column title shows whole or its
// column stands aside; trace and signal always show.
TEST_F(IntelligencePageTest, TheMemberTitlesReadWholeOrStepAside) {
  IntelligenceClusterMembership member{.clusterID = "a", .traceID = "trace-0123456789abcdef"};
  // Long cell values put pressure on the columns; the titles must stay whole regardless.
  member.projectID = SharedText("a-rather-long-project-name");
  member.appVersion = SharedText("2.4.1-beta.7");
  member.platform = SharedText("visionOS");
  fill({cluster("a")}, {}, {{"a", {member}}});
  for (double width : {260.0, 354.0, 420.0, 488.0, 548.0, 656.0, 900.0}) {
    SCOPED_TRACE(width);
    auto& h = show(ui::View(ClusterMembersView{}).environment(state).frame(width, 300), {width, 300});
    EXPECT_TRUE(h.findText("TRACE").exists());
    EXPECT_TRUE(h.findText("SIGNAL").exists());
    for (const auto& t : ui::visibleTexts(h.host())) {
      // Only the titles are held to this rule; cell values may be cut. A column that stepped aside
      // draws no title and so passes.
      const bool title = t.text == "TRACE" || t.text == "PROJECT / APP / ENV" || t.text == "VERSION / PLATFORM" ||
                         t.text == "SIGNAL" || t.text == "JOINED";
      if (title) {
        EXPECT_FALSE(t.drawnCut) << t.text << " drawn as " << *t.drawnCut;
      }
    }
  }
}

// The page at the windows users have (960 × 600 to 1600 × 1000, less the sidebar and the tab
// row): the cluster's signals lie on screen or within reach of the detail's scroll, and from a
// 1280 × 800 window on they show without a scroll, beside the description.
TEST_F(IntelligencePageTest, TheClusterSignalsShowOrWaitWithinTheDetailsScroll) {
  struct Case {
    ui::Size page;
    // True asks for the parts to be visible and unclipped at once. False makes no claim that they
    // are hidden; it only drops that extra demand.
    bool onScreen;
  };
  for (const Case& c : {Case{{708, 526}, false}, Case{{848, 686}, false}, Case{{1028, 726}, true}, Case{{1028, 706}, true},
                        Case{{1188, 826}, false}, Case{{1348, 926}, false}}) {
    SCOPED_TRACE(c.page.width);
    showDemoPage(c.page);
    // The call sorts texts that lie past the window and texts that are cut away into these two
    // lists, apart from the visible ones it returns.
    std::vector<ui::VisibleText> pastTheWindow, cutAway;
    const auto texts = ui::visibleTexts(harness->host(), pastTheWindow, cutAway);
    auto in = [](const std::vector<ui::VisibleText>& list, const std::string& text) {
      return std::ranges::find_if(list, [&](const ui::VisibleText& t) { return t.text == text; });
    };
    for (const std::string& part : std::initializer_list<std::string>{"ROLLUP SIGNALS", "Critical alerts: 1", "Impact: 0.9", "FOOTPRINT", "Versions: 1", "FRESHNESS"}) {
      SCOPED_TRACE(part);
      // A part may be a drawn text or a label, so either lookup will do.
      EXPECT_TRUE(harness->findText(part).exists() || harness->findLabel(part).exists());
      // Existing is not enough: a part in one of these two lists could not be reached by
      // scrolling. One that is in neither list nor among the visible texts is accepted.
      EXPECT_EQ(in(pastTheWindow, part), pastTheWindow.end());
      EXPECT_EQ(in(cutAway, part), cutAway.end());
      const auto shown = in(texts, part);
      // The assertion comes before the iterator is used, since an absent part gives the end of the
      // list.
      if (c.onScreen) {
        ASSERT_NE(shown, texts.end());
        EXPECT_FALSE(shown->clipped);
      }
      if (shown != texts.end()) {
        EXPECT_FALSE(shown->drawnCut) << *shown->drawnCut;
      }
    }
    // The same page widths also test the member table, whose titles must be whole or absent here
    // too.
    for (const auto& t : texts) {
      if (t.text == "PROJECT / APP / ENV" || t.text == "VERSION / PLATFORM" || t.text == "JOINED") {
        EXPECT_FALSE(t.drawnCut) << t.text;
      }
    }
  }
}

// At the narrowest the clusters screen gives it (420), the table scrolls only up and down and
// every column but the flexible ones shows whole inside it.
TEST_F(IntelligencePageTest, TheMemberTableKeepsItsFixedColumnsInsideANarrowColumn) {
  IntelligenceClusterMembership member{.clusterID = "a", .traceID = "trace-0123456789abcdef"};
  member.projectID = SharedText("a-rather-long-project-name");
  member.appID = SharedText("checkout-app");
  member.environmentID = SharedText("production");
  // At 420 the fitting leaves trace, project, signal and the open button: fewer than the 486 that
  // joined needs, more than the 400 that project needs.
  fill({cluster("a")}, {}, {{"a", {member}}});
  auto& h = show(ui::View(ClusterMembersView{}).environment(state).frame(420, 400), {420, 400});
  // Joined has stepped aside for project / app / env.
  for (const char* header : {"TRACE", "PROJECT / APP / ENV", "SIGNAL"}) {
    SCOPED_TRACE(header);
    ASSERT_TRUE(h.findText(header).exists());
    EXPECT_LE(h.findText(header).frame().maxX(), 420);
  }
  const auto open = h.findLabel("Open trace in inspector");
  ASSERT_TRUE(open.exists());
  // Twelve points, half of the table's horizontal padding, stay free to the right of the button.
  EXPECT_LE(open.frame().maxX(), 420 - 12);
  // The escape takes exactly four hex digits, so the text is an ellipsis followed by 456789abcdef,
  // the last twelve characters of the id.
  EXPECT_TRUE(h.findText("\u2026456789abcdef").exists());
}

TEST_F(IntelligencePageTest, AControlPlaneThatRefusesTheFilterShowsWhy) {
  TestHttpServer server([](const TestHttpServer::Request&) {
    // Every request gets this refusal, so the cluster list and the segment summary both fail.
    return TestHttpServer::Action{TestHttpServer::response(400, R"({"error":"bad filter"})")};
  });
  auto http = platform::services::HttpClient::make();
  auto client = HTTPIntelligenceAPIClient::make(server.url("/api"), http.get());
  ASSERT_TRUE(client);
  // Swaps the preview client for one that really sends. The token comes from a coroutine that
  // captures nothing, so no local has to outlive a load.
  state.reconfigure(std::make_shared<HTTPIntelligenceAPIClient>(std::move(*client)), "W",
                    []() -> pc::Task<std::expected<std::string, IntelligenceFailure>> { co_return std::string("tok"); });
  auto load = pc::spawn(fixture.scope.manual, state.load());
  // The load is finished before the view is shown, so the page starts from the failed state rather
  // than passing through the loading one.
  ASSERT_TRUE(fixture.scope.manual.runUntil([&] { return load.isFinished(); }, 30s));
  auto& h = show(ui::View(IntelligenceWorkspaceView{}).environment(state));
  EXPECT_TRUE(h.findText("Intelligence unavailable").exists());
  // The server's own words reach the page's chip, through the 400's error text.
  EXPECT_TRUE(h.findLabel("Intelligence warning: bad filter").exists());
  h.writePng("intelligence-unavailable.png", 1);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // A set, because the test does not depend on which of the two requests arrives first.
  std::set<std::string> targets{requests[0].target, requests[1].target};
  EXPECT_TRUE(targets.contains("/api/v1/workspaces/W/intelligence/clusters"));
  EXPECT_TRUE(targets.contains("/api/v1/workspaces/W/intelligence/summary?segment=project"));
  // Taken by non-const reference, as the header lookup by subscript may insert.
  for (auto& r : requests) {
    EXPECT_EQ(r.headers["authorization"], "Bearer tok");
    EXPECT_EQ(r.headers["x-workspace-id"], "W");
  }
}

}  // namespace
}  // namespace skorvel
