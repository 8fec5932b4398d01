#pragma once

#include "Platform/Concurrency/Executor.h"

#include <functional>
#include <memory>

namespace platform::concurrency {

// A one-shot or repeating timer whose handler runs on the given executor. The timer stops when
// cancelled or destroyed; a handler already running finishes, none starts afterwards.
class Timer {
public:
    Timer() = default;
    Timer(Timer&&) noexcept = default;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    [[nodiscard]] static Timer oneShot(Executor& executor, Duration delay, std::function<void()> handler);
    // Fires every `interval` (measured from the previous firing) until cancelled.
    [[nodiscard]] static Timer repeating(Executor& executor, Duration interval, std::function<void()> handler);

    void cancel();
    // True until a one-shot timer has fired or any timer was cancelled.
    bool isActive() const;

    struct Core;

private:
    explicit Timer(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    std::shared_ptr<Core> core_;
};

}  // namespace platform::concurrency
