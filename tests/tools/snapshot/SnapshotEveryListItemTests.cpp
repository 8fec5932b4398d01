// The layout check over every item of the demo data's lists, each selected in turn, at every
// window size users have: a detail laid out whole for the first item may not be for the others.
#include <gtest/gtest.h>

#include "tests/Platform/Services/TemporaryFolder.h"
#include "tests/tools/snapshot/SnapshotToolRuns.h"

namespace {

using skorvel::test::ListToWalk;

TEST(EveryListItem, ClustersSessionsAndTraces) {
  TemporaryFolder home;
  const std::vector<ListToWalk> lists{
      {"every cluster", {"--page", "intelligence"}, " priority\\. ", 2},
      {"every session", {"--page", "sessions"}, ", p95 ", 4},
      {"every trace", {"--page", "traceTree", "--surface", "tree"}, "^Select trace ", 4},
  };
  const auto failed = skorvel::test::walkEveryItem(lists, home.path());
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
}

}  // namespace
