// The Flywheel screens' parts, each from its inputs: the status panel, the texts, the comparison
// card, the badge, the eval-set header and the release-quality panels.
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/CaseComparisonView.h"
#include "Skorvel/Pages/Flywheel/ComparisonSummaryView.h"
#include "Skorvel/Pages/Flywheel/EvalSetDetailView.h"
#include "Skorvel/Pages/Flywheel/FlywheelStatusView.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/ReleaseQualityView.h"
#include "Skorvel/Pages/Flywheel/RemediationLinkBadge.h"
#include "Skorvel/Theme/Zolva.h"
#include "tests/Skorvel/Flywheel/ScriptedFlywheelClient.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ui = platform::ui;
namespace text = flywheeltext;
using ui::test::Harness;
using testing::ScriptedFlywheelClient;

// Shows a view over a real workspace state with a scripted client behind it. Tasks sent to the
// main executor wait in the manual one until settle runs them, so each test decides when work
// happens.
class FlywheelComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::ensureApplication();
    pc::setMainExecutor(&manual);
  }
  // The order matters. Waiting calls are failed and their tasks run while the view and state still
  // exist, then the view is dropped, and then whatever that queued is run. The main executor is
  // cleared last, since it points at a member of this fixture that is about to be destroyed.
  void TearDown() override {
    client->failPending();
    manual.runUntilIdle();
    harness.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
  // Each call replaces the harness, so a reference returned by an earlier call must not be used
  // afterwards.
  Harness& show(ui::View view) {
    harness = std::make_unique<Harness>(view.environment(state), ui::Size{1000, 700});
    settle();
    return *harness;
  }
  void settle() {
    // The two sides feed each other: a finished task changes state that the view must take up, and
    // an updated view may start a new task. One pass could stop halfway through such a chain, so a
    // fixed four are made.
    for (int i = 0; i < 4; ++i) {
      manual.runUntilIdle();
      harness->settle();
    }
  }

  // Members are destroyed from the last to the first, so the harness goes before the state it
  // shows, and the executor outlives them both. Keep this order.
  pc::ManualExecutor manual;
  std::shared_ptr<ScriptedFlywheelClient> client = std::make_shared<ScriptedFlywheelClient>();
  FlywheelWorkspaceState state{client, "ws"};
  std::unique_ptr<Harness> harness;
};

TEST(FlywheelTexts, DurationsScoresAndDeltas) {
  struct Duration {
    double seconds;
    const char* text;
  };
  // The unit changes exactly at 60 and 3600 seconds. Above a minute the rest is cut off, not
  // rounded: 3599.9 stays 59m 59s, and 3725, which is 1h 2m 5s, loses its seconds. An end before
  // the start gives "--".
  for (const auto& d : std::vector<Duration>{{59.94, "59.9s"}, {60, "1m 0s"}, {3599.9, "59m 59s"}, {3600, "1h 0m"},
                                             {3725, "1h 2m"}, {-5, "--"}})
    EXPECT_EQ(text::runDuration(1000, 1000 + d.seconds), d.text) << d.seconds;
  struct Case {
    double ms;
    const char* text;
  };
  // The unit is chosen before rounding: 999.6 is below 1000, so it stays in milliseconds and then
  // rounds up to "1000ms".
  for (const auto& c : std::vector<Case>{{842, "842ms"}, {999.4, "999ms"}, {999.6, "1000ms"}, {1000, "1.0s"}, {1500, "1.5s"}})
    EXPECT_EQ(text::caseDuration(c.ms), c.text) << c.ms;
  struct Delta {
    double value;
    const char* text;
    ui::Color color;
  };
  // The sign and colour come from the exact value, not from the rounded text. So -0.001 reads
  // "-0.00" in the error colour, while an exact 0 has no sign and is muted.
  for (const auto& d : std::vector<Delta>{{0.25, "+0.25", Zolva::Color::success}, {-0.25, "-0.25", Zolva::Color::error},
                                          {0, "0.00", Zolva::Color::textMuted}, {-0.001, "-0.00", Zolva::Color::error},
                                          {0.001, "+0.00", Zolva::Color::success}}) {
    EXPECT_EQ(text::delta(d.value), d.text) << d.value;
    // The second argument is the colour to use for a positive delta.
    EXPECT_EQ(text::deltaColor(d.value, Zolva::Color::success), d.color) << d.value;
  }
  EXPECT_EQ(text::score(std::nullopt), "--");
  EXPECT_EQ(text::score(0.5), "0.50");
  EXPECT_EQ(text::counted(1, "case"), "1 case");
  // Only a count of 1 takes the singular, so zero is plural.
  EXPECT_EQ(text::counted(0, "regression"), "0 regressions");
}

// The order tried is trace, issue, cluster, then note. An identifier is shortened to 12 characters
// behind its prefix, while a note is shown without one.
TEST(FlywheelTexts, SourceTextTakesTheFirstIdentifierByCharacter) {
  auto provenance = [](std::optional<std::string> trace, std::optional<std::string> issue,
                       std::optional<std::string> cluster, std::optional<std::string> note) {
    EvalCaseProvenance p;
    p.sourceTraceID = std::move(trace);
    p.sourceIssueID = std::move(issue);
    p.sourceClusterID = std::move(cluster);
    p.note = std::move(note);
    return p;
  };
  struct Case {
    EvalCaseProvenance p;
    std::string text;
  };
  const std::string accented = "\xC3\xA9";  // one character, two bytes
  std::string accentedID;
  // Twenty characters make 40 bytes. A cut after 12 bytes would leave only 6 of them, so this ID
  // shows whether characters or bytes are counted.
  for (int i = 0; i < 20; ++i) accentedID += accented;
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += accented;
  // Empty values differ by field: an empty trace ID still counts as present and gives a bare
  // "trace:", although a note exists, while an empty note is treated like a missing one and gives
  // "manual entry".
  for (const auto& c : std::vector<Case>{
           {provenance("0123456789abcdef0123456789abcdef", std::nullopt, "cl", std::nullopt), "trace:0123456789ab"},
           {provenance(std::nullopt, "alert_preview_001", std::nullopt, std::nullopt), "issue:alert_previe"},
           {provenance(std::nullopt, std::nullopt, "short", std::nullopt), "cluster:short"},
           {provenance("", std::nullopt, std::nullopt, "note"), "trace:"},
           {provenance(std::nullopt, std::nullopt, std::nullopt, "Pinned."), "Pinned."},
           {provenance(std::nullopt, std::nullopt, std::nullopt, ""), "manual entry"},
           {provenance(std::nullopt, std::nullopt, std::nullopt, std::nullopt), "manual entry"},
           {provenance(accentedID, std::nullopt, std::nullopt, std::nullopt), "trace:" + twelve}})
    EXPECT_EQ(text::sourceText(c.p), c.text);
}

TEST_F(FlywheelComponentsTest, StatusPanelVariants) {
  using V = FlywheelStatusView;
  struct Case {
    V::Variant variant;
    std::vector<std::string> shown, hidden;
  };
  // The retry button depends on the handler: the error with an empty one has no button, and the
  // error with a task has it even though its message is empty.
  for (const auto& c : std::vector<Case>{
           {V::ComparisonWithRegressions{1}, {"1 Regression Detected"}, {}},
           {V::ComparisonWithRegressions{0}, {"0 Regressions Detected"}, {}},
           {V::ComparisonWithRegressions{2}, {"2 Regressions Detected"}, {}},
           {V::Error{"boom", {}}, {"Something went wrong", "boom"}, {"Retry"}},
           {V::Error{"", [] { return pc::Task<void>(); }}, {"Something went wrong", "Retry"}, {}},
           {V::Loading{"Loading eval sets..."}, {"Loading eval sets..."}, {}},
           {V::Info::replayInProgress, {"Replay In Progress"}, {}},
           {V::Info::noReplayRuns, {"No Replay Runs"}, {}},
           {V::Info::noReleaseQuality, {"No Release Quality Summary"}, {}}}) {
    auto& h = show(ui::View(V{c.variant}));
    for (const auto& t : c.shown) EXPECT_TRUE(h.findText(t).exists()) << t;
    for (const auto& t : c.hidden) EXPECT_FALSE(h.findText(t).exists()) << t;
  }
}

TEST_F(FlywheelComponentsTest, ComparisonCardCountsAndBlockingRow) {
  // The values are positional: after the names come the total of 1, four outcome counts of 0, and
  // the 1 blocking regression. The outcomes need not add up to the total for the card to show.
  ComparisonSummary summary{"c", "Candidate", "b", "Baseline", 1, 0, 0, 0, 0, 1, ComparisonVerdict::incomplete};
  auto& h = show(ui::View(ComparisonSummaryView{summary}));
  EXPECT_TRUE(h.findText("1 cases").exists());
  EXPECT_TRUE(h.findText("1 blocking regression").exists());
  EXPECT_TRUE(h.findText("INCOMPLETE").exists());
  EXPECT_FALSE(h.findText("c").exists());  // ids never show
  // At zero the blocking row disappears altogether. The search below is for part of the text, so
  // it would catch the singular and the plural form.
  summary.blockingRegressions = 0;
  summary.overallVerdict = ComparisonVerdict::ambiguous;
  auto& again = show(ui::View(ComparisonSummaryView{summary}));
  EXPECT_FALSE(again.findTextContaining("blocking regression").exists());
  EXPECT_TRUE(again.findText("REVIEW NEEDED").exists());
}

TEST_F(FlywheelComponentsTest, CaseComparisonWithoutDeltaOrLists) {
  ReplayRunCaseResult c;
  c.label = "Case";
  c.outcome = CaseOutcome::skipped;
  // Only the candidate has a score, so the baseline shows "--" and there is no difference to
  // display, hence no delta heading.
  c.candidateScore = 0.5;
  // The message is set so that the last check can prove that the card leaves it out for this
  // skipped case.
  c.errorMessage = "hidden error";
  auto& h = show(ui::View(CaseComparisonView{c}));
  EXPECT_TRUE(h.findText("--").exists());
  EXPECT_TRUE(h.findText("0.50").exists());
  EXPECT_FALSE(h.findText("DELTA").exists());
  EXPECT_TRUE(h.findText("No regressions detected").exists());
  EXPECT_TRUE(h.findText("No linked remediations").exists());
  EXPECT_TRUE(h.findText("SKIPPED").exists());
  EXPECT_FALSE(h.findText("hidden error").exists());
}

TEST_F(FlywheelComponentsTest, BadgeLabelsAndWords) {
  // Each row pairs the visible word in capitals with the accessibility label, which also names the
  // issue and writes the status in normal case.
  for (auto [status, word, label] : std::vector<std::tuple<RemediationStatus, std::string, std::string>>{
           {RemediationStatus::inProgress, "IN PROGRESS", "Remediation: Fix, status In Progress"},
           {RemediationStatus::closed, "CLOSED", "Remediation: Fix, status Closed"}}) {
    RemediationLink link;
    link.issueTitle = "Fix";
    link.status = status;
    auto& h = show(ui::View(RemediationLinkBadge{link}));
    EXPECT_TRUE(h.findText(word).exists()) << word;
    EXPECT_TRUE(h.findLabel(label).exists()) << label;
  }
}

TEST_F(FlywheelComponentsTest, LoadProvenanceShowsOnlyWhileIdle) {
  FlywheelEvalSetEntry entry;
  entry.id = "es";
  entry.name = "Set";
  // The set is selected before the view appears, because the view's load task starts as soon as it
  // is shown.
  state.selectedEvalSetID.set("es");
  auto& h = show(ui::View(EvalSetDetailView{entry}));
  // Its load task asked for the provenance: the phase is loading.
  ASSERT_EQ(client->callsOf("getEvalSetProvenance").size(), 1u);
  EXPECT_FALSE(h.findText("Load Provenance").exists());
  EXPECT_TRUE(h.findText("Loading provenance...").exists());
  // A failed load shows its message, and the load button stays hidden. It comes back only once the
  // phase is idle, which the test sets by hand below.
  client->calls.back()->fail(FlywheelAPIError::of(FlywheelAPIError::Kind::notFound));
  settle();
  EXPECT_FALSE(h.findText("Load Provenance").exists());
  EXPECT_TRUE(h.findText("The requested resource could not be found.").exists());
  state.provenancePhase.set(FlywheelLoadPhase::idle());
  settle();
  EXPECT_TRUE(h.findText("No Cases").exists());
  ASSERT_TRUE(h.press("Load Provenance"));
  settle();
  // One request came from the view's own load task and the second from the button.
  EXPECT_EQ(client->callsOf("getEvalSetProvenance").size(), 2u);
}

TEST_F(FlywheelComponentsTest, ReleaseQualityPanelsFollowThePhaseAndTheRun) {
  state.selectedReplayRunID.set("r1");
  state.releaseQualityPhase.set(FlywheelLoadPhase::failed("HTTP 503"));
  // With this ID equal to the selected run, the view takes the summary as already asked for. That
  // keeps the failure on screen and the call list empty until Retry is pressed.
  state.releaseQualityRunID.set("r1");  // nothing to ask for when shown
  auto& h = show(ui::View(ReleaseQualityView{}));
  EXPECT_TRUE(h.findText("Failed to Load").exists());
  EXPECT_TRUE(h.findText("HTTP 503").exists());
  EXPECT_TRUE(client->calls.empty());
  ASSERT_TRUE(h.press("Retry"));
  settle();
  ASSERT_EQ(client->callsOf("getReleaseQualitySummary").size(), 1u);
  EXPECT_TRUE(h.findText("Loading release quality data...").exists());
  ReleaseQualitySummary summary;
  summary.recommendation = ReleaseRecommendation::doNotShip;
  // The summary must have the exact result type of the pending operation, since answer does not
  // check it.
  ScriptedFlywheelClient::answer(*client->calls.back(), summary);
  settle();
  EXPECT_TRUE(h.findText("DO NOT SHIP").exists());
  // The card's header sits at its leading edge and top, like the sections' headers beside it.
  const ui::Rect header = h.findText("RELEASE SUMMARY").frame();
  // Equal left edges show that the card's header lines up with the section headers.
  EXPECT_EQ(header.x, h.findText("COMPARISON").frame().x);
  EXPECT_EQ(header.x, h.findText("BLOCKING REGRESSIONS").frame().x);
  const ui::Rect subtitle = h.findText("Blocking regressions must be resolved").frame();
  // The header is expected 16 + 16 = 32 units below the end of the subtitle, within half a unit
  // for rounding in the layout.
  EXPECT_NEAR(header.y, subtitle.maxY() + 16 + 16, 0.5);  // the banner's inset, then the column's spacing
  EXPECT_TRUE(h.findText("No blocking regressions").exists());
  EXPECT_TRUE(h.findText("No unresolved remediations").exists());

  // Another run selected: the old verdict is not shown, and that run's summary is asked for once.
  state.selectedReplayRunID.set("r2");
  settle();
  EXPECT_FALSE(h.findText("DO NOT SHIP").exists());
  auto asked = client->callsOf("getReleaseQualitySummary");
  ASSERT_EQ(asked.size(), 2u);
  // The first recorded argument is the run ID, as the token is kept apart.
  EXPECT_EQ(asked.back()->arguments[0], "r2");
  state.releaseQualityPhase.set(FlywheelLoadPhase::idle());
  settle();
  EXPECT_TRUE(h.findText("No Release Quality Summary").exists());
  // Going back to idle does not send the request for r2 again, because it was already made. That
  // call is still unanswered here and is ended in TearDown.
  EXPECT_EQ(client->callsOf("getReleaseQualitySummary").size(), 2u);
}

}  // namespace
}  // namespace skorvel
