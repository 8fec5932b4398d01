#include "Platform/Services/StandardFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform::services {

namespace {
// XDG variables count only when set to an absolute path.
std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return std::filesystem::path(value);
}
}  // namespace

std::filesystem::path StandardFolders::home() {
    if (auto fromEnvironment = absoluteFromEnvironment("HOME"); !fromEnvironment.empty()) return fromEnvironment;
    struct passwd entry {};
    struct passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return std::filesystem::path(result->pw_dir);
    }
    return temporary();
}

std::filesystem::path StandardFolders::caches() {
    if (auto path = absoluteFromEnvironment("XDG_CACHE_HOME"); !path.empty()) return path;
    return home() / ".cache";
}

std::filesystem::path StandardFolders::applicationSupport() {
    if (auto path = absoluteFromEnvironment("XDG_DATA_HOME"); !path.empty()) return path;
    return home() / ".local" / "share";
}

std::filesystem::path StandardFolders::configuration() {
    if (auto path = absoluteFromEnvironment("XDG_CONFIG_HOME"); !path.empty()) return path;
    return home() / ".config";
}

std::filesystem::path StandardFolders::userDefaultsFile() { return configuration() / "Skorvel" / "UserDefaults.ini"; }

std::filesystem::path StandardFolders::temporary() {
    if (auto path = absoluteFromEnvironment("TMPDIR"); !path.empty()) return path;
    return "/tmp";
}

}  // namespace platform::services
