// The Flywheel page over the sample workspace: the three pages with their sidebars, selection
// and the run reload.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/Flywheel/PreviewFlywheelAPIClient.h"
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Pages/Flywheel/FlywheelWorkspaceView.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ui = platform::ui;
using ui::test::Harness;

class FlywheelPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::ensureApplication();
    pc::setMainExecutor(&manual);
  }
  void TearDown() override {
    harness.reset();
    manual.runUntilIdle();
    state.reset();
    pc::setMainExecutor(nullptr);
  }
  Harness& show(ui::Size size = {1200, 860}) {
    harness = std::make_unique<Harness>(ui::View(FlywheelWorkspaceView{}).environment(*state), size);
    settle();
    return *harness;
  }
  void settle() {
    for (int i = 0; i < 6; ++i) {
      manual.runUntilIdle();
      harness->settle();
    }
  }
  void picture(const char* name) {
    harness->writePng(name, 1);  // only when SKORVEL_UI_PNG_DIR names a folder
  }

  pc::ManualExecutor manual;
  std::shared_ptr<PreviewFlywheelStore> store = std::make_shared<PreviewFlywheelStore>(true);
  std::unique_ptr<FlywheelWorkspaceState> state = std::make_unique<FlywheelWorkspaceState>(
      std::make_shared<PreviewFlywheelAPIClient>(store), "ws_demo");
  std::unique_ptr<Harness> harness;
};

TEST_F(FlywheelPageTest, TheCatalogueShowsTheSampleSetAndItsCases) {
  auto& h = show();
  picture("flywheel-catalog.png");
  for (const char* text : {"EVAL SETS", "Release Gate - Billing", "12 cases", "Traces", "Issues", "Clusters",
                           "trace:100000000000", "issue:alert_previe", "Regressions", "eval_preview_001"})
    EXPECT_TRUE(h.findTextContaining(text).exists()) << text;
  EXPECT_FALSE(h.findText("Load Provenance").exists());  // loaded
}

// In the smallest window (the page 708 points wide) the set's description takes its second line
// and PROMOTED lends SOURCE the room its identifiers need, so both read whole.
TEST_F(FlywheelPageTest, TheSmallestWindowKeepsTheDescriptionAndSourcesWhole) {
  auto& h = show({708, 526});
  const auto description = h.findTextContaining("Production regressions promoted");
  ASSERT_TRUE(description.exists());
  EXPECT_EQ(description.element()->node->drawnCutText(*description.element()), std::nullopt);
  for (const char* source : {"trace:100000000000", "issue:alert_previe", "cluster:cluster_prev"}) {
    const auto shown = h.findText(source);
    ASSERT_TRUE(shown.exists()) << source;
    EXPECT_EQ(shown.element()->node->drawnCutText(*shown.element()), std::nullopt) << source;
  }
  EXPECT_TRUE(h.findText("1d ago").exists());
}

TEST_F(FlywheelPageTest, TheReplayRunsPageShowsTheRunAndTheSelectedCase) {
  auto& h = show();
  ASSERT_TRUE(h.press("Replay Runs"));
  settle();
  picture("flywheel-replay-runs.png");
  for (const char* text : {"REPLAY RUNS", "Billing Assistant v1.9.0-rc1", "5m 0s", "842ms", "-0.44", "+0.23",
                           "1 blocking regression detected", "COMPLETED WITH REGRESSIONS", "Production baseline"})
    EXPECT_TRUE(h.findTextContaining(text).exists()) << text;
  // The first case is selected by the load: its comparison sits under the run.
  EXPECT_TRUE(h.findText("REGRESSION DETAILS").exists());
  EXPECT_TRUE(h.findText("groundedness").exists());
  EXPECT_TRUE(h.findText("Linked to 1 regression").exists());
  ASSERT_TRUE(h.press("Invoice summarization, regressed"));
  settle();
  EXPECT_FALSE(state->selectedCaseResultID.get());
  EXPECT_FALSE(h.findText("REGRESSION DETAILS").exists());
  ASSERT_TRUE(h.press("Checkout latency guardrail, improved"));
  settle();
  EXPECT_EQ(state->selectedCaseResultID.get(), "case_result_preview_002");
  EXPECT_TRUE(h.findText("No regressions detected").exists());
}

TEST_F(FlywheelPageTest, TheReleaseQualityPageShowsTheRecommendation) {
  auto& h = show();
  ASSERT_TRUE(h.press("Release Quality"));
  settle();
  picture("flywheel-release-quality.png");
  for (const char* text : {"HOLD FOR REVIEW", "Kelda Varrow", "RELEASE SUMMARY", "BLOCKING REGRESSIONS",
                           "UNRESOLVED REMEDIATIONS", "FAIL", "12 cases", "1 blocking regression"})
    EXPECT_TRUE(h.findTextContaining(text).exists()) << text;
  EXPECT_TRUE(h.findLabel("Remediation: Restore invoice grounding in billing assistant, status Validating").exists());
  // The sidebar names the selected run the summary is of; it asks for one only while none is selected.
  ASSERT_TRUE(state->selectedReplayRunID.get());
  EXPECT_TRUE(h.findText("Billing Assistant v1.9.0-rc1").exists());
  EXPECT_FALSE(h.findText("Select a Replay Run").exists());
  state->selectedReplayRunID.set(std::nullopt);
  settle();
  EXPECT_TRUE(h.findText("Select a Replay Run").exists());
  EXPECT_FALSE(h.findText("Billing Assistant v1.9.0-rc1").exists());
}

TEST_F(FlywheelPageTest, AnErrorShowsInTheBannerUntilClosed) {
  auto& h = show();
  state->lastErrorMessage.set("HTTP 503");
  settle();
  EXPECT_TRUE(h.findText("HTTP 503").exists());
  ASSERT_TRUE(h.press("Dismiss"));
  settle();
  EXPECT_FALSE(state->lastErrorMessage.get());
}

TEST_F(FlywheelPageTest, SidebarPlaceholdersFollowThePhase) {
  state->reconfigure(std::make_shared<FailingFlywheelAPIClient>(FlywheelAPIError::of(FlywheelAPIError::Kind::serverError, "HTTP 503")),
                     "ws");
  auto& h = show();
  EXPECT_TRUE(h.findText("HTTP 503").exists());
  EXPECT_TRUE(h.findText("Retry").exists());
  EXPECT_TRUE(h.findText("0").exists());  // the empty catalogue's count
  state->reconfigure(std::make_shared<PreviewFlywheelAPIClient>(store), "");
  settle();
  EXPECT_TRUE(h.findText("No Eval Sets").exists());
  EXPECT_TRUE(h.findText("Select an Eval Set").exists());
}

}  // namespace
}  // namespace skorvel
