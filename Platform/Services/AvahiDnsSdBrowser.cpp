/*
 * Browses for services of one DNS-SD type through Avahi and reports what it finds as events posted
 * to the caller's executor. start() sets up a poll thread and a client; once the client runs,
 * onClient() creates the browser, onBrowse() opens a resolver per service name, and onResolve()
 * turns the answers into events. The resolver table belongs to the poll thread, so stop() ends
 * that thread before freeing the Avahi objects. A flag shared with the posted jobs drops events
 * still queued at a stop.
 */
#include "Platform/Services/DnsSdBrowser.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <atomic>
#include <mutex>

namespace platform::services {

using namespace platform::concurrency;

namespace {

constexpr std::size_t kMaxTxtEntries = 64;
constexpr std::size_t kMaxTxtEntryBytes = 255;

// Removes at most one dot: "_http._tcp." becomes "_http._tcp", and "." becomes empty, which
// start() treats as no domain given.
std::string withoutTrailingDot(std::string text) {
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Splits each entry at its first '=': "a=b=c" gives key "a" with value "b=c", and "a" alone gives
// an empty value. Entries without a key are skipped and do not count towards the limit, while
// repeated keys do. A null list gives an empty map.
std::map<std::string, std::string> txtMap(AvahiStringList* list) {
    std::map<std::string, std::string> result;
    std::size_t entries = 0;
    for (AvahiStringList* item = list; item != nullptr && entries < kMaxTxtEntries; item = avahi_string_list_get_next(item)) {
        const auto* bytes = reinterpret_cast<const char*>(avahi_string_list_get_text(item));
        const std::size_t size = std::min(avahi_string_list_get_size(item), kMaxTxtEntryBytes);
        std::string_view entry(bytes, size);
        auto equals = entry.find('=');
        std::string key(entry.substr(0, equals));
        if (key.empty()) continue;
        std::string value = equals == std::string_view::npos ? std::string() : std::string(entry.substr(equals + 1));
        result.emplace(std::move(key), std::move(value));  // the first of repeated keys wins
        ++entries;
    }
    return result;
}

class AvahiDnsSdBrowser final : public DnsSdBrowser {
public:
    // The Avahi callbacks hold a plain pointer to this object, so the poll thread has to be gone
    // before the members are destroyed.
    ~AvahiDnsSdBrowser() override { stop(); }

    std::expected<void, DnsSdError> start(std::string type, std::string domain, Executor& executor,
                                          Handler handler) override {
        std::lock_guard lock(mutex_);
        if (poll_ != nullptr) return std::unexpected(DnsSdError::alreadyBrowsing);
        type = withoutTrailingDot(std::move(type));
        domain = withoutTrailingDot(std::move(domain));
        // "_http._tcp" passes; "_http" lacks the protocol label and "http._tcp" the leading
        // underscore, so both are refused before any member changes.
        if (type.empty() || type.front() != '_' || type.find("._") == std::string::npos) {
            return std::unexpected(DnsSdError::invalidServiceType);
        }
        type_ = type;
        domain_ = domain.empty() ? "local" : domain;
        executor_ = &executor;
        handler_ = std::move(handler);
        // Each run gets its own flag. Setting the old one back to true would let events still
        // queued from the previous run reach the handler.
        alive_ = std::make_shared<std::atomic<bool>>(true);

        poll_ = avahi_threaded_poll_new();
        if (poll_ == nullptr) {
            emitFailure(DnsSdEvent::Kind::browseFailed, "", AVAHI_ERR_NO_MEMORY);
            return {};
        }
        int error = 0;
        // NO_FAIL lets the client be created while the daemon is absent; it then waits in the
        // connecting state. onClient() may be called before this returns, on the calling thread
        // and with mutex_ held, so the callbacks must not lock mutex_.
        client_ = avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, &AvahiDnsSdBrowser::onClient,
                                   this, &error);
        if (client_ == nullptr) {
            emitFailure(DnsSdEvent::Kind::browseFailed, "", error);
            return {};
        }
        avahi_threaded_poll_start(poll_);
        return {};
    }

    void stop() override {
        AvahiThreadedPoll* poll = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (poll_ == nullptr) return;
            if (alive_) alive_->store(false);
            poll = poll_;
        }
        // Waits for the poll thread to end, so the code below can touch resolvers_ and browser_
        // without a lock. poll_ stays set until everything is freed, so a start() in the meantime
        // gets alreadyBrowsing.
        avahi_threaded_poll_stop(poll);
        // Resolvers and browser go before the client, because freeing the client also frees
        // whatever is still attached to it and these pointers would dangle. The poll object goes
        // last, since the client is built on it.
        for (auto& [name, entry] : resolvers_) avahi_service_resolver_free(entry.resolver);
        resolvers_.clear();
        if (browser_) avahi_service_browser_free(browser_);
        browser_ = nullptr;
        if (client_) avahi_client_free(client_);
        client_ = nullptr;
        avahi_threaded_poll_free(poll);
        std::lock_guard lock(mutex_);
        poll_ = nullptr;
    }

    bool isRunning() const override {
        std::lock_guard lock(mutex_);
        return poll_ != nullptr;
    }

private:
    struct Instance {
        AvahiServiceResolver* resolver = nullptr;
        int count = 0;  // one per interface and protocol it was seen on
    };

    // The job copies the handler and the flag and does not touch this object, so it may run after
    // the browser is destroyed.
    void emit(DnsSdEvent event) {
        executor_->post([handler = handler_, alive = alive_, event = std::move(event)] {
            if (alive->load()) handler(event);
        });
    }

    void emitFailure(DnsSdEvent::Kind kind, const std::string& name, int error) {
        DnsSdEvent event{kind, name, type_, domain_};
        event.errorCode = error;
        event.errorMessage = avahi_strerror(error);
        emit(std::move(event));
    }

    // Callbacks below run on the poll thread.
    static void onClient(AvahiClient* client, AvahiClientState state, void* context) {
        auto* self = static_cast<AvahiDnsSdBrowser*>(context);
        // The running state can be entered more than once, for example after a host name change;
        // the null check keeps a second browser from being created. The client parameter is used
        // because client_ may not be assigned yet.
        if (state == AVAHI_CLIENT_S_RUNNING && self->browser_ == nullptr) {
            self->browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                       self->type_.c_str(), self->domain_.c_str(),
                                                       static_cast<AvahiLookupFlags>(0), &AvahiDnsSdBrowser::onBrowse, self);
            if (self->browser_ == nullptr) {
                self->emitFailure(DnsSdEvent::Kind::browseFailed, "", avahi_client_errno(client));
            }
        } else if (state == AVAHI_CLIENT_FAILURE) {
            self->emitFailure(DnsSdEvent::Kind::browseFailed, "", avahi_client_errno(client));
        } else if (state == AVAHI_CLIENT_CONNECTING && self->browser_ == nullptr) {
            // Not final: the client keeps waiting, and browsing starts if the daemon appears
            // later.
            self->emitFailure(DnsSdEvent::Kind::browseFailed, "", AVAHI_ERR_NO_DAEMON);
        }
    }

    static void onBrowse(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                         AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                         AvahiLookupResultFlags, void* context) {
        auto* self = static_cast<AvahiDnsSdBrowser*>(context);
        switch (event) {
            case AVAHI_BROWSER_NEW: {
                // Avahi reports a service once per interface and protocol. With two sightings,
                // count goes from 0 to 1 and found is emitted, then from 1 to 2 and nothing
                // happens; the first removal brings it back to 1, and the second, at 0, emits
                // removed.
                Instance& instance = self->resolvers_[name];
                if (instance.count++ > 0) return;
                self->emit({DnsSdEvent::Kind::found, name, type, domain});
                // Host name, port and TXT only: the address is not needed and may not be published.
                instance.resolver = avahi_service_resolver_new(
                    avahi_service_browser_get_client(browser), interface, protocol, name, type, domain,
                    AVAHI_PROTO_UNSPEC, AVAHI_LOOKUP_NO_ADDRESS, &AvahiDnsSdBrowser::onResolve, self);
                // The entry stays without a resolver, so later sightings and removals are still
                // counted; the null check on removal allows for it.
                if (instance.resolver == nullptr) {
                    self->emitFailure(DnsSdEvent::Kind::resolveFailed, name,
                                      avahi_client_errno(avahi_service_browser_get_client(browser)));
                }
                break;
            }
            case AVAHI_BROWSER_REMOVE: {
                auto it = self->resolvers_.find(name);
                if (it == self->resolvers_.end() || --it->second.count > 0) return;
                if (it->second.resolver) avahi_service_resolver_free(it->second.resolver);
                self->resolvers_.erase(it);
                self->emit({DnsSdEvent::Kind::removed, name, type, domain});
                break;
            }
            case AVAHI_BROWSER_FAILURE:
                self->emitFailure(DnsSdEvent::Kind::browseFailed, "",
                                  avahi_client_errno(avahi_service_browser_get_client(browser)));
                break;
            case AVAHI_BROWSER_ALL_FOR_NOW:
            case AVAHI_BROWSER_CACHE_EXHAUSTED: break;
        }
    }

    static void onResolve(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                          const char* name, const char* type, const char* domain, const char* hostName,
                          const AvahiAddress*, uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                          void* context) {
        auto* self = static_cast<AvahiDnsSdBrowser*>(context);
        if (event == AVAHI_RESOLVER_FOUND) {
            DnsSdEvent resolved{DnsSdEvent::Kind::resolved, name, type, domain};
            if (hostName != nullptr) resolved.hostName = std::string(hostName);
            if (port > 0) resolved.port = port;
            resolved.txt = txtMap(txt);
            // The resolver stays open after an answer, so one service can produce several resolved
            // events when its data changes.
            self->emit(std::move(resolved));
        } else {
            self->emitFailure(DnsSdEvent::Kind::resolveFailed, name,
                              avahi_client_errno(avahi_service_resolver_get_client(resolver)));
        }
    }

    mutable std::mutex mutex_;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<std::string, Instance> resolvers_;  // poll thread only (and stop(), after the poll stopped)
    std::string type_;
    std::string domain_;
    Executor* executor_ = nullptr;
    Handler handler_;
    std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace

std::unique_ptr<DnsSdBrowser> DnsSdBrowser::make() { return std::make_unique<AvahiDnsSdBrowser>(); }

}  // namespace platform::services
