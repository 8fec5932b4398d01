#pragma once

// The application's own small HTTP/1.1 server for OTLP trace exports: only `POST /v1/traces`, bodies
// sized or chunked, several requests one after the other on a kept-alive connection. Each accepted body becomes one new trace file in the traces folder, the
// owner hears about it on the main thread, and the unchanged body is re-posted to the forwarding
// endpoints.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/SerialQueue.h"
#include "Platform/Services/HttpClient.h"
#include "Platform/Services/TcpListener.h"
#include "Skorvel/Ingestion/Receiver/HTTPRequestFramer.h"
#include "Skorvel/Ingestion/Receiver/OTLPReplyBody.h"
#include "Skorvel/Ingestion/Receiver/PersistedSpanData.h"
#include "Skorvel/Ingestion/Receiver/RichOTLPRequestDecoder.h"
#include "Skorvel/Ingestion/Receiver/TraceFileGroupWriter.h"
#include "ZolvaTraceKit/AttributeValue.h"
#include "ZolvaTraceKit/Attributes.h"
#include "ZolvaTraceKit/OTLPRequestDecoder.h"
#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/TraceFiles.h"

namespace skorvel {

// What the receiver needs from the settings: the owner fills it from the user defaults.
struct OTLPReceiverConfiguration {
  std::uint16_t port = 4318;
  std::filesystem::path tracesDirectoryURL;
  bool bindAllAddresses = false;  // false: loopback only (IPv4 and IPv6)
  std::vector<std::string> forwardingEndpoints;
  // A connection that delivers no byte for this long is closed without a reply (also between
  // requests on a kept-alive connection).
  std::chrono::milliseconds idleReadTimeout{30'000};
  // A request whose head and body take longer than this from its first byte is answered 408 and
  // its connection closed, however the peer paces its bytes.
  std::chrono::milliseconds requestDeadline{60'000};
  // Connections beyond this many at once are answered 503 and closed, once no kept-alive
  // connection idle between requests is left to close for them.
  std::size_t maxOpenConnections = 128;
  // A trace file larger than the application reads would be stored and never shown: such a
  // request is answered 413 and nothing is written.
  std::int64_t maxTraceFileBytes = zolva::tracekit::TraceFileReader::kApplicationMaxFileSizeBytes;
};

// Collaborators, injectable for tests. Unset members fall back to the process-wide ones.
struct OTLPReceiverEnvironment {
  platform::concurrency::Executor* mainExecutor = nullptr;    // callbacks and log lines
  platform::services::HttpClient* forwardingClient = nullptr;  // forwarding only
  std::function<void(std::string line)> writeLogLine;           // one application-log line
};

struct OTLPReceiverStartError {
  std::string message;
  std::string description() const { return message; }
};

class OTLPReceiver : public std::enable_shared_from_this<OTLPReceiver> {
 public:
  using Headers = std::map<std::string, std::string>;

  struct LifecycleState {
    enum class Kind { ready, failed };
    Kind kind = Kind::ready;
    std::uint16_t port = 0;
    std::string message;  // failed only

    static LifecycleState ready(std::uint16_t port) { return {Kind::ready, port, {}}; }
    static LifecycleState failed(std::uint16_t port, std::string message) {
      return {Kind::failed, port, std::move(message)};
    }
    friend bool operator==(const LifecycleState&, const LifecycleState&) = default;
  };

  static constexpr std::size_t kMaxReadBytes = 1'048'576;
  // A request's body is held whole, at most this many bytes (after de-chunking).
  static constexpr std::size_t kMaxBufferedBytes = HTTPRequestFramer::kMaxBodyBytes;
  static constexpr std::string_view kContinueReply = "HTTP/1.1 100 Continue\r\n\r\n";

  static std::shared_ptr<OTLPReceiver> make(OTLPReceiverConfiguration configuration,
                                           OTLPReceiverEnvironment environment = {});
  ~OTLPReceiver();

  // Called on the main thread, once. Readiness or failure arrives later through the callback.
  std::expected<void, OTLPReceiverStartError> start();
  // The owner's stop: cancels and drops the listener (open connections close with it).
  void stop();
  // True once the listener reported ready, until it failed or was stopped.
  bool isRunning() const;
  // True from start() until stop(), the bind perhaps still under way: what callers that would
  // start or restart the receiver ask, so that a bind in progress is neither begun again nor
  // left on an old configuration.
  bool isStarted() const;
  // The port actually bound (useful with port 0), 0 before ready.
  std::uint16_t boundPort() const;

  const OTLPReceiverConfiguration& configuration() const { return configuration_; }

  // Set by the owner before start(); both run on the main executor.
  std::function<void()> onTracesReceived;
  std::function<void(const LifecycleState&)> onLifecycleStateChange;

  // Request handling. In the server, connections are read and framed on the receiver's queue and
  // complete requests are decoded and stored on the request workers, several at once; the
  // functions are callable directly (and from any thread) for tests.
  // The reply for the first complete request in `buffer`, nothing while more bytes are needed.
  std::optional<std::string> tryParseAndRespond(std::string_view buffer);
  // Every reply a connection that delivers `bytes` gets, in order, interim ones included, as the
  // connection handler would send them; `peerFinished`: the peer sends nothing after them.
  std::vector<std::string> exchange(std::string_view bytes, bool peerFinished = true);
  // The reply to one framed request, saying whether the connection stays open.
  std::string replyTo(const HTTPRequestFramer::Request& request, bool keepAlive);
  static std::string replyTo(const HTTPRequestFramer::Reject& rejection);
  std::string processRequest(std::string_view method, std::string_view path, const Headers& headers,
                             std::string_view body);
  // Replies in `encoding`, the one of the request.
  std::string ingestSpanData(const std::vector<zolva::tracekit::TelemetrySpan>& spans,
                             OTLPReplyEncoding encoding = OTLPReplyEncoding::json);
  std::expected<std::string, std::error_code> ingestPersistedSpans(const std::vector<PersistedSpanData>& spans,
                                                                   OTLPReplyEncoding encoding = OTLPReplyEncoding::json);
  void forwardPayload(std::string_view body, const Headers& headers);

  static std::optional<std::size_t> findHTTPHeaderEnd(std::string_view buffer);
  // Framing rejections, which come before the request's head is read whole, are answered in JSON.
  static std::string errorResponse(int code, std::string_view message,
                                   OTLPReplyEncoding encoding = OTLPReplyEncoding::json);
  static std::string successResponse(std::string_view message, OTLPReplyEncoding encoding = OTLPReplyEncoding::json);
  static std::string jsonBody(std::string_view status, std::string_view message);
  // `reply` (one of the above) telling the peer the connection stays open.
  static std::string keepingAlive(std::string reply);

  // The fallback path from the trace kit's compact span.
  static PersistedSpanData persistedSpan(const zolva::tracekit::SpanRecord& record);
  // The same, with the record's resource attributes already converted (spans of one resource share them).
  static PersistedSpanData persistedSpan(const zolva::tracekit::SpanRecord& record,
                                         const zolva::tracekit::TelemetryAttributes& resourceAttributes);
  static zolva::tracekit::TelemetryAttributes convertAttributes(const zolva::tracekit::AttributeMap& attributes);
  // As convertAttributes(attributes.byKey()), without building the map: canonically equal keys sit
  // side by side in the list, and each group gives its first key and its last value.
  static zolva::tracekit::TelemetryAttributes convertAttributes(const zolva::tracekit::Attributes& attributes);
  static zolva::tracekit::TelemetryAttributeValue convertAttributeValue(const zolva::tracekit::AttributeValue& value);

  // A forwarding URL with its user-info and query removed, for log lines.
  static std::string redactedURL(std::string_view url);
  // Whether a forwarding endpoint may be used: http or https, and not this receiver itself.
  bool isForwardableEndpoint(std::string_view url) const;

 private:
  struct Connection;

  OTLPReceiver(OTLPReceiverConfiguration configuration, OTLPReceiverEnvironment environment);

  void handleConnection(std::shared_ptr<platform::services::TcpConnection> connection);
  // One read; then the framer's next steps over what has arrived.
  void receiveHTTPRequest(std::shared_ptr<Connection> connection);
  void advance(const std::shared_ptr<Connection>& connection);
  // With `isFinal` the connection closes once it is sent; otherwise the next request is read.
  void sendResponse(std::shared_ptr<Connection> connection, std::string response, bool isFinal = true);
  // Hands a complete request to the request workers; its reply comes back to the queue.
  void dispatchRequest(const std::shared_ptr<Connection>& connection, HTTPRequestFramer::Request request);
  static bool keepsAlive(const HTTPRequestFramer::Request& request, const HTTPRequestFramer& framer);
  std::expected<void, std::error_code> writeRun(const std::vector<PersistedSpanData>& spans);
  // The answer for a failed store: 413 when the file would be over the size the application reads.
  std::string ingestFailureResponse(const std::error_code& error, OTLPReplyEncoding encoding) const;
  // The 400 answer to a body that did not decode, logged with each decoder's technical text.
  std::string refusal(const std::string& message, OTLPReplyEncoding encoding, std::string_view detail);
  void closeConnection(const std::shared_ptr<Connection>& connection, bool cancelSocket = true);
  // Withdraws a pending check of a connection, if any (queue only).
  void withdraw(platform::concurrency::DelayedJobId& check);
  void armIdleTimer(const std::shared_ptr<Connection>& connection);
  void armRequestDeadline(const std::shared_ptr<Connection>& connection);
  void markIdle(const std::shared_ptr<Connection>& connection);
  void unmarkIdle(Connection& connection);
  // Makes room for a new client by closing the connection that has been idle the longest.
  bool closeOldestIdleConnection();
  void postLogLine(std::string line);
  void postTracesReceived();

  OTLPReceiverConfiguration configuration_;
  OTLPReceiverEnvironment environment_;
  RichOTLPRequestDecoder richOTLPDecoder_;
  zolva::tracekit::OTLPRequestDecoder otlpDecoder_;
  platform::concurrency::SerialQueue queue_;
  TraceFileGroupWriter fileWriter_;  // stores the runs of concurrent requests in shared, durable files

  mutable std::mutex listenerMutex_;
  std::unique_ptr<platform::services::TcpListener> listener_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<std::uint16_t> boundPort_{0};
  std::size_t openConnections_ = 0;  // queue only
  // Kept-alive connections waiting for their next request, oldest first (queue only).
  std::map<std::uint64_t, std::weak_ptr<Connection>> idleConnections_;
  std::uint64_t nextIdleKey_ = 1;
};

}  // namespace skorvel
