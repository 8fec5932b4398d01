/*
 * Keeps cancellation in one shared state that sources and tokens own and registrations watch
 * through a weak pointer. Tokens add callbacks to its map; cancel() sets the flag, takes the whole
 * map and runs it on the calling thread. Callbacks run with the mutex released, so they may
 * register, reset or cancel in turn.
 */
#include "Platform/Concurrency/CancellationToken.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace platform::concurrency {

namespace detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    // Starts at 1 because id 0 marks an empty registration.
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks;
};
}  // namespace detail

CancellationRegistration::CancellationRegistration(std::shared_ptr<detail::CancellationState> state, std::uint64_t id)
    : state_(std::move(state)), id_(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
    other.id_ = 0;
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        reset();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() { reset(); }

void CancellationRegistration::reset() {
    if (id_ != 0) {
        // If the state is gone, or cancel() has already taken the map, nothing is left to erase.
        if (auto state = state_.lock()) {
            std::lock_guard lock(state->mutex);
            state->callbacks.erase(id_);
        }
    }
    id_ = 0;
    state_.reset();
}

bool CancellationToken::isCancelled() const { return state_ && state_->cancelled.load(std::memory_order_acquire); }

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
    if (!state_) return {};
    {
        std::lock_guard lock(state_->mutex);
        // Read under the mutex that cancel() holds while it sets the flag: a callback either
        // enters the map before the swap or runs below, so none is missed.
        if (!state_->cancelled.load(std::memory_order_acquire)) {
            std::uint64_t id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return CancellationRegistration(state_, id);
        }
    }
    callback();
    return {};
}

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationSource::cancel() const {
    std::map<std::uint64_t, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        // Of several racing calls, only the one that reads false here goes on to run the
        // callbacks.
        if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
        callbacks.swap(state_->callbacks);
    }
    for (auto& [id, callback] : callbacks) callback();
}

bool CancellationSource::isCancelled() const { return state_->cancelled.load(std::memory_order_acquire); }

}  // namespace platform::concurrency
