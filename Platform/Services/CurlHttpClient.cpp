/*
 * Runs HTTP and HTTPS requests with libcurl on one background thread per client and posts each
 * outcome to the executor given with the request. send() checks and queues a request; the loop in
 * run() passes it to begin(), which sets up a curl handle for one hop, and finishHop() then
 * delivers the response, fails, or calls begin() again for a redirect. A Transfer carries the
 * request through all of this and has one owner at a time. The queue and the stop flag are shared
 * under the mutex, while active transfers belong to the client thread.
 */
#include "Platform/Services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace platform::services {

using namespace platform::concurrency;

namespace {

std::string lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return lowercase(a) == lowercase(b); }

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
};

// Parses an absolute URL, or resolves `url` against `base` when one is given.
std::optional<std::pair<std::string, UrlParts>> parseUrl(const std::string& url, const std::string* base = nullptr) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return std::nullopt;
    std::optional<std::pair<std::string, UrlParts>> result;
    bool ok = true;
    // Setting a second URL on the same handle resolves it against the first: base path /x/y with
    // "z" gives /x/z, while an absolute URL replaces the base. The flag lets unknown schemes
    // parse, so callers can tell an unsupported scheme from a malformed URL.
    if (base != nullptr) ok = curl_url_set(handle, CURLUPART_URL, base->c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    ok = ok && curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    if (ok) {
        char* full = nullptr;
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(handle, CURLUPART_URL, &full, 0) == CURLUE_OK &&
            curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            curl_url_get(handle, CURLUPART_HOST, &host, 0);  // file: URLs have none
            // Fills in 80 or 443 when the URL names no port, so finishHop() sees an explicit 443
            // and an omitted port on https as the same origin.
            curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
            result = std::make_pair(std::string(full), UrlParts{lowercase(scheme), host ? lowercase(host) : "",
                                                                port ? std::string(port) : ""});
        }
        curl_free(full);
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(handle);
    return result;
}

// Expects the lowercased host from parseUrl(). ".localhost" is ten characters long, so the size
// check demands something in front of it: "app.localhost" passes, ".localhost" alone does not.
bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.rfind("127.", 0) == 0 ||
           (host.size() > 10 && host.ends_with(".localhost"));
}

// Accepts ASCII from 33 to 126 except the separators listed, so a name cannot hold a colon, a
// blank or a line break. validate() applies this to the request method as well.
bool isValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (c <= 32 || c >= 127 || c == ':' || c == '(' || c == ')' || c == '<' || c == '>' || c == '@' ||
            c == ',' || c == ';' || c == '\\' || c == '"' || c == '/' || c == '[' || c == ']' || c == '?' ||
            c == '=' || c == '{' || c == '}') {
            return false;
        }
    }
    return true;
}

bool hasAuthorization(const std::vector<HttpHeader>& headers) {
    return std::any_of(headers.begin(), headers.end(),
                       [](const HttpHeader& h) { return equalsIgnoringCase(h.name, "authorization"); });
}

// One request from send() to its outcome, across all redirect hops. curl's callbacks keep a raw
// pointer to it, so it lives on the heap and only its unique_ptr moves.
struct Transfer {
    HttpRequest request;
    Executor* executor = nullptr;
    std::function<void(HttpOutcome)> completion;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

    std::string url;  // current hop
    UrlParts parts;
    int redirects = 0;
    Clock::time_point started;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;

    HttpResponse response;
    bool tooLarge = false;
    bool idleExpired = false;
    curl_off_t lastProgressBytes = -1;
    Clock::time_point lastProgressAt;

    ~Transfer() {
        // The easy handle must be out of the multi handle by now; the paths that drop an active
        // transfer call curl_multi_remove_handle() first.
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};

// Returning a count other than length makes curl fail the transfer, and tooLarge tells finishHop()
// why. With a limit of 100 and 90 bytes stored, a chunk of 10 still fits, while a chunk of 11
// aborts before any of it is stored.
size_t onBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const size_t length = size * count;
    if (transfer->response.body.size() + length > transfer->request.maxResponseBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer
    }
    transfer->response.body.append(data, length);
    return length;
}

// curl passes one header line per call, not null-terminated and with its line ending. Names are
// stored in lowercase, which HttpResponse::header() relies on, and repeated headers are kept in
// order of arrival. The blank line that ends the headers has no colon and is ignored.
size_t onHeader(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const size_t length = size * count;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        transfer->response.headers.clear();  // a new response (after an interim 1xx)
        return length;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return length;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    transfer->response.headers.push_back({lowercase(line.substr(0, colon)), std::string(value)});
    return length;
}

// A non-zero return makes curl abort. The idle clock restarts whenever the byte total changes:
// with an idle timeout of 30 s and a total stuck since second 10, the first call at or after
// second 40 ends the transfer. curl may call this only about once a second when nothing moves, so
// the limit is not exact.
int onProgress(void* context, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(context);
    if (transfer->cancelled->load()) return 1;
    if (!transfer->request.idleTimeout) return 0;
    const auto now = Clock::now();
    const curl_off_t moved = downloaded + uploaded;
    if (moved != transfer->lastProgressBytes) {
        transfer->lastProgressBytes = moved;
        transfer->lastProgressAt = now;
        return 0;
    }
    if (now - transfer->lastProgressAt >= *transfer->request.idleTimeout) {
        transfer->idleExpired = true;
        return 1;
    }
    return 0;
}

// Sees failures from curl itself: finishHop() has already dealt with cancellation, size and idle
// aborts, whose curl codes would otherwise end up as networkFailure.
HttpError fromCurl(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::cannotFindHost;
        case CURLE_COULDNT_CONNECT: return HttpError::cannotConnect;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::timedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return HttpError::secureConnectionFailed;
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::unsupportedScheme;
        case CURLE_URL_MALFORMAT: return HttpError::invalidURL;
        default: return HttpError::networkFailure;
    }
}

std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') {
            list = std::string(value) + "," + list;
            break;
        }
    }
    return list;
}

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        noProxy_ = noProxyList();
        // Started last, because run() uses multi_ and noProxy_.
        thread_ = std::thread([this] { run(); });
    }

    ~CurlHttpClient() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // The wakeup cuts short the poll in run(). The multi handle may be freed only after the
        // join, since the thread uses it until its end.
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    HttpRequestHandle send(HttpRequest request, Executor& executor,
                           std::function<void(HttpOutcome)> completion) override {
        if (auto error = validate(request)) {
            // An early refusal goes through the executor like any other outcome, and nothing is
            // queued.
            executor.post([completion, error = *error] { completion(std::unexpected(error)); });
            return {};
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->executor = &executor;
        transfer->completion = std::move(completion);
        auto cancelled = transfer->cancelled;
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
        // The flag is set before the wakeup so that the woken loop finds it. The handle keeps a
        // plain pointer to the client, which must therefore outlive any cancel call.
        return HttpRequestHandle([this, cancelled] {
            cancelled->store(true);
            curl_multi_wakeup(multi_);
        });
    }

private:
    // Everything below runs on the client's own thread.
    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Taking the whole queue under the lock lets begin() run without it, so send() is
                // not held up by curl work.
                incoming.swap(incoming_);
            }
            for (auto& transfer : incoming) begin(std::move(transfer), true);
            sweepCancelled();
            int running = 0;
            curl_multi_perform(multi_, &running);
            while (CURLMsg* message = curl_multi_info_read(multi_, &running)) {
                // Both values are copied into the arguments, since message is no longer valid once
                // finishHop() removes the easy handle.
                if (message->msg == CURLMSG_DONE) finishHop(message->easy_handle, message->data.result);
            }
            curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        // Shutting down: whatever is still in flight ends as cancelled.
        for (auto& [easy, transfer] : active_) {
            curl_multi_remove_handle(multi_, easy);
            fail(std::move(transfer), HttpError::cancelled);
        }
        active_.clear();
        std::lock_guard lock(mutex_);
        for (auto& transfer : incoming_) fail(std::move(transfer), HttpError::cancelled);
        incoming_.clear();
    }

    // The outcome is built on the executor: building an error-holding std::expected here trips a
    // false maybe-uninitialized warning in GCC 12.
    static void fail(std::unique_ptr<Transfer> transfer, HttpError error) {
        // The transfer and its curl handle are destroyed when this returns, while the job may run
        // later. The job therefore takes along the callback and not the transfer.
        Executor* executor = transfer->executor;
        auto completion = std::move(transfer->completion);
        executor->post([completion = std::move(completion), error] { completion(std::unexpected(error)); });
    }

    static void complete(std::unique_ptr<Transfer> transfer, HttpOutcome outcome) {
        Executor* executor = transfer->executor;
        auto completion = std::move(transfer->completion);
        executor->post([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
            completion(std::move(outcome));
        });
    }

    // Ends cancelled transfers on the next pass of the loop instead of waiting for curl to call
    // onProgress().
    void sweepCancelled() {
        for (auto it = active_.begin(); it != active_.end();) {
            if (it->second->cancelled->load()) {
                curl_multi_remove_handle(multi_, it->first);
                fail(std::move(it->second), HttpError::cancelled);
                it = active_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Starts a hop: the first request, or the next one after a redirect.
    void begin(std::unique_ptr<Transfer> transfer, bool first) {
        if (transfer->cancelled->load()) return fail(std::move(transfer), HttpError::cancelled);
        if (first) {
            // Relies on validate() having parsed this same URL in send().
            auto parsed = parseUrl(transfer->request.url);
            transfer->url = parsed->first;
            transfer->parts = parsed->second;
            transfer->started = Clock::now();
        }
        const HttpRequest& request = transfer->request;
        std::optional<long> timeoutMs;
        if (request.timeout) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *request.timeout - (Clock::now() - transfer->started));
            // The hop gets what is left: a 30 s timeout with 12.5 s used gives 17500 ms. Zero must
            // not reach curl, for which it means no timeout, so less than a millisecond left also
            // counts as expired.
            if (left.count() <= 0) return fail(std::move(transfer), HttpError::timedOut);
            timeoutMs = static_cast<long>(left.count());
        }
        // A fresh handle per hop keeps options of the previous one, such as a POST body, from
        // carrying over. finishHop() has already taken the old handle out of the multi handle.
        if (transfer->easy) curl_easy_cleanup(transfer->easy);
        if (transfer->headerList) curl_slist_free_all(transfer->headerList);
        // Without this the destructor would free the old list again if the hop fails early, and
        // the appends below would extend freed memory.
        transfer->headerList = nullptr;
        transfer->response = HttpResponse{};
        // No byte total is negative, so the first onProgress() call of the hop counts as progress.
        transfer->lastProgressBytes = -1;
        transfer->lastProgressAt = Clock::now();
        CURL* easy = curl_easy_init();
        transfer->easy = easy;
        if (easy == nullptr) return fail(std::move(transfer), HttpError::networkFailure);

        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, so headers can be checked per hop
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy_.c_str());
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        // Without this curl would not call onProgress(), and a stalled transfer would not hit
        // idleTimeout.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (timeoutMs) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, *timeoutMs);
        if (request.idleTimeout) {
            auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(*request.idleTimeout).count();
            // Applies the idle limit to connecting as well. The minimum is 1 because 0 selects
            // curl's default connect timeout; a limit of 0.5 ms would otherwise truncate to 0.
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(idle, 1)));
        }

        const std::string method = request.method;
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method != "GET" || !request.body.empty()) {
            // POSTFIELDS makes the request a POST, and CUSTOMREQUEST replaces only the verb: a PUT
            // with a body needs both, a DELETE without one just the verb, and a GET without a body
            // neither.
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
            if (method == "POST" || !request.body.empty()) {
                // The explicit size lets the body contain null bytes. curl does not copy the data,
                // so request.body must stay unchanged until the hop is over.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            }
        }
        bool hasContentType = false;
        for (const auto& header : request.headers) {
            if (equalsIgnoringCase(header.name, "content-type")) hasContentType = true;
            // "Name;" is curl's spelling of a header with an empty value; curl would drop a value of
            // blanks only (which HTTP reads as empty anyway) instead of sending it.
            const bool blank = header.value.find_first_not_of(" \t") == std::string::npos;
            std::string line = blank ? header.name + ";" : header.name + ": " + header.value;
            transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
        }
        if (!request.body.empty() && !hasContentType) {
            // Without this curl would claim a form body.
            transfer->headerList = curl_slist_append(transfer->headerList, "Content-Type:");
        }
        // Suppresses the "Expect: 100-continue" that curl adds to larger uploads, which would make
        // it wait for an interim answer before sending the body.
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

        curl_multi_add_handle(multi_, easy);
        active_.emplace(easy, std::move(transfer));
    }

    void finishHop(CURL* easy, CURLcode result) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active_.erase(it);
        curl_multi_remove_handle(multi_, easy);

        // Reasons recorded by this client are checked before curl's result, which for such aborts
        // is only a generic write or callback error. A cancel that arrives after the last byte
        // still wins.
        if (transfer->cancelled->load()) return fail(std::move(transfer), HttpError::cancelled);
        if (transfer->tooLarge) return fail(std::move(transfer), HttpError::responseTooLarge);
        if (transfer->idleExpired) return fail(std::move(transfer), HttpError::timedOut);
        if (result != CURLE_OK) return fail(std::move(transfer), fromCurl(result));

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->response.status = static_cast<int>(status);
        transfer->response.url = transfer->url;

        const bool isRedirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        auto location = transfer->response.header("location");
        if (!transfer->request.followRedirects || !isRedirect || !location) {
            // Moved out first, because transfer is itself moved in the call below.
            HttpResponse response = std::move(transfer->response);
            return complete(std::move(transfer), std::move(response));
        }
        // Ten redirects are followed; the eleventh fails.
        if (++transfer->redirects > 10) return fail(std::move(transfer), HttpError::tooManyRedirects);
        auto next = parseUrl(*location, &transfer->url);
        if (!next) return fail(std::move(transfer), HttpError::invalidURL);
        if ((next->second.scheme != "http" && next->second.scheme != "https") || next->second.host.empty()) {
            return fail(std::move(transfer), HttpError::unsupportedScheme);
        }
        HttpRequest& request = transfer->request;
        const UrlParts& from = transfer->parts;
        const UrlParts& to = next->second;
        const bool sameOrigin = from.scheme == to.scheme && from.host == to.host && from.port == to.port;
        const bool insecureTarget = to.scheme == "http" && !isLoopbackHost(to.host);
        // The headers are removed from the request itself, so a later hop back to the first origin
        // does not regain them. The second condition also covers plain http that stays on one
        // origin: cookies are dropped there too, unless the host is loopback.
        if (!sameOrigin || insecureTarget) {
            // Credentials stay with the origin they were meant for.
            std::erase_if(request.headers, [](const HttpHeader& h) {
                return equalsIgnoringCase(h.name, "authorization") || equalsIgnoringCase(h.name, "cookie");
            });
        }
        // 303 turns everything but HEAD into GET, 301 and 302 do so for POST only, and 307 and 308
        // keep method and body. A PUT therefore stays a PUT after 302 and becomes a GET after 303.
        if (status == 303 ? request.method != "HEAD" : (status <= 302 && request.method == "POST")) {
            request.method = "GET";
            request.body.clear();
            std::erase_if(request.headers, [](const HttpHeader& h) {
                return equalsIgnoringCase(h.name, "content-type") || equalsIgnoringCase(h.name, "content-length") ||
                       equalsIgnoringCase(h.name, "content-encoding");
            });
        }
        transfer->url = next->first;
        transfer->parts = next->second;
        begin(std::move(transfer), false);
    }

    CURLM* multi_ = nullptr;
    std::string noProxy_;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    // Used by the client thread only, so it needs no lock. The key is the handle curl names in its
    // messages.
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
};

}  // namespace

// onHeader() stores names in lowercase, so only the wanted one is converted. The first of repeated
// headers is returned.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
    const std::string wanted = lowercase(name);
    for (const auto& header : headers)
        if (header.name == wanted) return header.value;
    return std::nullopt;
}

std::optional<HttpError> HttpClient::validate(const HttpRequest& request) {
    for (const auto& header : request.headers) {
        if (!isValidHeaderName(header.name)) return HttpError::invalidHeader;
        // The length is given because the null byte would otherwise end the literal. A line break
        // in a value would start another header line.
        if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            return HttpError::invalidHeader;
        }
    }
    if (request.method.empty() || !isValidHeaderName(request.method)) return HttpError::invalidURL;
    if (request.url.find_first_of(std::string_view("\r\n\0 ", 4)) != std::string::npos) return HttpError::invalidURL;
    auto parsed = parseUrl(request.url);
    if (!parsed) return HttpError::invalidURL;
    const UrlParts& parts = parsed->second;
    if (parts.scheme != "http" && parts.scheme != "https") return HttpError::unsupportedScheme;
    if (parts.host.empty()) return HttpError::invalidURL;
    if (parts.scheme == "http" && hasAuthorization(request.headers) && !isLoopbackHost(parts.host)) {
        return HttpError::insecureCredentials;
    }
    return std::nullopt;
}

HttpClient& HttpClient::shared() {
    static CurlHttpClient client;
    return client;
}

std::unique_ptr<HttpClient> HttpClient::make() { return std::make_unique<CurlHttpClient>(); }

concurrency::Task<HttpOutcome> HttpClient::perform(HttpRequest request) {
    Executor* executor = co_await currentTaskExecutor();
    CancellationToken token = co_await currentTaskToken();
    // The coroutine frame holds this too, so the registration lives until the outcome has arrived.
    auto registration = std::make_shared<CancellationRegistration>();
    // Named, not written inside the co_await: GCC 12 destroys such a lambda twice.
    auto starter = [this, &request, executor, token, registration](Resolver<HttpOutcome> resolve) {
        // request is captured by reference; it is still alive here because the coroutine stays
        // suspended in the co_await below.
        HttpRequestHandle handle =
            send(std::move(request), *executor, [resolve](HttpOutcome outcome) { resolve(std::move(outcome)); });
        *registration = token.onCancel([handle] { handle.cancel(); });
    };
    HttpOutcome outcome = co_await awaitCompletion<HttpOutcome>(std::move(starter));
    co_return outcome;
}

}  // namespace platform::services
