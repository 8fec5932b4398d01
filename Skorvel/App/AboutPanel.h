#pragma once

// What "About Skorvel" shows: the version, the build, and where the settings, the traces and the
// log live (texts the user can select and copy).

#include <filesystem>
#include <string>

#include "Platform/Host/Alert.h"

namespace skorvel {

struct AboutDetails {
  std::string version;  // "0.1.0"
  std::string build;    // "Release, GNU 12.2.0"
  std::filesystem::path settingsFile;
  std::filesystem::path tracesFolder;
  std::filesystem::path logFile;

  // This build's, with the folders the running application uses.
  static AboutDetails current();
};

platform::host::Alert aboutAlert(const AboutDetails& details);

}  // namespace skorvel
