#pragma once
// A sample-filled playground state at a fixed moment, and a state of chosen clusters, for the
// design tests; views are laid out in a harness with the state in their environment.
#include <memory>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundData.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundHost.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel::intelligenceplayground::test {

namespace ui = platform::ui;

inline constexpr platform::foundation::Date kNow = 1'780'000'000;  // a fixed moment in 2026

inline std::shared_ptr<IntelligenceWorkspaceState> stateWith(std::vector<IntelligenceCluster> clusters,
                                                             std::vector<IntelligenceIssueSummary> summaries = {},
                                                             std::map<std::string, std::vector<IntelligenceClusterMembership>> members = {}) {
  auto state = std::make_shared<IntelligenceWorkspaceState>(
      std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidBaseURL)),
      "");
  state->replaceState(std::move(clusters), summaries, std::move(members), {}, IntelligenceSegmentDimension::model);
  return state;
}

inline IntelligenceCluster clusterNamed(std::string id, IntelligencePriorityBand band, double score,
                                        IntelligenceClusterStatus status = IntelligenceClusterStatus::active) {
  IntelligenceCluster c;
  c.id = std::move(id);
  c.title = "Issue " + c.id;
  c.priorityBand = band;
  c.priorityScore = score;
  c.status = status;
  c.firstSeenAt = kNow - 86400;
  c.lastSeenAt = kNow - 600;
  return c;
}

// The main executor of a test: the state's selection task runs on it.
struct MainExecutorForTest {
  platform::concurrency::ManualExecutor manual;
  MainExecutorForTest() { platform::concurrency::setMainExecutor(&manual); }
  ~MainExecutorForTest() {
    manual.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
  }
  MainExecutorForTest(const MainExecutorForTest&) = delete;
  MainExecutorForTest& operator=(const MainExecutorForTest&) = delete;
};

// The view with the state in its environment, laid out at `size`.
inline ui::View inEnvironment(ui::View view, std::shared_ptr<IntelligenceWorkspaceState> state) {
  return view.transformEnvironment([state](ui::EnvironmentValues& e) {
    e.setObject(*state);
    e.colorScheme = ui::ColorScheme::dark;
  });
}

}  // namespace skorvel::intelligenceplayground::test
