#pragma once
// --after-ms: the window kept running for a while before it is written, as a real window runs:
// its frames come when they are due, on a frame clock that follows real time, while the
// application's timers and tasks go on in the event loop. A clock that counts (a running span's
// time so far) is written as it reads that much later.
#include "Platform/Concurrency/Task.h"
#include "Platform/Host/Content.h"

namespace skorvel::snapshot {

// Runs `content` for `milliseconds` of real time from `frameClock` (the run's frame clock, moved
// on with it).
platform::concurrency::Task<void> keepRunning(platform::host::Content& content, double& frameClock, int milliseconds);

}  // namespace skorvel::snapshot
