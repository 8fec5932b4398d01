#pragma once

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/Task.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

struct HttpHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // http or https only
    std::vector<HttpHeader> headers;
    std::string body;  // bytes
    // The whole exchange, redirects included, must end within `timeout`; and it fails when no
    // byte moves in either direction for `idleTimeout`. Unset means no limit.
    std::optional<concurrency::Duration> timeout;
    std::optional<concurrency::Duration> idleTimeout;
    bool followRedirects = true;
    std::size_t maxResponseBytes = 64 * 1024 * 1024;
};

struct HttpResponse {
    int status = 0;
    std::vector<HttpHeader> headers;  // names in lower case, in the order received
    std::string body;
    std::string url;  // after redirects

    std::optional<std::string> header(std::string_view name) const;  // case-insensitive
};

enum class HttpError {
    invalidURL,
    unsupportedScheme,
    invalidHeader,
    insecureCredentials,
    cannotFindHost,
    cannotConnect,
    timedOut,
    secureConnectionFailed,
    tooManyRedirects,
    responseTooLarge,
    cancelled,
    networkFailure,
};

constexpr std::string_view description(HttpError error) {
    switch (error) {
        case HttpError::invalidURL: return "The URL is not valid.";
        case HttpError::unsupportedScheme: return "Only http and https URLs are supported.";
        case HttpError::invalidHeader: return "A request header contains a line break or NUL character.";
        case HttpError::insecureCredentials: return "Credentials are only sent over https or to this computer.";
        case HttpError::cannotFindHost: return "A server with the specified hostname could not be found.";
        case HttpError::cannotConnect: return "Could not connect to the server.";
        case HttpError::timedOut: return "The request timed out.";
        case HttpError::secureConnectionFailed: return "A secure connection to the server could not be made.";
        case HttpError::tooManyRedirects: return "There were too many redirects.";
        case HttpError::responseTooLarge: return "The response is too large.";
        case HttpError::cancelled: return "The request was cancelled.";
        case HttpError::networkFailure: return "The network connection was lost.";
    }
    return "";
}

using HttpOutcome = std::expected<HttpResponse, HttpError>;

// Cancels a request in flight; its completion then reports `cancelled`.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    void cancel() const {
        if (cancel_) cancel_();
    }

private:
    std::function<void()> cancel_;
};

// Asynchronous HTTP/1.1 and HTTP/2 requests. Any status is a response (errors are transport
// failures only). Request headers are checked: a value holding CR, LF or NUL is refused, never
// sent. Redirects are followed up to 10 times; an Authorization header is dropped when a redirect
// leads to another scheme, host or port, and a request carrying one is refused over plain http
// unless it goes to this computer.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // `completion` runs once on `executor`. Destroying a client ends its requests as cancelled;
    // their handles must not be used after that.
    virtual HttpRequestHandle send(HttpRequest request, concurrency::Executor& executor,
                                   std::function<void(HttpOutcome)> completion) = 0;

    // As a task on the caller's executor; cancelling the task cancels the request.
    concurrency::Task<HttpOutcome> perform(HttpRequest request);

    // The process-wide client (libcurl on a thread of its own).
    static HttpClient& shared();
    static std::unique_ptr<HttpClient> make();

    // Checks a request the way send() does before anything goes on the network.
    static std::optional<HttpError> validate(const HttpRequest& request);
};

}  // namespace platform::services
