/*
 * Checks how StandardFolders derives its paths from the environment and what it falls back to.
 * ScopedEnvironment sets or unsets the variables for one scope.
 */
#include "Platform/Services/StandardFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/Platform/Services/ScopedEnvironment.h"

using namespace platform::services;

TEST(StandardFoldersTests, XdgVariablesWinWhenAbsolute) {
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment cache("XDG_CACHE_HOME", "/var/cache/tester");
    // A relative value counts as unset, so the result is the default below HOME, just as for the
    // unset XDG_CONFIG_HOME.
    ScopedEnvironment data("XDG_DATA_HOME", "relative/ignored");
    ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(StandardFolders::home(), "/home/tester");
    EXPECT_EQ(StandardFolders::caches(), "/var/cache/tester");
    EXPECT_EQ(StandardFolders::applicationSupport(), "/home/tester/.local/share");
    EXPECT_EQ(StandardFolders::configuration(), "/home/tester/.config");
}

TEST(StandardFoldersTests, TemporaryFollowsTmpdir) {
    {
        ScopedEnvironment tmp("TMPDIR", "/scratch");
        EXPECT_EQ(StandardFolders::temporary(), "/scratch");
    }
    // The inner override has ended by now, so this one starts from the original value.
    ScopedEnvironment tmp("TMPDIR", nullptr);
    EXPECT_EQ(StandardFolders::temporary(), "/tmp");
}

TEST(StandardFoldersTests, HomeFallsBackToThePasswordDatabase) {
    ScopedEnvironment home("HOME", nullptr);
    EXPECT_TRUE(StandardFolders::home().is_absolute());
}
