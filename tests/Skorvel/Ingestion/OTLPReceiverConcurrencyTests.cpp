#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/DelayedDispatcher.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Ingestion/Receiver/FolderSyncGroup.h"
#include "Skorvel/Ingestion/Receiver/TraceFileGroupWriter.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFileWriter.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;

bool isDecimalName(const std::string& name) {
  return !name.empty() && name.front() != '0' &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class OTLPReceiverConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OTLPReceiverConfiguration config;
    config.port = 0;
    config.tracesDirectoryURL = folder();
    OTLPReceiverEnvironment env;
    env.mainExecutor = &main;
    env.writeLogLine = [](std::string) {};
    receiver = OTLPReceiver::make(config, env);
    receiver->onTracesReceived = [this] { ++arrivals; };
    receiver->onLifecycleStateChange = [this](const OTLPReceiver::LifecycleState&) { ready = true; };
    ASSERT_TRUE(receiver->start().has_value());
    ASSERT_TRUE(main.runUntil([&] { return ready; }));
    port = receiver->boundPort();
  }
  void TearDown() override {
    receiver->stop();
    main.runUntilIdle();
  }
  std::filesystem::path folder() const { return dir.path() / "traces"; }

  TempDir dir;
  platform::concurrency::ManualExecutor main;
  std::shared_ptr<OTLPReceiver> receiver;
  bool ready = false;
  int arrivals = 0;
  std::uint16_t port = 0;
};

// Many senders at once: every one is answered 200, each request's spans are stored exactly once in
// complete files (requests that arrive together share one), and no file takes a name already there.
TEST_F(OTLPReceiverConcurrencyTest, ConcurrentRequestsAreEachStoredExactlyOnce) {
  constexpr int kSenders = 24;
  // A file another program wrote at about this time: the receiver must step past it.
  const std::uint64_t taken = tk::TraceFileWriter::currentMillis() + 1;
  std::filesystem::create_directories(folder());
  { FILE* f = std::fopen((folder() / std::to_string(taken)).c_str(), "w"); std::fputs("[],", f); std::fclose(f); }

  std::vector<std::string> replies(kSenders);
  std::vector<std::thread> senders;
  for (int i = 0; i < kSenders; ++i) {
    senders.emplace_back([&, i] {
      // Sender i sends i + 1 spans of its own trace, so every request's spans can be told apart.
      std::string body = gzip(exportRequest(i + 1, 0x1000 + static_cast<std::uint64_t>(i)));
      replies[static_cast<std::size_t>(i)] =
          roundTrip(port, {post(body, "Content-Type: application/x-protobuf\r\nContent-Encoding: gzip\r\n")});
    });
  }
  for (auto& t : senders) t.join();

  for (int i = 0; i < kSenders; ++i) {
    EXPECT_EQ(protobufAnswer(replies[static_cast<std::size_t>(i)]), "ok") << i;
  }
  auto names = dir.fileNames("traces");
  names.erase(std::remove(names.begin(), names.end(), std::to_string(taken)), names.end());
  ASSERT_GE(names.size(), 1u);
  ASSERT_LE(names.size(), static_cast<std::size_t>(kSenders));
  std::map<std::uint64_t, std::size_t> spansByTrace;
  for (const auto& name : names) {
    EXPECT_TRUE(isDecimalName(name)) << name;
    auto spans = tk::TraceDecoder{}.decodeSpans(readFile(folder() / name));
    ASSERT_TRUE(spans.has_value()) << name;
    ASSERT_FALSE(spans->empty());
    for (const auto& span : *spans) ++spansByTrace[span.traceId.idLo];
  }
  ASSERT_EQ(spansByTrace.size(), static_cast<std::size_t>(kSenders));
  for (const auto& [traceLo, count] : spansByTrace) EXPECT_EQ(count, traceLo - 0x1000 + 1) << traceLo;
  EXPECT_EQ(readFile(folder() / std::to_string(taken)), "[],");
  ASSERT_TRUE(main.runUntil([&] { return arrivals == kSenders; }));
}

// Stored back to back, the names rise from the clock onward and run no further ahead than needed.
TEST_F(OTLPReceiverConcurrencyTest, BackToBackBatchesTakeRisingNamesFromTheClock) {
  const std::uint64_t before = tk::TraceFileWriter::currentMillis();
  std::vector<std::uint64_t> numbers;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(receiver->ingestPersistedSpans({PersistedSpanData{}}).has_value());
  }
  for (const auto& name : dir.fileNames("traces")) numbers.push_back(std::stoull(name));
  const std::uint64_t after = tk::TraceFileWriter::currentMillis();
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_GE(numbers[0], before);
  EXPECT_LE(numbers[0], after);
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
  // Never further ahead than the files written.
  EXPECT_LE(numbers[2], std::max(after, numbers[0] + 2));
}

// Each read arms an idle check and each request a deadline (30 and 60 s here). Once overtaken they
// are withdrawn: left to lapse, a busy receiver would keep one of each for every request of the
// last minute, each holding its connection's memory.
TEST_F(OTLPReceiverConcurrencyTest, FinishedConnectionsLeaveNoChecksBehind) {
  const auto& timers = platform::concurrency::DelayedDispatcher::shared();
  const std::size_t before = timers.pendingCount();
  const std::string request = post(exportRequest(1), "Content-Type: application/x-protobuf\r\n");
  constexpr int kRequests = 150;
  for (int i = 0; i < kRequests; ++i) ASSERT_EQ(statusLine(roundTrip(port, {request})), "HTTP/1.1 200 OK") << i;
  // The receiver closes each connection once it reads the client's end.
  std::size_t pending = timers.pendingCount();
  for (int i = 0; i < 500 && pending > before + 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pending = timers.pendingCount();
  }
  EXPECT_LE(pending, before + 4);
  ASSERT_TRUE(main.runUntil([&] { return arrivals == kRequests; }));
}

TEST(FolderSyncGroup, ConcurrentCallersShareFlushes) {
  TempDir dir;
  FolderSyncGroup group(dir.path());
  constexpr int kCallers = 16;
  constexpr int kRounds = 5;
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.emplace_back([&] {
      for (int r = 0; r < kRounds; ++r) {
        if (!group.sync()) ++failures;
      }
    });
  }
  for (auto& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GE(group.flushCount(), static_cast<std::size_t>(kRounds));
  EXPECT_LE(group.flushCount(), static_cast<std::size_t>(kCallers * kRounds));
  // A lone caller always gets a flush of its own.
  const std::size_t flushes = group.flushCount();
  ASSERT_TRUE(group.sync().has_value());
  EXPECT_EQ(group.flushCount(), flushes + 1);
}

TEST(FolderSyncGroup, MissingFolderIsAnError) {
  TempDir dir;
  FolderSyncGroup group(dir.path() / "absent");
  auto synced = group.sync();
  ASSERT_FALSE(synced.has_value());
  EXPECT_EQ(synced.error(), std::errc::no_such_file_or_directory);
}

// Writers that arrive together may share a file; each run is stored once, whole.
TEST(TraceFileGroupWriter, ConcurrentRunsAreEachStoredOnceWhole) {
  TempDir dir;
  TraceFileGroupWriter writer(dir.path(), 1 << 20);
  constexpr int kWriters = 16;
  constexpr int kRuns = 8;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int r = 0; r < kRuns; ++r) {
        if (!writer.write("[" + std::to_string(w * kRuns + r) + "],")) ++failures;
      }
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  std::multiset<std::string> runs;
  for (const auto& name : dir.fileNames()) {
    const std::string content = readFile(dir.path() / name);
    for (std::size_t at = 0; at < content.size();) {
      const std::size_t end = content.find("],", at);
      ASSERT_NE(end, std::string::npos) << name << ": " << content;
      runs.insert(content.substr(at, end + 2 - at));
      at = end + 2;
    }
  }
  ASSERT_EQ(runs.size(), static_cast<std::size_t>(kWriters * kRuns));
  for (int i = 0; i < kWriters * kRuns; ++i) EXPECT_EQ(runs.count("[" + std::to_string(i) + "],"), 1u) << i;
  EXPECT_EQ(writer.filesWritten(), dir.fileNames().size());
  // A lone writer gets a file of its own.
  ASSERT_TRUE(writer.write("[],").has_value());
  EXPECT_EQ(writer.filesWritten(), dir.fileNames().size());
}

// A group never grows past the file bound: runs that would not fit start the next file.
TEST(TraceFileGroupWriter, GroupsStayWithinTheFileBound) {
  TempDir dir;
  const std::string run = "[" + std::string(100, ' ') + "],";
  TraceFileGroupWriter writer(dir.path(), 2 * run.size() + 1);
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (int w = 0; w < 12; ++w) {
    writers.emplace_back([&] {
      if (!writer.write(run)) ++failures;
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  std::size_t stored = 0;
  for (const auto& name : dir.fileNames()) {
    const std::size_t size = readFile(dir.path() / name).size();
    EXPECT_LE(size, 2 * run.size()) << name;
    stored += size / run.size();
  }
  EXPECT_EQ(stored, 12u);
}

// A folder that cannot be written fails every run of the group, and leaves nothing behind.
TEST(TraceFileGroupWriter, UnwritableFolderFailsTheRun) {
  TempDir dir;
  const std::filesystem::path blocked = dir.path() / "file-not-folder";
  { FILE* f = std::fopen(blocked.c_str(), "w"); std::fclose(f); }
  TraceFileGroupWriter writer(blocked / "traces", 1 << 20);
  auto written = writer.write("[],");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(writer.filesWritten(), 0u);
  EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"file-not-folder"});
}

}  // namespace
}  // namespace skorvel
