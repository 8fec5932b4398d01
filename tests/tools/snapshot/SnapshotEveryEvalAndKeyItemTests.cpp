// The layout check over every eval run, eval set, replay run, project, app and environment of the
// demo data, each selected in turn, at every window size users have.
#include <gtest/gtest.h>

#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/tools/snapshot/SnapshotToolRuns.h"

namespace {

using skorvel::test::ListToWalk;

TEST(EveryListItem, EvalRunsFlywheelRowsAndKeys) {
  TemporaryFolder home;
  const std::vector<ListToWalk> lists{
      {"every eval run", {"--page", "evals"}, "^Replay, ", 4},
      {"every eval set", {"--page", "flywheel"}, ", \\d+\\w* ago$", 1},
      {"every replay run", {"--page", "flywheel", "--click", "Replay Runs"}, ", \\d+\\w* ago$", 1},
      {"every release quality run", {"--page", "flywheel", "--click", "Release Quality"}, ", \\d+\\w* ago$", 1},
      // The environments are those of the app selected first, so they are walked apart.
      {"every project and app", {"--page", "apiKeys"}, "^(Dava iOS Assistant|iOS App|Android App)$", 3},
      {"every environment", {"--page", "apiKeys"}, "^(Development|Staging|Production)$", 3},
  };
  const auto failed = skorvel::test::walkEveryItem(lists, home.path());
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
}

}  // namespace
