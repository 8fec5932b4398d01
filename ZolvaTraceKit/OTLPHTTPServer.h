#pragma once

#include "ZolvaTraceKit/HTTPRequestHeadParser.h"
#include "ZolvaTraceKit/OTLPRequestDecoder.h"
#include "ZolvaTraceKit/SpanRecord.h"
#include "ZolvaTraceKit/TraceStore.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zolva::tracekit {

// Why the stand-alone server could not start listening.
struct OTLPHTTPServerError {
    std::string domain;  // "OTLPHTTPServer" for our own errors, else the system's error category
    int code = 0;
    std::string message;

    std::string description() const { return message; }
    friend bool operator==(const OTLPHTTPServerError&, const OTLPHTTPServerError&) = default;
};

// A small OTLP/HTTP trace receiver: `POST /v1/traces` with a Content-Length body, one request per
// connection, at most 64 connections at once. Bodies decode on a shared worker pool, never on the
// I/O thread; decoded spans go into the store and the new ones to `onSpans` (called on a worker
// thread, possibly for two requests at once).
class OTLPHTTPServer {
public:
    struct Limits {
        std::int64_t maxHeaderBytes;
        std::int64_t maxBodyBytes;
        double headerReadTimeout;  // seconds per read while the head is incomplete; <= 0: none
        double bodyReadTimeout;    // seconds per read of the body; <= 0: none
        // Whole time a peer may take to deliver its request, however it paces its bytes; <= 0: none.
        double requestDeadline = 60.0;
    };

    using SpansCallback = std::function<void(const std::vector<SpanRecord>&)>;

    static constexpr int kMaxConnections = 64;

    OTLPHTTPServer(std::string host, std::uint16_t port, OTLPRequestDecoder decoder,
                   std::shared_ptr<TraceStore> traceStore, Limits limits, SpansCallback onSpans);
    ~OTLPHTTPServer();  // closes the listener and every connection before it returns

    OTLPHTTPServer(const OTLPHTTPServer&) = delete;
    OTLPHTTPServer& operator=(const OTLPHTTPServer&) = delete;

    // Binds and listens; a second call while listening does nothing.
    std::expected<void, OTLPHTTPServerError> start();
    // Closes the listener and every connection without replies; returns at once.
    void stop();
    // The bound port while listening, else the configured one.
    std::uint16_t port() const;

    // True unless the trimmed, lower-cased host is empty, "0.0.0.0" or "::".
    static bool shouldBindToHost(std::string_view host);

    class Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace zolva::tracekit
