#include "Platform/Services/StandardFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace platform::services;

namespace {
// Sets an environment variable for the scope of a test and restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(StandardFoldersTests, XdgVariablesWinWhenAbsolute) {
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment cache("XDG_CACHE_HOME", "/var/cache/tester");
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
    ScopedEnvironment tmp("TMPDIR", nullptr);
    EXPECT_EQ(StandardFolders::temporary(), "/tmp");
}

TEST(StandardFoldersTests, HomeFallsBackToThePasswordDatabase) {
    ScopedEnvironment home("HOME", nullptr);
    EXPECT_TRUE(StandardFolders::home().is_absolute());
}
