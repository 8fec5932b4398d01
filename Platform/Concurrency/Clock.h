#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform::concurrency {

// Every executor measures time on a monotonic clock; the manual executor substitutes a virtual one.
using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = Clock::duration;

// A unit of work. Move-only so that jobs can own what they carry.
using Job = std::move_only_function<void()>;

// Identifies a delayed job so that it can be withdrawn before it runs. 0 is never a valid id.
using DelayedJobId = std::uint64_t;

}  // namespace platform::concurrency
