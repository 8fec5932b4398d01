#pragma once

// Small helpers for the ingestion tests: a fresh temporary folder, gzip, raw loopback exchanges and
// a one-shot loopback HTTP sink.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "google_rpc_status.pb.h"
#include "otlp_trace_service.pb.h"
#include "tests/support/Deflate.h"

namespace skorvel::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("skorvel-ingestion-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

  std::vector<std::string> fileNames(const std::string& sub = {}) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? path_ : path_ / sub, ec)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

inline std::string gzip(std::string_view data) { return test::deflated(data, 15 + 16); }

// windowBits 15: zlib-wrapped; -15: raw DEFLATE.
inline std::string deflateData(std::string_view data, int windowBits) { return test::deflated(data, windowBits); }

inline std::string bytesOf(std::uint64_t hi, int count) {
  std::string out;
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<char>((hi >> (8 * i)) & 0xff));
  return out;
}

// An export request of `count` spans of one trace, as protobuf bytes.
inline std::string exportRequest(int count, std::uint64_t traceLo = 0x0102, const std::string& service = "svc") {
  opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest request;
  auto* rs = request.add_resource_spans();
  auto* attr = rs->mutable_resource()->add_attributes();
  attr->set_key("service.name");
  attr->mutable_value()->set_string_value(service);
  auto* ss = rs->add_scope_spans();
  ss->mutable_scope()->set_name("test-scope");
  for (int i = 0; i < count; ++i) {
    auto* span = ss->add_spans();
    span->set_trace_id(bytesOf(0xAABB, 8) + bytesOf(traceLo, 8));
    span->set_span_id(bytesOf(static_cast<std::uint64_t>(i + 1), 8));
    if (i > 0) span->set_parent_span_id(bytesOf(1, 8));
    span->set_name("span-" + std::to_string(i));
    span->set_kind(opentelemetry::proto::trace::v1::Span::SPAN_KIND_CLIENT);
    span->set_start_time_unix_nano(1'700'000'000'000'000'000ull + static_cast<std::uint64_t>(i) * 1'000'000);
    span->set_end_time_unix_nano(1'700'000'000'500'000'000ull + static_cast<std::uint64_t>(i) * 1'000'000);
    auto* a = span->add_attributes();
    a->set_key("gen_ai.request.model");
    a->mutable_value()->set_string_value("llama3");
  }
  return request.SerializeAsString();
}

inline int connectLoopback(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  timeval tv{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  return fd;
}

inline void sendAll(int fd, std::string_view data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// Where the reply that starts at `from` ends, once all of it is in `data`; interim (1xx) replies
// end with their head.
inline std::optional<std::size_t> replyEnd(std::string_view data, std::size_t from = 0) {
  const std::size_t head = data.find("\r\n\r\n", from);
  if (head == std::string_view::npos) return std::nullopt;
  if (data.substr(from).starts_with("HTTP/1.1 1")) return head + 4;
  std::string lower(data.substr(from, head - from));
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::size_t length = 0;
  if (auto at = lower.find("content-length:"); at != std::string::npos) length = std::stoul(lower.substr(at + 15));
  if (data.size() < head + 4 + length) return std::nullopt;
  return head + 4 + length;
}

// The final (non-interim) replies complete in `data`, with where the last one ends.
inline std::pair<int, std::size_t> completeFinalReplies(std::string_view data) {
  int count = 0;
  std::size_t at = 0;
  while (auto end = replyEnd(data, at)) {
    if (!data.substr(at).starts_with("HTTP/1.1 1")) ++count;
    at = *end;
  }
  return {count, at};
}

// Reads until the peer closes (or 20 s without data), or, with `finalReplies`, until that many
// final replies have arrived whole.
inline std::string readToEnd(int fd, int finalReplies = 0) {
  std::string out;
  char buf[65536];
  for (int rounds = 0; rounds < 100000; ++rounds) {
    if (finalReplies > 0 && completeFinalReplies(out).first >= finalReplies) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// True once the peer has closed its end (nothing more arrives within `wait`).
inline bool peerClosed(int fd, std::chrono::milliseconds wait = std::chrono::milliseconds(5'000)) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, MSG_PEEK) == 0;
}

// Sends the pieces in order (optionally half-closing afterwards) and returns everything answered:
// until the receiver closes, or until its reply says the connection stays open.
inline std::string roundTrip(std::uint16_t port, const std::vector<std::string>& pieces, bool halfClose = false) {
  int fd = connectLoopback(port);
  if (fd < 0) return "<connect failed>";
  for (const auto& piece : pieces) sendAll(fd, piece);
  if (halfClose) ::shutdown(fd, SHUT_WR);
  std::string reply;
  char buf[65536];
  for (int rounds = 0; rounds < 100000; ++rounds) {
    if (auto [count, end] = completeFinalReplies(reply); count > 0) {
      const std::size_t head = reply.rfind("HTTP/1.1 ", end - 1);
      if (reply.find("Connection: keep-alive\r\n", head) < end) break;
    }
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    reply.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return reply;
}

inline std::string post(std::string_view body, std::string_view extraHeaders, std::string_view path = "/v1/traces",
                        std::string_view method = "POST") {
  std::string request = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  request += extraHeaders;
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  request += body;
  return request;
}

inline std::string replyBody(const std::string& reply) {
  std::size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

inline std::string statusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

// One protobuf reply as an exporter reads it, decoded with the decoder's own messages: "ok" for full
// success, "partial <rejected spans>: <message>" for a partial one, "<gRPC code>: <message>" for an
// error; what is not such a reply says so.
inline std::string protobufAnswer(const std::string& reply) {
  const std::size_t headEnd = reply.find("\r\n\r\n");
  if (headEnd == std::string::npos) return "<no reply>";
  if ((reply.substr(0, headEnd) + "\r\n").find("\r\nContent-Type: application/x-protobuf\r\n") == std::string::npos) {
    return "<not protobuf> " + reply.substr(0, 300);
  }
  const std::string body = replyBody(reply);
  if (statusLine(reply) == "HTTP/1.1 200 OK") {
    opentelemetry::proto::collector::trace::v1::ExportTraceServiceResponse response;
    if (!response.ParseFromString(body)) return "<undecodable response>";
    if (!response.has_partial_success()) return "ok";
    return "partial " + std::to_string(response.partial_success().rejected_spans()) + ": " +
           response.partial_success().error_message();
  }
  google::rpc::Status status;
  if (!status.ParseFromString(body)) return "<undecodable status>";
  return std::to_string(status.code()) + ": " + status.message();
}

// A loopback HTTP server that answers every request with `status` and keeps what it received.
class HttpSink {
 public:
  explicit HttpSink(int status = 200) : status_(status) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~HttpSink() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::uint16_t port() const { return port_; }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      timeval tv{10, 0};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      std::string data;
      char buf[65536];
      for (int rounds = 0; rounds < 10000; ++rounds) {
        std::size_t end = data.find("\r\n\r\n");
        if (end != std::string::npos) {
          std::size_t length = 0;
          std::string lower = data.substr(0, end);
          for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          if (auto at = lower.find("content-length:"); at != std::string::npos) {
            length = std::stoul(lower.substr(at + 15));
          }
          if (data.size() >= end + 4 + length) break;
        }
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
      }
      std::string reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(data));
    }
  }

  int status_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace skorvel::testing
