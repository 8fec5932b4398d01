// Receiver throughput on loopback: concurrent clients posting gzip export requests of 100 spans,
// one request per connection and many on one kept-alive connection, beside the trace kit's bare
// decode of the same bodies.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"
#include "ZolvaTraceKit/OTLPRequestDecoder.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "tests/support/Deflate.h"
#include "tests/support/LoopbackClient.h"
#include "tests/support/OTLPExportRequest.h"

namespace {

constexpr int kSpansPerRequest = 100;
constexpr int kClients = 64;
constexpr int kRequestsPerClient = 8;  // per iteration, one after the other
constexpr int kKeptAliveRequestsPerClient = 200;  // per iteration, on one connection

std::string gzipBody(std::uint64_t seed) {
  auto request = skorvel::test::syntheticExportRequest(seed, kSpansPerRequest, "bench", [](auto& span, int i) {
    for (int k = 0; k < 6; ++k) {
      auto* attr = span.add_attributes();
      attr->set_key("gen_ai.attr." + std::to_string(k));
      attr->mutable_value()->set_string_value("value-" + std::to_string(i * k));
    }
  });
  return skorvel::test::deflated(request, 31);
}

const std::vector<std::string>& bodies() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 16; ++i) v.push_back(gzipBody(static_cast<std::uint64_t>(i + 1)));
    return v;
  }();
  return all;
}

int connectTo(std::uint16_t port) { return skorvel::test::connectLoopback(port, std::chrono::seconds(10)); }

bool sendRequest(int fd, const std::string& body, bool keepAlive) {
  std::string request = "POST /v1/traces HTTP/1.1\r\nContent-Type: application/x-protobuf\r\nContent-Encoding: gzip\r\n";
  if (!keepAlive) request += "Connection: close\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  std::size_t sent = 0;
  while (sent < request.size()) {
    ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads one whole reply (the receiver's replies always carry a Content-Length).
bool readReply(int fd) {
  char buf[4096];
  std::string reply;
  for (int i = 0; i < 1000; ++i) {
    if (std::size_t head = reply.find("\r\n\r\n"); head != std::string::npos) {
      std::size_t at = reply.find("Content-Length: ");
      if (at == std::string::npos || at > head) return false;
      if (reply.size() >= head + 4 + std::stoul(reply.substr(at + 16))) return reply.starts_with("HTTP/1.1 200");
    }
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<std::size_t>(n));
  }
  return false;
}

bool postOnce(std::uint16_t port, const std::string& body) {
  int fd = connectTo(port);
  if (fd < 0) return false;
  const bool ok = sendRequest(fd, body, false) && readReply(fd);
  ::close(fd);
  return ok;
}

// Posts `count` bodies one after the other on one connection; the number answered 200.
int postKeptAlive(std::uint16_t port, int first, int count) {
  int fd = connectTo(port);
  if (fd < 0) return 0;
  int ok = 0;
  for (int r = 0; r < count; ++r) {
    if (!sendRequest(fd, bodies()[static_cast<std::size_t>(first + r) % bodies().size()], true) || !readReply(fd)) break;
    ++ok;
  }
  ::close(fd);
  return ok;
}

void BM_BareKitDecode(benchmark::State& state) {
  zolva::tracekit::OTLPRequestDecoder decoder;
  const zolva::tracekit::OTLPRequestDecoder::Headers headers{{"content-encoding", "gzip"}};
  std::size_t i = 0;
  for (auto _ : state) {
    auto spans = decoder.decode(std::string_view(bodies()[i++ % bodies().size()]), headers);
    benchmark::DoNotOptimize(spans);
  }
  state.counters["spans/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSpansPerRequest,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareKitDecode)->UseRealTime();

// A JSON array of `count` span records, as a client that sends the kit's own span form posts it.
std::string spanJsonBody(int count) {
  std::vector<zolva::tracekit::TelemetrySpan> spans;
  for (int i = 0; i < count; ++i) {
    zolva::tracekit::TelemetrySpan span;
    span.traceId = {1, 2};
    span.spanId = {static_cast<std::uint64_t>(i + 1)};
    span.name = "chat completion " + std::to_string(i);
    span.startTime = 1000 + i;
    span.endTime = 1001 + i;
    span.hasEnded = true;
    spans.push_back(std::move(span));
  }
  return *zolva::tracekit::encodeTelemetrySpans(spans);
}

// The JSON path of the receiver's request threads, many at once: bodies of 100 spans and of a
// thousand (some 420 kB, near the largest whose parser is kept warm).
void BM_SpanJsonDecode(benchmark::State& state) {
  static const std::string small = spanJsonBody(kSpansPerRequest), large = spanJsonBody(1000);
  const std::string& body = state.range(0) == kSpansPerRequest ? small : large;
  for (auto _ : state) {
    auto spans = zolva::tracekit::decodeTelemetrySpans(body);
    benchmark::DoNotOptimize(spans);
  }
  state.counters["spans/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsRate);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(body.size()), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_SpanJsonDecode)->Arg(kSpansPerRequest)->Arg(1000)->UseRealTime()->Threads(1)->Threads(8)->Threads(32);

// What the receiver does with each body apart from the network and the disk: the rich decode and
// the trace-file encoding, on one thread.
void BM_ReceiverDecodeAndEncode(benchmark::State& state) {
  skorvel::RichOTLPRequestDecoder decoder;
  const skorvel::RichOTLPRequestDecoder::Headers headers{{"content-encoding", "gzip"}};
  std::size_t i = 0;
  for (auto _ : state) {
    auto spans = decoder.decode(headers, std::string_view(bodies()[i++ % bodies().size()]));
    auto run = skorvel::encodePersistedSpanRun(*spans);
    benchmark::DoNotOptimize(run);
  }
  state.counters["spans/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSpansPerRequest,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiverDecodeAndEncode)->UseRealTime();

// A running receiver over a fresh folder, removed again afterwards.
class BenchReceiver {
 public:
  BenchReceiver() {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("skorvel-receiver-bench-" + std::to_string(rd()));
    skorvel::OTLPReceiverConfiguration config;
    config.port = 0;
    config.tracesDirectoryURL = folder_;
    config.maxOpenConnections = 1024;
    receiver_ = skorvel::OTLPReceiver::make(config, {&main_, nullptr, [](std::string) {}});
    std::atomic<bool> ready{false};
    receiver_->onLifecycleStateChange = [&](const skorvel::OTLPReceiver::LifecycleState&) { ready = true; };
    (void)receiver_->start();
    main_.runUntil([&] { return ready.load(); });
    receiver_->onLifecycleStateChange = nullptr;
  }
  ~BenchReceiver() {
    receiver_->stop();
    main_.runUntilIdle();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::uint16_t port() const { return receiver_->boundPort(); }
  void drain() { main_.runUntilIdle(); }
  // Bytes and files in the folder: concurrent requests share files.
  std::pair<double, double> bytesAndFilesWritten() const {
    std::uintmax_t bytes = 0;
    std::size_t files = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      bytes += entry.file_size(ec);
      ++files;
    }
    return {static_cast<double>(bytes), static_cast<double>(files)};
  }

 private:
  std::filesystem::path folder_;
  platform::concurrency::ManualExecutor main_;
  std::shared_ptr<skorvel::OTLPReceiver> receiver_;
};

void reportRates(benchmark::State& state, std::int64_t requests, std::int64_t failures,
                 std::pair<double, double> bytesAndFiles) {
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
  state.counters["spans/s"] =
      benchmark::Counter(static_cast<double>(requests) * kSpansPerRequest, benchmark::Counter::kIsRate);
  state.counters["bytesWritten"] = bytesAndFiles.first;
  state.counters["filesWritten"] = bytesAndFiles.second;
  state.counters["failures"] = static_cast<double>(failures);
}

// Runs `client(c)` on kClients threads per iteration; each gives how many of its requests succeeded
// out of `perClient`.
template <class Client>
void runClients(benchmark::State& state, int perClient, Client client) {
  BenchReceiver receiver;
  const std::uint16_t port = receiver.port();
  std::int64_t requests = 0;
  std::int64_t failures = 0;
  for (auto _ : state) {
    std::atomic<std::int64_t> ok{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) clients.emplace_back([&, c] { ok += client(port, c); });
    for (auto& t : clients) t.join();
    requests += ok.load();
    failures += std::int64_t{kClients} * perClient - ok.load();
    receiver.drain();
  }
  reportRates(state, requests, failures, receiver.bytesAndFilesWritten());
}

// 64 clients, each posting its requests one connection at a time.
void BM_ReceiverLoopback(benchmark::State& state) {
  runClients(state, kRequestsPerClient, [](std::uint16_t port, int c) {
    std::int64_t ok = 0;
    for (int r = 0; r < kRequestsPerClient; ++r)
      ok += postOnce(port, bodies()[static_cast<std::size_t>(c + r) % bodies().size()]) ? 1 : 0;
    return ok;
  });
}
BENCHMARK(BM_ReceiverLoopback)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 64 clients, each posting its 200 requests on one kept-alive connection.
void BM_ReceiverLoopbackKeptAlive(benchmark::State& state) {
  runClients(state, kKeptAliveRequestsPerClient,
             [](std::uint16_t port, int c) { return std::int64_t{postKeptAlive(port, c, kKeptAliveRequestsPerClient)}; });
}
BENCHMARK(BM_ReceiverLoopbackKeptAlive)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
