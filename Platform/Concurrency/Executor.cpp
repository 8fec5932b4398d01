/*
 * Holds the process-wide pointer to the main executor, which is borrowed and never deleted here.
 */
#include "Platform/Concurrency/Executor.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform::concurrency {

namespace {
std::atomic<Executor*> gMainExecutor{nullptr};
}

Executor& mainExecutor() {
    // Pairs with the release store in setMainExecutor(): a thread that sees the pointer also sees
    // the executor fully constructed.
    Executor* executor = gMainExecutor.load(std::memory_order_acquire);
    if (executor == nullptr) {
        std::fputs("platform::concurrency: mainExecutor() used before setMainExecutor()\n", stderr);
        std::abort();
    }
    return *executor;
}

void setMainExecutor(Executor* executor) { gMainExecutor.store(executor, std::memory_order_release); }

bool hasMainExecutor() { return gMainExecutor.load(std::memory_order_acquire) != nullptr; }

}  // namespace platform::concurrency
