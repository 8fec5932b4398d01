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
      {"every segment dimension", {"--page", "intelligence", "--click", "Segments"},
       "^(Project|App|Environment|Version|Platform|Provider|Model|Tool path)$", 8},
      {"every session", {"--page", "sessions"}, ", p95 ", 4},
      {"every trace", {"--page", "traceTree", "--surface", "tree"}, "^Select trace ", 4},
  };
  const auto failed = skorvel::test::walkEveryItem(lists, home.path());
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
}

// Each session's detail over Mission Control, opened from its trace (the register's rows past its
// fold are not laid out to be clicked): one start per session and size.
TEST(EveryListItem, SessionDetails) {
  TemporaryFolder home;
  std::vector<std::vector<std::string>> commands;
  for (const char* size : {"1100x760", "1280x800", "1440x900", "1600x1000"})
    for (const char* trace : {"1000000000000", "1000000000001", "1000000000002", "1000000000003"})
      commands.push_back({"--page", "dashboard", "--session", trace, "--size", size});
  const auto failed = skorvel::test::failedSnapshotToolRuns(skorvel::test::runSnapshotTool(commands, home.path(), true));
  EXPECT_TRUE(failed.empty()) << testing::PrintToString(failed);
}

}  // namespace
