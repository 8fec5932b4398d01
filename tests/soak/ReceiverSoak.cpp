// Soak run of the real receiver: loopback clients send a mix of good and hostile requests for a
// while; at the end it reports requests answered, spans stored, resident memory and open file
// descriptors, and fails when resident memory grew by more than its bound from the first minute
// under load to the last, or descriptors were left open. Not part of CI:
// tests/soak/run-receiver-soak.sh builds and runs it.
// Usage: SkorvelReceiverSoak [seconds = 600] [clients = 64]

#include <arpa/inet.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "tests/support/Deflate.h"
#include "tests/support/LoopbackClient.h"
#include "tests/soak/ResidentGrowth.h"
#include "tests/support/OTLPExportRequest.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSpansPerRequest = 20;
// The last minute under load against the first. Ten-minute runs with 64 clients grew 5.6 to 8.5 %,
// all of it while the first minute's working set builds up (the allocator's arenas of 64 request
// threads fill); from the second minute on resident memory stays within about a megabyte. A leak
// of a few bytes a request (2.4 to 16.5 million requests a run) goes past the bound.
constexpr double kResidentGrowthBound = 0.15;

std::string exportRequest(std::uint64_t seed) {
  return skorvel::test::syntheticExportRequest(seed, kSpansPerRequest, "soak", [](auto& span, int i) {
    auto* attr = span.add_attributes();
    attr->set_key("gen_ai.prompt");
    attr->mutable_value()->set_string_value(std::string(200, static_cast<char>('a' + i % 26)));
  });
}

std::string chunked(std::string_view body, std::size_t pieces) {
  std::string out;
  const std::size_t step = (body.size() + pieces - 1) / pieces;
  char size[32];
  for (std::size_t at = 0; at < body.size(); at += step) {
    std::string_view part = body.substr(at, step);
    std::snprintf(size, sizeof size, "%zx", part.size());
    out += std::string(size) + "\r\n" + std::string(part) + "\r\n";
  }
  return out + "0\r\n\r\n";
}

std::string sized(std::string_view body, std::string_view headers) {
  return "POST /v1/traces HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers) +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

long residentKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Bytes the allocator has handed out and not had back: unlike resident memory, it does not count
// pages the allocator keeps cached for later, so it tells a leak from an allocator's high-water mark.
long heapInUseKiB() { return static_cast<long>(::mallinfo2().uordblks / 1024); }

long openDescriptors() {
  long count = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    ++count;
  }
  return count;
}

int connectTo(std::uint16_t port) { return skorvel::test::connectLoopback(port, std::chrono::seconds(5)); }

bool sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// One final reply (interim ones skipped); empty when the connection closed or timed out first.
std::string readReply(int fd, std::string& pending) {
  char buf[8192];
  for (int rounds = 0; rounds < 10'000; ++rounds) {
    if (std::size_t head = pending.find("\r\n\r\n"); head != std::string::npos) {
      if (pending.starts_with("HTTP/1.1 100 ")) {
        pending.erase(0, head + 4);
        continue;
      }
      std::size_t at = pending.find("Content-Length: ");
      if (at != std::string::npos && at < head) {
        const std::size_t end = head + 4 + std::stoul(pending.substr(at + 16));
        if (pending.size() >= end) {
          std::string reply = pending.substr(0, end);
          pending.erase(0, end);
          return reply;
        }
      }
    }
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    pending.append(buf, static_cast<std::size_t>(n));
  }
  return {};
}

struct Totals {
  std::atomic<long> sent{0};
  std::atomic<long> answered{0};
  std::atomic<long> accepted{0};
  std::atomic<long> refused{0};
  std::atomic<long> spansAccepted{0};
  std::atomic<long> unexpected{0};
  std::atomic<long> goodUnanswered{0};  // sent, but the connection closed or timed out before the reply
  std::atomic<long> spansStored{0};
  std::atomic<long> filesStored{0};
};

// Counts the stored files (their spans decoded) and removes them, a few threads at once so the
// count keeps up with 64 clients. Returns how many files it took.
std::size_t sweep(const fs::path& folder, Totals& totals) {
  // The names first: a listing that runs while the receiver stores files would never end.
  std::vector<fs::path> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator() && names.size() < 4'000;
       it.increment(ec)) {
    // Dot files are the receiver's files in the making, which the application's loader skips too.
    if (!it->path().filename().string().starts_with('.')) names.push_back(it->path());
  }
  std::atomic<std::size_t> next{0};
  auto count = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < names.size();) {
      std::ifstream in(names[i], std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (auto spans = zolva::tracekit::TraceDecoder{}.decodeSpans(bytes)) totals.spansStored += static_cast<long>(spans->size());
      std::error_code removeError;
      fs::remove(names[i], removeError);
    }
  };
  std::vector<std::thread> counters;
  for (int t = 0; t < 4; ++t) counters.emplace_back(count);
  for (auto& t : counters) t.join();
  totals.filesStored += static_cast<long>(names.size());
  return names.size();
}

// One client: a kept-alive connection for good requests, fresh ones for most hostile ones.
void client(std::uint16_t port, int id, Clock::time_point end, const std::vector<std::string>& bodies, Totals& totals) {
  std::mt19937 random(static_cast<unsigned>(id) * 7919u + 1);
  int kept = -1;
  std::string keptPending;
  auto good = [&](const std::string& request) {
    if (kept < 0) {
      kept = connectTo(port);
      keptPending.clear();
    }
    if (kept < 0) return;
    ++totals.sent;
    std::string reply = sendAll(kept, request) ? readReply(kept, keptPending) : std::string();
    if (reply.empty()) {
      ++totals.goodUnanswered;
      ::close(kept);
      kept = -1;
      return;
    }
    ++totals.answered;
    if (reply.starts_with("HTTP/1.1 200 ")) {
      ++totals.accepted;
      totals.spansAccepted += kSpansPerRequest;
    } else {
      ++totals.unexpected;
    }
  };
  auto hostile = [&](const std::string& bytes, bool expectReply, bool halfClose = false) {
    int fd = connectTo(port);
    if (fd < 0) return;
    ++totals.sent;
    sendAll(fd, bytes);
    if (halfClose) ::shutdown(fd, SHUT_WR);
    if (expectReply) {
      std::string pending;
      std::string reply = readReply(fd, pending);
      if (!reply.empty()) {
        ++totals.answered;
        if (reply.starts_with("HTTP/1.1 200 ")) ++totals.unexpected; else ++totals.refused;
      }
    }
    ::close(fd);
  };

  while (Clock::now() < end) {
    const std::string& body = bodies[random() % bodies.size()];
    switch (random() % 12) {
      case 0:
      case 1:
      case 2: good(sized(body, "Content-Type: application/x-protobuf\r\n")); break;
      case 3: good("POST /v1/traces HTTP/1.1\r\nContent-Type: application/x-protobuf\r\nTransfer-Encoding: chunked\r\n\r\n" +
                   chunked(body, 1 + random() % 8)); break;
      case 4: good(sized(skorvel::test::deflated(body, 31), "Content-Type: application/x-protobuf\r\nContent-Encoding: gzip\r\n")); break;
      case 5: hostile("POST /v1/traces HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true); break;
      case 6: hostile("POST /v1/traces HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n400001\r\n", true); break;
      case 7: hostile("POST /v1/traces HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n[]", true); break;
      case 8: hostile(sized(std::string(body.size(), '\x07'), "Content-Type: application/x-protobuf\r\n"), true); break;
      case 9: hostile("POST /v1/traces HTTP/1.1\r\nContent-Length: 1000\r\n\r\n" + body.substr(0, 100), false); break;  // cut off
      case 10: hostile("POST /v1/traces HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 99999999\r\n\r\n", true); break;
      case 11: {
        std::string noise(static_cast<std::size_t>(random() % 2048), '\0');
        for (auto& c : noise) c = static_cast<char>(random());
        hostile(noise, false, true);
        break;
      }
    }
  }
  if (kept >= 0) ::close(kept);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
  const int clients = argc > 2 ? std::atoi(argv[2]) : 64;
  std::random_device rd;
  const fs::path folder = fs::temp_directory_path() / ("skorvel-receiver-soak-" + std::to_string(rd()));
  std::vector<std::string> bodies;
  for (std::uint64_t i = 1; i <= 16; ++i) bodies.push_back(exportRequest(i));

  // The clients, and the sweep that counts and removes the stored files, run in a child process
  // of their own, so the memory measured below is the receiver's alone. The child is forked before any thread exists and learns the port by a pipe;
  // the totals live in a shared page.
  auto* shared = ::mmap(nullptr, sizeof(Totals), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  int portPipe[2];
  if (shared == MAP_FAILED || ::pipe(portPipe) != 0) {
    std::fprintf(stderr, "soak: could not set up the client process\n");
    return 2;
  }
  Totals& totals = *new (shared) Totals;
  const pid_t clientProcess = ::fork();
  if (clientProcess < 0) {
    std::fprintf(stderr, "soak: could not start the client process\n");
    return 2;
  }
  if (clientProcess == 0) {
    ::close(portPipe[1]);
    std::uint16_t port = 0;
    if (::read(portPipe[0], &port, sizeof port) != sizeof port || port == 0) ::_exit(0);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) threads.emplace_back(client, port, c, end, std::cref(bodies), std::ref(totals));
    std::atomic<bool> clientsDone{false};
    std::thread sweeper([&] {
      while (!clientsDone) {
        if (sweep(folder, totals) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    for (auto& t : threads) t.join();
    clientsDone = true;
    sweeper.join();
    // A request whose client gave up may still be stored: wait out the receiver's idle timeout.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    while (sweep(folder, totals) > 0) {}
    ::_exit(0);
  }
  ::close(portPipe[0]);
  auto startClients = [&](std::uint16_t port) {
    const bool sent = ::write(portPipe[1], &port, sizeof port) == sizeof port;
    ::close(portPipe[1]);
    return sent;
  };

  const long descriptorsAtStart = openDescriptors();
  platform::concurrency::ManualExecutor main;
  skorvel::OTLPReceiverConfiguration config;
  config.port = 0;
  config.tracesDirectoryURL = folder;
  config.idleReadTimeout = std::chrono::milliseconds(2'000);
  auto receiver = skorvel::OTLPReceiver::make(config, {&main, nullptr, [](std::string) {}});
  std::atomic<bool> ready{false};
  receiver->onLifecycleStateChange = [&](const skorvel::OTLPReceiver::LifecycleState&) { ready = true; };
  if (!receiver->start() || !main.runUntil([&] { return ready.load(); })) {
    std::fprintf(stderr, "soak: the receiver did not start\n");
    startClients(0);
    ::waitpid(clientProcess, nullptr, 0);
    return 2;
  }
  const std::uint16_t port = receiver->boundPort();

  const auto begin = Clock::now();
  const auto end = begin + std::chrono::seconds(seconds);
  const long residentAtStart = residentKiB();
  const long heapAtStart = heapInUseKiB();
  if (!startClients(port)) {
    std::fprintf(stderr, "soak: the client process did not start\n");
    return 2;
  }

  // The main thread serves the receiver's callbacks and measures.
  long residentAfterFirstMinute = -1;
  long heapAfterFirstMinute = -1;
  long residentPeak = 0;
  std::vector<skorvel::soak::ResidentSample> underLoad;
  underLoad.reserve(static_cast<std::size_t>(seconds) * 5 + 16);
  // What is ready now, not what arrives meanwhile: with 64 clients posting, the queue is never idle.
  auto serveCallbacks = [&] {
    const std::size_t ready = main.readyJobCount();
    std::size_t checks = 0;
    main.runUntil([&] { return checks++ >= ready; }, std::chrono::milliseconds(0));
  };
  auto lastReport = begin;
  while (Clock::now() < end) {
    serveCallbacks();
    const long resident = residentKiB();
    residentPeak = std::max(residentPeak, resident);
    underLoad.push_back({std::chrono::duration<double>(Clock::now() - begin).count(), resident});
    if (residentAfterFirstMinute < 0 && Clock::now() - begin >= std::chrono::seconds(std::min(60, seconds / 2))) {
      residentAfterFirstMinute = resident;
      heapAfterFirstMinute = heapInUseKiB();
    }
    if (Clock::now() - lastReport >= std::chrono::seconds(60)) {
      lastReport = Clock::now();
      std::printf("soak: %3lds  answered %ld  spans stored %ld  resident %ld KiB  heap in use %ld KiB  descriptors %ld\n",
                  static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(lastReport - begin).count()),
                  totals.answered.load(), totals.spansStored.load(), resident, heapInUseKiB(), openDescriptors());
      std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The clients stop at the same deadline; serve what they still wait for until they are gone.
  for (int status = 0; ::waitpid(clientProcess, &status, WNOHANG) == 0;) {
    serveCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Connections the clients left open time out; then the count is back where it started.
  long descriptorsAtEnd = openDescriptors();
  for (int i = 0; i < 100 && descriptorsAtEnd > descriptorsAtStart + 1; ++i) {
    serveCallbacks();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    descriptorsAtEnd = openDescriptors();
  }
  main.runUntilIdle();
  const long residentAtEnd = residentKiB();
  const long heapAtEnd = heapInUseKiB();
  receiver->stop();
  main.runUntilIdle();
  receiver.reset();
  const long descriptorsAfterStop = openDescriptors();
  const long heapAfterStop = heapInUseKiB();
  std::error_code ec;
  fs::remove_all(folder, ec);

  const skorvel::soak::ResidentGrowth growth = skorvel::soak::residentGrowth(underLoad, seconds);
  std::printf("soak: %d s, %d clients\n", seconds, clients);
  std::printf("  requests sent %ld, answered %ld (200: %ld, refused as expected: %ld, unexpected: %ld)\n",
              totals.sent.load(), totals.answered.load(), totals.accepted.load(), totals.refused.load(),
              totals.unexpected.load());
  std::printf("  spans answered 200 %ld, spans stored %ld in %ld files (good requests left unanswered: %ld)\n",
              totals.spansAccepted.load(), totals.spansStored.load(), totals.filesStored.load(),
              totals.goodUnanswered.load());
  if (const auto grew = growth.growth())
    std::printf("  resident memory under load: first minute %ld KiB, last minute %ld KiB (median; %+.1f %%, bound %+.0f %%), "
                "peak %ld KiB\n",
                growth.firstMinuteKiB, growth.lastMinuteKiB, *grew * 100.0, kResidentGrowthBound * 100.0, residentPeak);
  else
    std::printf("  resident memory under load: not measured (%zu samples; first minute %ld KiB, last minute %ld KiB), "
                "peak %ld KiB\n",
                underLoad.size(), growth.firstMinuteKiB, growth.lastMinuteKiB, residentPeak);
  std::printf("  resident memory: start %ld KiB, after the first minute %ld KiB, after the clients left %ld KiB\n",
              residentAtStart, residentAfterFirstMinute, residentAtEnd);
  std::printf("  heap in use: start %ld KiB, after the first minute %ld KiB, end %ld KiB, after stop %ld KiB\n",
              heapAtStart, heapAfterFirstMinute, heapAtEnd, heapAfterStop);
  std::printf("  open descriptors: start %ld, after the clients %ld, after stop %ld\n", descriptorsAtStart,
              descriptorsAtEnd, descriptorsAfterStop);

  bool ok = true;
  if (!growth.growth()) {
    std::printf("soak: FAILED no resident memory samples in the first or the last minute under load\n");
    ok = false;
  } else if (!growth.withinBound(kResidentGrowthBound)) {
    std::printf("soak: FAILED resident memory grew more than %.0f %% under load\n", kResidentGrowthBound * 100.0);
    ok = false;
  }
  // One descriptor of the listener (or two, IPv4 and IPv6) may stay until stop.
  if (descriptorsAfterStop > descriptorsAtStart) { std::printf("soak: FAILED descriptors left open\n"); ok = false; }
  // Every 200 is stored; a request whose reply never reached its client (the connection timed out
  // under load) may be stored too, never more than that.
  const long mayBeStored = totals.spansAccepted.load() + totals.goodUnanswered.load() * kSpansPerRequest;
  const long spansStored = totals.spansStored.load();
  if (spansStored < totals.spansAccepted.load() || spansStored > mayBeStored) {
    std::printf("soak: FAILED stored spans differ from the 200s\n");
    ok = false;
  }
  if (totals.unexpected.load() != 0) { std::printf("soak: FAILED unexpected answers\n"); ok = false; }
  return ok ? 0 : 1;
}
