/*
 * Checks when a callback registered through a token runs: on the first cancel, at once if the
 * source is already cancelled, and not at all once its registration is gone.
 */
#include "Platform/Concurrency/CancellationToken.h"

#include <gtest/gtest.h>

using namespace platform::concurrency;

TEST(CancellationTokenTests, CallbacksRunOnceOnCancel) {
    CancellationSource source;
    auto token = source.token();
    int calls = 0;
    // The registration is kept in a variable because letting it go would withdraw the callback.
    auto registration = token.onCancel([&] { ++calls; });
    EXPECT_FALSE(token.isCancelled());
    source.cancel();
    source.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(calls, 1);
}

TEST(CancellationTokenTests, RegisteringAfterCancelRunsAtOnce) {
    CancellationSource source;
    source.cancel();
    int calls = 0;
    auto registration = source.token().onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(CancellationTokenTests, DroppedRegistrationIsNotCalled) {
    CancellationSource source;
    int calls = 0;
    {
        auto registration = source.token().onCancel([&] { ++calls; });
    }
    source.cancel();
    EXPECT_EQ(calls, 0);
}

TEST(CancellationTokenTests, DefaultTokenIsNeverCancelled) {
    CancellationToken token;
    EXPECT_FALSE(token.canBeCancelled());
    EXPECT_FALSE(token.isCancelled());
    int calls = 0;
    // No source stands behind a default token, so registering is accepted but nothing can trigger
    // the callback.
    auto registration = token.onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 0);
}
