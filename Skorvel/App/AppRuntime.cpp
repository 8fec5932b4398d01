/*
 * Answers whether the process runs under a test harness, and keeps the launch arguments behind a
 * mutex. The arguments are copied in by setLaunchArguments() and copied out on each read;
 * processName() falls back on them, and the harness check uses that name.
 */
#include "Skorvel/App/AppRuntime.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <mutex>

namespace skorvel {

namespace {
std::mutex& argumentsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<std::string>& storedArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

std::string lowercased(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}
}  // namespace

// Any one sign is enough. The variable counts only when it is exactly "1", so "true" does not; a
// program named "App_LogTests" matches by its lowercased ending.
bool AppRuntime::isRunningAutomatedTests(bool hasXCTestConfiguration, const char* runningTestsValue,
                                         const std::string& processName) {
  if (hasXCTestConfiguration) return true;
  if (runningTestsValue != nullptr && std::string_view(runningTestsValue) == "1") return true;
  std::string name = lowercased(processName);
  // Our test programs are named "<Module>_<Suite>Tests"; gtest runners in general carry "gtest".
  if (name.ends_with("tests") || name.find("gtest") != std::string::npos) return true;
  // "xctest" does not end in "tests", so it needs a check of its own.
  return name.ends_with("xctest");
}

bool AppRuntime::isRunningAutomatedTests() {
  return isRunningAutomatedTests(std::getenv("XCTestConfigurationFilePath") != nullptr,
                                 std::getenv("ZOLVAVIEWER_RUNNING_TESTS"), processName());
}

void AppRuntime::setLaunchArguments(int argc, const char* const* argv) {
  std::lock_guard lock(argumentsMutex());
  storedArguments().assign(argv, argv + argc);
}

std::vector<std::string> AppRuntime::launchArguments() {
  std::lock_guard lock(argumentsMutex());
  return storedArguments();
}

std::string AppRuntime::processName() {
  std::error_code ec;
  // The link names the real executable, whereas the first launch argument is whatever the
  // launching program passed.
  auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !executable.filename().empty()) return executable.filename().string();
  auto arguments = launchArguments();
  if (arguments.empty()) return {};
  // "/opt/bin/viewer" gives "viewer"; a name without a slash is returned whole.
  auto slash = arguments.front().rfind('/');
  return slash == std::string::npos ? arguments.front() : arguments.front().substr(slash + 1);
}

}  // namespace skorvel
