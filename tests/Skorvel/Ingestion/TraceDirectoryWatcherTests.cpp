/*
 * Checks that a folder watcher turns bursts of file events into single change notifications, and
 * that it reports the loss of its folder. Events come from the real file system and are waited for
 * in real time, while the 250 ms quiet time runs on a manual clock that moves only when a test
 * advances it. The tests therefore wait for an event first and advance the clock afterwards; in
 * the other order the event would arm its notification after the time had already passed.
 */
#include "Skorvel/Ingestion/Watcher/TraceDirectoryWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"

namespace skorvel {
namespace {

using namespace std::chrono_literals;
using skorvel::testing::TempDir;

// The assertion needs a void function, and on failure it leaves only this helper, not the calling
// test.
void writeFile(const std::filesystem::path& path, const char* text, const char* mode = "w") {
  FILE* f = std::fopen(path.c_str(), mode);
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

// The watcher is declared after the executor and the temporary folder, so it is destroyed before
// them.
class TraceDirectoryWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path() / "traces";
    std::filesystem::create_directories(folder);
    // Both executor slots get the same manual executor, so the callbacks run on the test's thread
    // while it is being driven, and plain counters are enough.
    watcher = TraceDirectoryWatcher::make(folder, 250, [this] { ++changes; }, {&manual, &manual});
    watcher->onFolderLost = [this] { ++lost; };
  }
  void TearDown() override {
    watcher->stop();
    // Runs what is still queued while the counters that the callbacks use are alive.
    manual.runUntilIdle();
  }
  // Waits (in real time, bounded) until the watcher has taken `count` events in all.
  bool awaitEvents(std::uint64_t count) {
    return manual.runUntil([&] { return watcher->receivedEventCount() >= count; });
  }

  TempDir dir;
  std::filesystem::path folder;
  platform::concurrency::ManualExecutor manual;
  std::shared_ptr<TraceDirectoryWatcher> watcher;
  int changes = 0;
  int lost = 0;
};

TEST_F(TraceDirectoryWatcherTest, BurstOfTenFilesGivesOneNotificationAfterTheQuietTime) {
  ASSERT_TRUE(watcher->start().has_value());
  for (int i = 0; i < 10; ++i) {
    writeFile(folder / std::to_string(1000 + i), "[],");
    // Taking in each event before moving the clock fixes the moment from which its quiet time
    // counts.
    ASSERT_TRUE(awaitEvents(static_cast<std::uint64_t>(i + 1)));
    manual.advanceBy(50ms);
  }
  EXPECT_EQ(changes, 0);
  // The loop spans 500 ms, twice the quiet time, without a notification, so each event must
  // restart the wait. Its last step already passed 50 ms, and 50 + 199 = 249.
  manual.advanceBy(199ms);  // 249 ms after the last file
  EXPECT_EQ(changes, 0);
  manual.advanceBy(1ms);
  EXPECT_EQ(changes, 1);
  manual.advanceBy(1s);
  EXPECT_EQ(changes, 1);
}

TEST_F(TraceDirectoryWatcherTest, FilesFurtherApartThanTheDebounceGiveTwoNotifications) {
  ASSERT_TRUE(watcher->start().has_value());
  writeFile(folder / "1", "[],");
  ASSERT_TRUE(awaitEvents(1));
  manual.advanceBy(300ms);
  writeFile(folder / "2", "[],");
  ASSERT_TRUE(awaitEvents(2));
  manual.advanceBy(300ms);
  EXPECT_EQ(changes, 2);
}

TEST_F(TraceDirectoryWatcherTest, AppendingGivesNothingRenamingOverGivesOne) {
  writeFile(folder / "1", "[],");
  ASSERT_TRUE(watcher->start().has_value());
  writeFile(folder / "1", "[],", "a");
  // A marker proves the append came and went without an event of its own.
  writeFile(folder / "marker", "");
  ASSERT_TRUE(awaitEvents(1));
  manual.advanceBy(300ms);
  // Only the new marker file counted; the append to an existing file added nothing.
  EXPECT_EQ(watcher->receivedEventCount(), 1u);
  EXPECT_EQ(changes, 1);

  writeFile(folder / ".tmp", "[],[],");
  std::filesystem::rename(folder / ".tmp", folder / "1");
  // Created .tmp, then the rename's two halves (from .tmp, to 1): waiting for only the first half
  // let the second arrive after the quiet time had been advanced past.
  ASSERT_TRUE(awaitEvents(4));
  manual.advanceBy(300ms);
  EXPECT_EQ(changes, 2);
}

TEST_F(TraceDirectoryWatcherTest, StartTwiceAndStopWhenIdleChangeNothing) {
  // Stopping a watcher that was never started is allowed and does not prevent a later start.
  watcher->stop();
  EXPECT_FALSE(watcher->isWatching());
  ASSERT_TRUE(watcher->start().has_value());
  ASSERT_TRUE(watcher->start().has_value());
  EXPECT_TRUE(watcher->isWatching());
  writeFile(folder / "1", "");
  ASSERT_TRUE(awaitEvents(1));
  manual.advanceBy(300ms);
  EXPECT_EQ(changes, 1);
}

TEST_F(TraceDirectoryWatcherTest, MissingFolderFailsAndStaysIdle) {
  // Making a watcher for an absent folder succeeds; the failure appears at start.
  auto missing = TraceDirectoryWatcher::make(dir.path() / "absent", 250, [] {}, {&manual, &manual});
  auto result = missing->start();
  ASSERT_FALSE(result.has_value());
  // The message names just the last part of the path, and speaks of permission even though the
  // folder does not exist.
  EXPECT_EQ(result.error().description(),
            "The file \u201c" "absent" "\u201d couldn\u2019t be opened because you don\u2019t have permission to view it.");
  EXPECT_FALSE(missing->isWatching());
}

TEST_F(TraceDirectoryWatcherTest, NoNotificationAfterStop) {
  ASSERT_TRUE(watcher->start().has_value());
  writeFile(folder / "1", "");
  ASSERT_TRUE(awaitEvents(1));
  watcher->stop();  // withdraws the armed notification
  writeFile(folder / "2", "");
  // Goes far beyond the 250 ms, so a notification left armed, or one caused by the second file,
  // would have shown up.
  manual.advanceBy(1s);
  manual.runUntilIdle();
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(watcher->isWatching());
}

TEST_F(TraceDirectoryWatcherTest, DeletedFolderIsReportedAndWatchingStops) {
  ASSERT_TRUE(watcher->start().has_value());
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(manual.runUntil([&] { return lost == 1; }));
  EXPECT_FALSE(watcher->isWatching());
  manual.advanceBy(300ms);
  // Losing the folder does not withdraw the pending notification as stop does: the change is still
  // delivered once.
  EXPECT_EQ(changes, 1);
  std::filesystem::create_directories(folder);
  // A new folder at the same path is not picked up without another start.
  writeFile(folder / "1", "");
  manual.advanceBy(1s);
  manual.runUntilIdle();
  EXPECT_EQ(changes, 1);
}

TEST_F(TraceDirectoryWatcherTest, MovedFolderIsReportedAndWatchingStops) {
  ASSERT_TRUE(watcher->start().has_value());
  std::filesystem::rename(folder, dir.path() / "moved");
  ASSERT_TRUE(manual.runUntil([&] { return lost == 1; }));
  EXPECT_FALSE(watcher->isWatching());
  // Started anew, it watches what the path names now.
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(watcher->start().has_value());
  writeFile(folder / "1", "");
  ASSERT_TRUE(manual.runUntil([&] { return watcher->receivedEventCount() >= 2; }));
  manual.advanceBy(300ms);
  // The move itself may also have led to a notification, so the exact number is left open.
  EXPECT_GE(changes, 1);
}

}  // namespace
}  // namespace skorvel
