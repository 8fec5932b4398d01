/*
 * Tests the parts around AppState that need no full state. The reload coordinator and the relative
 * clock run on a virtual main executor, so passes and ticks happen when a test advances time. The
 * coordinator cases hand it a coroutine for each pass and check how requests fold together and
 * what cancelling frees. Page names and trace retention are plain calls, the latter on a temporary
 * folder with file times set by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Concurrency/Task.h"
#include "Skorvel/AppState/AppPage.h"
#include "Skorvel/Components/RelativeClock.h"
#include "Skorvel/AppState/TraceReloadCoordinator.h"
#include "Skorvel/AppState/TraceRetention.h"

namespace skorvel {
namespace {

namespace fs = std::filesystem;
namespace pc = platform::concurrency;
using namespace std::chrono_literals;

// Makes `manual` the main executor for one test, so that coroutines resume under the test's
// control. TearDown drains the queue while `manual` and the test's members still exist.
class MainExecutorTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::setMainExecutor(&manual); }
  void TearDown() override { manual.runUntilIdle(); }
  pc::ManualExecutor manual;
};

using CoordinatorTest = MainExecutorTest;

TEST_F(CoordinatorTest, RequestsDuringAPassFoldIntoOneFurtherPassThatResets) {
  std::vector<bool> passes;
  int running = 0;
  int maxRunning = 0;
  auto coordinator = TraceReloadCoordinator::make([&](bool reset) -> pc::Task<void> {
    // The inner lambda captures nothing and takes what it needs as parameters. A coroutine frame
    // keeps its parameters, but captures live in the lambda object, which is gone before the first
    // sleep ends.
    return [](std::vector<bool>& passes, int& running, int& maxRunning, bool reset) -> pc::Task<void> {
      passes.push_back(reset);
      // Records how many passes overlap, so the final check of 1 shows that they run one after
      // another.
      maxRunning = std::max(maxRunning, ++running);
      co_await pc::sleepFor(1s);
      --running;
    }(passes, running, maxRunning, reset);
  });
  coordinator->request(false);
  manual.runUntilIdle();
  EXPECT_EQ(passes, (std::vector<bool>{false}));
  // Three requests during one pass fold into a single further pass. One of them asks for a reset,
  // so that pass resets even though the last request did not ask.
  coordinator->request(false);
  coordinator->request(true);
  coordinator->request(false);
  manual.advanceBy(1s);
  EXPECT_EQ(passes, (std::vector<bool>{false, true}));
  manual.advanceBy(1s);
  EXPECT_FALSE(coordinator->isRunning());
  // The reset flag does not stick.
  coordinator->request(false);
  manual.advanceBy(1s);
  EXPECT_EQ(passes, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(maxRunning, 1);
}

TEST_F(CoordinatorTest, ThousandRequestsDuringOnePassGiveOneMore) {
  int passes = 0;
  auto coordinator = TraceReloadCoordinator::make([&](bool) -> pc::Task<void> {
    return [](int& passes) -> pc::Task<void> {
      ++passes;
      co_await pc::sleepFor(5s);
    }(passes);
  });
  coordinator->request(true);
  manual.runUntilIdle();
  for (int i = 0; i < 1000; ++i) coordinator->request(false);
  // Twenty seconds would hold four passes of 5 seconds, so a count of 2 means that no more were
  // queued.
  manual.advanceBy(20s);
  EXPECT_EQ(passes, 2);
  EXPECT_FALSE(coordinator->isRunning());
}

// Counts its destruction: the load's frame is gone once it has run.
struct FrameGuard {
  int& freed;
  ~FrameGuard() { ++freed; }
};

TEST_F(CoordinatorTest, CancellingEndsALoadWaitingOnItsWorkerAtOnce) {
  int framesFreed = 0;
  std::optional<pc::Resolver<void>> worker;
  auto coordinator = TraceReloadCoordinator::make([&](bool) -> pc::Task<void> {
    return [](int& framesFreed, std::optional<pc::Resolver<void>>& worker) -> pc::Task<void> {
      FrameGuard guard{framesFreed};
      // Hands the resolver out to the test and suspends. The load cannot go on until the resolver
      // is called, like one waiting for a worker thread.
      co_await pc::awaitCompletion<void>([&worker](pc::Resolver<void> resolve) { worker.emplace(std::move(resolve)); });
    }(framesFreed, worker);
  });
  coordinator->request(true);
  manual.runUntilIdle();
  ASSERT_TRUE(worker.has_value());
  ASSERT_TRUE(coordinator->isRunning());

  // Quitting: the owner cancels and lets go, and the main loop never runs again.
  std::weak_ptr<TraceReloadCoordinator> weak = coordinator;
  // The executor is not run between this call and the checks, so cancel() itself has to destroy
  // the suspended frame. A frame left for a later turn would leak at exit.
  coordinator->cancel();
  EXPECT_EQ(framesFreed, 1);
  EXPECT_FALSE(coordinator->isRunning());
  // The weak pointer shows that no frame or queued job still owns the coordinator.
  coordinator.reset();
  EXPECT_TRUE(weak.expired());
  // The worker's late answer resumes nothing.
  (*worker)();
  EXPECT_EQ(manual.readyJobCount(), 0u);
  worker.reset();
  manual.runUntilIdle();
  EXPECT_EQ(framesFreed, 1);
}

TEST_F(CoordinatorTest, CancellingWhenIdleRunsNoFurtherPass) {
  int passes = 0;
  auto coordinator = TraceReloadCoordinator::make([&](bool) -> pc::Task<void> {
    return [](int& passes) -> pc::Task<void> {
      ++passes;
      co_return;
    }(passes);
  });
  coordinator->request(true);
  manual.runUntilIdle();
  coordinator->cancel();
  EXPECT_FALSE(coordinator->isRunning());
  // Cancelling is final: later requests are ignored, even though nothing was running when it was
  // called.
  coordinator->request(false);
  manual.runUntilIdle();
  EXPECT_EQ(passes, 1);
}

using RelativeClockTest = MainExecutorTest;

TEST_F(RelativeClockTest, TicksEveryTenSecondsOnce) {
  RelativeClock clock;
  clock.start();
  // A second start must not add a second timer, or the count after ten seconds would be 2.
  clock.start();
  manual.advanceBy(9999ms);
  EXPECT_EQ(clock.tick(), 0u);
  manual.advanceBy(1ms);
  EXPECT_EQ(clock.tick(), 1u);
  manual.advanceBy(20s);
  EXPECT_EQ(clock.tick(), 3u);
  // The tick is unsigned and wraps from the largest value to 0.
  clock.setTick(std::numeric_limits<std::uint64_t>::max());
  manual.advanceBy(10s);
  EXPECT_EQ(clock.tick(), 0u);
}

TEST(AppPageTest, RawValuesMatchExactly) {
  EXPECT_EQ(appPageFromRawValue("apiKeys"), AppPage::apiKeys);
  EXPECT_EQ(appPageFromRawValue("APIKeys"), std::nullopt);
  EXPECT_EQ(appPageFromRawValue("Dashboard"), std::nullopt);
  for (AppPage page : allAppPages) EXPECT_EQ(appPageFromRawValue(rawValue(page)), page);
  EXPECT_EQ(rawValue(allAppPages.front()), "dashboard");
}

class TraceRetentionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a random number keep test runs going on at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() / fmt::format("retention-{}-{}", ::getpid(), std::random_device{}());
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    // Gives the owner full rights again before removal, so a test that took them away would not
    // leave its folder behind. Errors are ignored, since cleaning up should not fail a test.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }
  void file(const std::string& name, std::chrono::system_clock::time_point modified) {
    std::ofstream(folder / name) << "[],";
    // Must follow the write, which would itself set the modification time to the present.
    fs::last_write_time(folder / name, std::chrono::file_clock::from_sys(modified));
  }
  std::size_t prune(std::int64_t days) {
    return TraceRetention::prune(folder, days, now, [&](std::string line) { lines.push_back(std::move(line)); });
  }
  fs::path folder;
  // Fixed once per test, so that the cutoff a test computes is exactly the one prune() uses.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  std::vector<std::string> lines;
};

TEST_F(TraceRetentionTest, OnlyOldTraceFilesGo) {
  const auto old = now - std::chrono::hours(24 * 31);
  file("700000000000", old);
  file("+42", old);
  file("800000000000", now - std::chrono::hours(24 * 29));
  // All are old enough to go but are not trace file names. The last is 2^64, one more than 64 bits
  // can hold.
  for (const char* name : {"notes.txt", "123.json", "-5", ".123", "18446744073709551616"}) file(name, old);
  // The name fits the rule but belongs to a folder, and prune() removes files.
  fs::create_directories(folder / "123");
  EXPECT_EQ(prune(30), 2u);
  EXPECT_FALSE(fs::exists(folder / "700000000000"));
  EXPECT_FALSE(fs::exists(folder / "+42"));
  for (const char* name : {"800000000000", "notes.txt", "123.json", "-5", ".123", "123", "18446744073709551616"}) {
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  }
  ASSERT_EQ(lines.size(), 2u);
  const auto cutoff = TraceRetention::cutoff(30, now);
  ASSERT_TRUE(cutoff);
  EXPECT_EQ(lines[0].rfind("[INFO] trace.pruned file=", 0), 0u);
  EXPECT_NE(lines[0].find(" cutoff=" + TraceRetention::dateText(*cutoff)), std::string::npos);
}

TEST_F(TraceRetentionTest, RetentionOffOrExactCutoffKeepsFiles) {
  const auto cutoff = *TraceRetention::cutoff(30, now);
  // Modified exactly at the cutoff. A file goes only when it is strictly earlier, so this one
  // stays while the one from 400 days ago is removed.
  file("1", cutoff);
  file("2", now - std::chrono::hours(24 * 400));
  // Zero or negative days turn retention off; they do not mean that every file is too old.
  EXPECT_EQ(prune(0), 0u);
  EXPECT_EQ(prune(-3), 0u);
  EXPECT_TRUE(fs::exists(folder / "2"));
  EXPECT_EQ(prune(30), 1u);
  EXPECT_TRUE(fs::exists(folder / "1"));  // not strictly earlier
}

TEST_F(TraceRetentionTest, MissingFolderEndsQuietly) {
  EXPECT_EQ(TraceRetention::prune(folder / "absent", 30, now, [&](std::string l) { lines.push_back(l); }), 0u);
  EXPECT_TRUE(lines.empty());
}

TEST(TraceRetentionNames, FollowTheTraceFileRule) {
  EXPECT_TRUE(TraceRetention::isTraceFileName("0"));
  EXPECT_TRUE(TraceRetention::isTraceFileName("+42"));
  EXPECT_TRUE(TraceRetention::isTraceFileName("18446744073709551615"));
  // A name is digits with at most one plus sign in front, and its value must fit in 64 unsigned
  // bits. Spaces, a minus sign or a bare plus rule it out.
  for (const char* bad : {"", "+", "++1", "-5", "1a", "18446744073709551616", " 1"}) {
    EXPECT_FALSE(TraceRetention::isTraceFileName(bad)) << bad;
  }
  EXPECT_EQ(TraceRetention::dateText(std::chrono::system_clock::from_time_t(0)), "1970-01-01 00:00:00 +0000");
}

}  // namespace
}  // namespace skorvel
