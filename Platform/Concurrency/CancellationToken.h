#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace platform::concurrency {

// The error a cancelled operation reports.
enum class CancellationError { cancelled };

constexpr std::string_view description(CancellationError) { return "The operation was cancelled."; }

namespace detail {
struct CancellationState;
}

// Keeps a cancellation callback registered; unregisters it when destroyed or reset.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::shared_ptr<detail::CancellationState> state, std::uint64_t id);
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    void reset();

private:
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// Read side of a cancellation. A default-constructed token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    bool isCancelled() const;
    bool canBeCancelled() const { return state_ != nullptr; }

    // Calls `callback` once when cancellation is requested, on the thread that requests it; at once
    // (on this thread) when it already was. The callback must not block.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

// Write side: requests cancellation of every token made from it.
class CancellationSource {
public:
    CancellationSource();

    CancellationToken token() const { return CancellationToken(state_); }
    void cancel() const;
    bool isCancelled() const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace platform::concurrency
