// The playground's window, switcher and keys over the sample state: triage first, "1" to "4"
// switch by character, other keys go on, the selection outlives a switch and a design's own
// state does not.
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Playgrounds/Catalog/PlaygroundCatalog.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundHost.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundVariant.h"
#include "tests/Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundTestSupport.h"

namespace skorvel::intelligenceplayground::test {
namespace {

using namespace std::chrono_literals;

class IntelligenceHostTest : public ::testing::Test {
 protected:
  IntelligenceHostTest() {
    ui::test::ensureApplication();
    h.onAdvance = [this](double) { executor.manual.runUntilIdle(); };
  }
  MainExecutorForTest executor;
  playgrounds::FixedPlaygroundClock clock{kNow};
  std::shared_ptr<IntelligenceWorkspaceState> state = makePlaygroundState();
  ui::test::Harness h{ui::View(IntelligencePlaygroundRootView{.state = state}), {1440, 900}};

  bool shows(std::string_view text) { return h.findText(text).exists(); }
  void finish() { h.advance(400ms); }
};

TEST(IntelligencePlaygroundVariant, RawValuesTitlesAndHints) {
  EXPECT_EQ(playgroundVariant("triage"), IntelligencePlaygroundVariant::triage);
  EXPECT_EQ(playgroundVariant("briefing"), IntelligencePlaygroundVariant::briefing);
  EXPECT_EQ(playgroundVariant("Triage"), std::nullopt);
  EXPECT_EQ(playgroundVariant(""), std::nullopt);
  EXPECT_EQ(title(IntelligencePlaygroundVariant::inspector), "Workbench");
  EXPECT_EQ(keyHint(IntelligencePlaygroundVariant::triage), "Ctrl+1");
  EXPECT_EQ(keyHint(IntelligencePlaygroundVariant::briefing), "Ctrl+4");
}

TEST(IntelligencePlaygroundHost, TheWindowAndTheCatalogRow) {
  const auto& d = IntelligencePlaygroundHost::descriptor();
  EXPECT_EQ(d.window.title, "Zolva Intelligence \u2014 Design Playground");
  EXPECT_EQ(d.window.contentSize.width, 1440);
  EXPECT_EQ(d.window.contentSize.height, 900);
  EXPECT_EQ(d.window.minimumSize.width, 1180);  // the window keeps the root's minimum
  EXPECT_EQ(d.window.minimumSize.height, 760);
  ASSERT_EQ(d.variants.size(), 4u);
  EXPECT_EQ(d.variants[0].rawValue, "triage");
  auto found = playgrounds::findPlayground("intelligence");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ((*found)->name, "intelligence");
}

TEST_F(IntelligenceHostTest, OpensOnTriageAndDigitsSwitch) {
  EXPECT_TRUE(shows("All issues"));
  EXPECT_TRUE(shows("Issues"));  // the pill
  EXPECT_TRUE(h.key('3'));
  finish();
  EXPECT_TRUE(shows("Select an issue from the list") || shows("PROPERTIES"));
  EXPECT_FALSE(shows("All issues"));
  EXPECT_TRUE(h.key('3'));  // again: nothing changes, still consumed
  EXPECT_TRUE(h.key('2'));
  finish();
  EXPECT_TRUE(shows("Production health"));
  EXPECT_TRUE(h.key('4'));
  finish();
  EXPECT_TRUE(shows("No clusters resolved in this window."));
  EXPECT_FALSE(h.key('5'));
  EXPECT_FALSE(h.key('a'));
  finish();
  EXPECT_TRUE(shows("No clusters resolved in this window."));
  // Modifiers are not looked at.
  EXPECT_TRUE(h.key('1', ui::EventModifiers::control));
  finish();
  EXPECT_TRUE(shows("All issues"));
}

TEST_F(IntelligenceHostTest, PillsSwitch) {
  ASSERT_TRUE(h.press("Board"));
  finish();
  EXPECT_TRUE(shows("No clusters resolved in this window."));
  ASSERT_TRUE(h.press("Issues"));
  finish();
  EXPECT_TRUE(shows("All issues"));
}

TEST_F(IntelligenceHostTest, SelectionSurvivesASwitchSearchTextDoesNot) {
  ASSERT_TRUE(h.press("Latency spike on llama-3 fallback path"));
  h.settle();
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_007");
  h.key('3');
  finish();
  EXPECT_EQ(state->selectedClusterID(), "cluster_pg_007");
  EXPECT_TRUE(h.findTextContaining("ZOL-007").exists());
  h.key('1');
  finish();

  auto field = h.find(ui::test::role::textField);
  ASSERT_TRUE(field.exists());
  h.click(field.frame().center());
  h.type("2");  // a focused field keeps its digits
  h.settle();
  EXPECT_EQ(h.find(ui::test::role::textField).accessibilityValue(), "2");
  EXPECT_TRUE(shows("All issues"));
  h.key(ui::KeyEquivalent::escape);
  // Leave by the pill; coming back, the search is empty again.
  ASSERT_TRUE(h.press("Observability"));
  finish();
  ASSERT_TRUE(h.press("Issues"));
  finish();
  EXPECT_EQ(h.find(ui::test::role::textField).accessibilityValue().value_or(""), "");
}

TEST_F(IntelligenceHostTest, SelectingSendsNothing) {
  // The failing client would record a failure in a phase; nothing is asked of it.
  ASSERT_TRUE(h.press("Latency spike on llama-3 fallback path"));
  h.advance(100ms);
  EXPECT_FALSE(state->lastErrorMessage().has_value());
  EXPECT_TRUE(state->summaryPhase().isLoaded());
  EXPECT_TRUE(state->membersPhase().isLoaded());
}

// Counts every request; answers none.
class RecordingClient final : public IntelligenceAPIClient {
 public:
  int calls = 0;
  Operation<std::vector<IntelligenceCluster>> listClusters(std::string, std::string, IntelligenceFilter) override {
    ++calls;
    return fail<std::vector<IntelligenceCluster>>();
  }
  Operation<IntelligenceClusterDetail> getClusterDetail(std::string, std::string, std::string) override {
    ++calls;
    return fail<IntelligenceClusterDetail>();
  }
  Operation<std::vector<IntelligenceClusterMembership>> listClusterMembership(std::string, std::string, std::string,
                                                                              IntelligenceFilter) override {
    ++calls;
    return fail<std::vector<IntelligenceClusterMembership>>();
  }
  Operation<std::vector<IntelligenceSegmentBucket>> segmentedSummary(std::string, std::string,
                                                                     IntelligenceSegmentDimension,
                                                                     IntelligenceFilter) override {
    ++calls;
    return fail<std::vector<IntelligenceSegmentBucket>>();
  }

 private:
  template <class T>
  static Operation<T> fail() {
    co_return std::unexpected(IntelligenceFailure(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidBaseURL)));
  }
};

TEST(IntelligencePlaygroundHost, ASelectionInTheFilledStateSendsNothing) {
  platform::concurrency::ManualExecutor manual;
  platform::concurrency::setMainExecutor(&manual);
  auto client = std::make_shared<RecordingClient>();
  {
    IntelligenceWorkspaceState state(client, "");
    auto bundle = IntelligencePlaygroundData::makeBundle(kNow);
    state.replaceState(bundle.clusters, bundle.summaries, bundle.members, {}, IntelligenceSegmentDimension::model);
    for (const auto& c : bundle.clusters) state.select(c.id);
    manual.runUntilIdle();
    EXPECT_EQ(state.selectedClusterID(), "cluster_pg_010");
    EXPECT_FALSE(state.lastErrorMessage().has_value());
  }
  manual.runUntilIdle();
  platform::concurrency::setMainExecutor(nullptr);
  EXPECT_EQ(client->calls, 0);
}

}  // namespace
}  // namespace skorvel::intelligenceplayground::test
