#pragma once

// What the application knows of its surroundings: whether it runs under a test harness and the
// launch arguments of the process.

#include <optional>
#include <string>
#include <vector>

namespace skorvel {

class AppRuntime {
public:
  AppRuntime() = delete;

  // Under a test harness the secure stores live in memory and no updater starts. Read afresh each time.
  static bool isRunningAutomatedTests();

  // The harness rule on its own: environment lookups through `getenv`-like access and a process name.
  static bool isRunningAutomatedTests(bool hasXCTestConfiguration, const char* runningTestsValue,
                                      const std::string& processName);

  // Recorded by main() before anything reads them.
  static void setLaunchArguments(int argc, const char* const* argv);
  static std::vector<std::string> launchArguments();

  static std::string processName();
};

// Links of the Help menu, from the build configuration.
class LegalDocs {
public:
  LegalDocs() = delete;
  static constexpr const char* privacyPolicyKey = "SkorvelPrivacyPolicyURL";
  static constexpr const char* eulaKey = "SkorvelEULAURL";

  // The configured URL, or nothing when the value is absent, blank or not an http(s) URL.
  static std::optional<std::string> url(const std::string& buildSettingKey);
  static std::optional<std::string> urlFromValue(const std::optional<std::string>& value);
};

}  // namespace skorvel
