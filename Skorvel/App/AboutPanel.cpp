/*
 * Collects the version, build and file locations of the running application in
 * AboutDetails::current() and turns them into an alert in aboutAlert(), which reads nothing but
 * the details it is given.
 */
#include "Skorvel/App/AboutPanel.h"

#include <string_view>

#include <fmt/format.h>

#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppLog.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/App/BuildSettings.h"

namespace skorvel {

AboutDetails AboutDetails::current() {
  const std::string_view type = buildsettings::buildType;
  AboutDetails details;
  details.version = buildsettings::appVersion;
  // An empty build type is spelled out, so the text reads "no build type, GNU 12.2.0" and not ",
  // GNU 12.2.0".
  details.build = fmt::format("{}, {}", type.empty() ? std::string_view("no build type") : type, buildsettings::compiler);
  details.settingsFile = platform::services::StandardFolders::userDefaultsFile();
  details.tracesFolder = AppSettings::tracesDirectoryURL();
  // The first call to shared() creates the log object, but the file itself appears only with the
  // first written line.
  details.logFile = AppLog::shared().fileURL();
  return details;
}

platform::host::Alert aboutAlert(const AboutDetails& details) {
  platform::host::Alert alert;
  alert.messageText = "Skorvel";
  alert.informativeText = fmt::format("Version {} ({})\n\nSettings: {}\nTraces: {}\nLog: {}", details.version,
                                      details.build, details.settingsFile.string(), details.tracesFolder.string(),
                                      details.logFile.string());
  alert.style = platform::host::AlertStyle::informational;
  return alert;
}

}  // namespace skorvel
