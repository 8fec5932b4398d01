#include "Platform/Concurrency/Timer.h"

#include <algorithm>
#include <mutex>

namespace platform::concurrency {

struct Timer::Core : std::enable_shared_from_this<Core> {
    Core(Executor& executor, Duration interval, bool repeats, std::function<void()> handler)
        : executor(executor), interval(interval), repeats(repeats), handler(std::move(handler)) {}

    Executor& executor;
    const Duration interval;
    const bool repeats;
    std::function<void()> handler;

    std::mutex mutex;
    bool active = true;
    DelayedJobId pending = 0;

    void arm() {
        std::lock_guard lock(mutex);
        if (!active) return;
        pending = executor.postAfter(interval, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->fire();
        });
    }

    void fire() {
        {
            std::lock_guard lock(mutex);
            if (!active) return;
            pending = 0;
            if (!repeats) active = false;
        }
        handler();
        if (repeats) arm();
    }

    void cancel() {
        DelayedJobId id;
        {
            std::lock_guard lock(mutex);
            active = false;
            id = pending;
            pending = 0;
        }
        if (id != 0) executor.cancelDelayed(id);
    }
};

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        core_ = std::move(other.core_);
    }
    return *this;
}

Timer::~Timer() { cancel(); }

Timer Timer::oneShot(Executor& executor, Duration delay, std::function<void()> handler) {
    auto core = std::make_shared<Core>(executor, delay, false, std::move(handler));
    core->arm();
    return Timer(std::move(core));
}

Timer Timer::repeating(Executor& executor, Duration interval, std::function<void()> handler) {
    // A zero interval would fire forever without time passing.
    interval = std::max<Duration>(interval, std::chrono::milliseconds(1));
    auto core = std::make_shared<Core>(executor, interval, true, std::move(handler));
    core->arm();
    return Timer(std::move(core));
}

void Timer::cancel() {
    if (core_) core_->cancel();
}

bool Timer::isActive() const {
    if (!core_) return false;
    std::lock_guard lock(core_->mutex);
    return core_->active;
}

}  // namespace platform::concurrency
