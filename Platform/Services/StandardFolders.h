#pragma once

#include <filesystem>

namespace platform::services {

// The user's well-known folders (XDG base directories on Linux). Nothing is created here.
class StandardFolders {
public:
    static std::filesystem::path home();               // $HOME, else the password database
    static std::filesystem::path caches();             // $XDG_CACHE_HOME, else ~/.cache
    static std::filesystem::path applicationSupport(); // $XDG_DATA_HOME, else ~/.local/share
    static std::filesystem::path configuration();      // $XDG_CONFIG_HOME, else ~/.config
    static std::filesystem::path temporary();          // $TMPDIR, else /tmp
    // The file of the standard user defaults: configuration() / "Skorvel" / "UserDefaults.ini".
    static std::filesystem::path userDefaultsFile();
};

}  // namespace platform::services
