/*
 * Forks a child that runs the receiver, loads it from client threads in the parent, kills it with
 * SIGKILL and then reads its folder back. The child reports its port through a pipe, and the
 * clients record a trace id only after a reply of "ok". Once the child is reaped and the clients
 * are joined, each recorded trace must load with its full span count. Traces that were sent but
 * not acknowledged are not checked, because the kill may fall on either side of storing them.
 */
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "ZolvaTraceKit/TraceLoader.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 16;
constexpr int kSpansPerRequest = 20;
// Request n uses trace id kFirstTrace + n, so request 5 is 0x10005 and a loaded trace can be
// matched to the reply that acknowledged it.
constexpr std::uint64_t kFirstTrace = 0x10000;
constexpr int kMostRequests = 4000;
constexpr int kAnsweredBeforeKill = 300;
constexpr auto kMostLoadTime = std::chrono::seconds(20);

// The threads of this process; a fork copies only the calling one.
std::size_t threadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The child: a receiver over `folder` that tells its port through `portFd` and serves until it is
// killed. It never returns into the test.
[[noreturn]] void serveUntilKilled(const std::filesystem::path& folder, int portFd) {
  platform::concurrency::ManualExecutor main;
  OTLPReceiverConfiguration config;
  config.port = 0;
  config.tracesDirectoryURL = folder;
  config.maxOpenConnections = 256;
  OTLPReceiverEnvironment env;
  env.mainExecutor = &main;
  env.writeLogLine = [](std::string) {};
  auto receiver = OTLPReceiver::make(config, env);
  bool ready = false;
  receiver->onLifecycleStateChange = [&](const OTLPReceiver::LifecycleState&) { ready = true; };
  // _exit leaves without running destructors or exit handlers, which the child inherited from the
  // test process and must not run a second time.
  if (!receiver->start() || !main.runUntil([&] { return ready; })) ::_exit(2);
  const std::uint16_t port = receiver->boundPort();
  if (::write(portFd, &port, sizeof port) != sizeof port) ::_exit(3);
  for (;;) main.runUntil([] { return false; }, std::chrono::seconds(1));
}

std::optional<std::uint16_t> readPort(int fd) {
  pollfd p{fd, POLLIN, 0};
  // A child that exits early closes the last write end, so poll wakes and read returns 0 bytes.
  // That works only because the parent closes its own copy of the write end before calling this.
  if (::poll(&p, 1, 20'000) <= 0) return std::nullopt;
  std::uint16_t port = 0;
  if (::read(fd, &port, sizeof port) != sizeof port) return std::nullopt;
  return port;
}

// Killed outright while many clients post, the receiver leaves every request it answered with
// success in a complete file, and nothing it was still writing keeps the folder from loading.
TEST(OTLPReceiverCrash, KilledUnderLoadKeepsEveryAnsweredRequest) {
  if (threadCount() != 1) GTEST_SKIP() << "forks the receiver: run on its own, as ctest runs each test";
  TempDir dir;
  const std::filesystem::path folder = dir.path() / "traces";
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    serveUntilKilled(folder, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  const auto port = readPort(pipeFds[0]);
  ::close(pipeFds[0]);
  if (!port) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "the receiver did not start";
  }

  std::atomic<int> nextRequest{0};
  std::atomic<int> answered{0};
  std::atomic<bool> killed{false};
  std::mutex mutex;
  std::vector<std::uint64_t> acknowledged;  // trace ids answered with success
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&] {
      // The shared counter hands each number to one client, so no two requests carry the same
      // trace id.
      for (int n = nextRequest++; n < kMostRequests && !killed; n = nextRequest++) {
        const std::uint64_t trace = kFirstTrace + static_cast<std::uint64_t>(n);
        const std::string reply = roundTrip(
            *port, {post(exportRequest(kSpansPerRequest, trace), "Content-Type: application/x-protobuf\r\n")});
        if (protobufAnswer(reply) != "ok") continue;  // refused or cut off by the kill
        std::lock_guard lock(mutex);
        acknowledged.push_back(trace);
        ++answered;
      }
    });
  }
  const auto deadline = Clock::now() + kMostLoadTime;
  // Ends at 300 answers, when the 4000 request numbers run out, or after 20 s, so a slow machine
  // still reaches the kill with fewer answers.
  while (answered < kAnsweredBeforeKill && nextRequest < kMostRequests && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Set before the join, so clients stop taking new numbers; requests already under way fail
  // against the dead receiver and are not recorded.
  killed = true;
  for (auto& t : clients) t.join();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the receiver ended before the kill";
  ASSERT_GE(acknowledged.size(), 1u);

  tk::TraceLoader loader{tk::TraceFileLocator{folder}, tk::TraceFileReader{}};
  auto loaded = loader.loadTracesWithFailures(std::nullopt);
  ASSERT_TRUE(loaded.has_value()) << loaded.error().message();
  for (const auto& failure : loaded->failures) ADD_FAILURE() << failure.file << ": " << tk::description(failure.error);
  std::map<std::uint64_t, std::size_t> spansByTrace;
  for (const auto& trace : loaded->traces) spansByTrace[trace.traceID().idLo] += trace.spanCount();
  for (std::uint64_t trace : acknowledged) {
    auto found = spansByTrace.find(trace);
    ASSERT_NE(found, spansByTrace.end()) << "answered but lost: trace " << std::hex << trace;
    // Fewer than 20 spans would mean a request stored in part, more than 20 one stored twice.
    EXPECT_EQ(found->second, std::size_t{kSpansPerRequest}) << std::hex << trace;
  }
}

}  // namespace
}  // namespace skorvel
