#pragma once
// The OpenClaw side of the application state: installing and enabling the gateway's diagnostics
// plugin through the OpenClaw command-line tool, finding the diagnostics folder and its files,
// opening the OpenClaw application, and the rule for handing the gateway token to a request.
// Main thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/Services/ProcessRunner.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/App/SettingsEnums.h"

namespace skorvel {

// The result of one run of a command-line tool.
struct CommandResult {
  std::int32_t exitCode = -1;
  std::string standardOutput;
  std::string standardError;
  // The tool did not end within its time limit and was killed.
  bool timedOut = false;
  double timeoutSeconds = 0;

  // The non-empty ones of standard output and standard error, joined with a line feed.
  std::string combinedOutput() const;
  bool containsPluginLoadFailure() const;
  std::optional<std::string> firstPluginFailureLine() const;
  // The text shown for a failed run.
  std::string humanReadableFailure() const;
};

struct OpenClawPluginStatus {
  enum class Kind { unknown, installing, installed, failed };
  Kind kind = Kind::unknown;
  std::string message;  // for failed only

  static OpenClawPluginStatus unknown() { return {}; }
  static OpenClawPluginStatus installing() { return {Kind::installing, {}}; }
  static OpenClawPluginStatus installed() { return {Kind::installed, {}}; }
  static OpenClawPluginStatus failed(std::string message) { return {Kind::failed, std::move(message)}; }
  friend bool operator==(const OpenClawPluginStatus&, const OpenClawPluginStatus&) = default;
};

struct OpenClawIntegrationEnvironment {
  // Where to look for the tool, in order; the standard install locations when empty.
  std::vector<std::filesystem::path> executableCandidates;
  // The diagnostics folder; the per-user one of the settings when unset.
  std::optional<std::filesystem::path> diagnosticsDirectory;
  // How long one command may run before it is killed.
  std::optional<platform::concurrency::Duration> commandTimeout;
  std::shared_ptr<platform::services::ProcessRunner> processRunner;  // ProcessRunner::make() when unset
  // Opens the OpenClaw application; the desktop's opener when unset.
  std::function<void()> openApplication;
};

class OpenClawIntegration {
 public:
  static constexpr std::array<std::string_view, 3> defaultExecutablePaths = {
      "/opt/homebrew/bin/openclaw", "/usr/local/bin/openclaw", "/usr/bin/openclaw"};
  static constexpr std::array<std::string_view, 3> enableArguments = {"plugins", "enable", "diagnostics-otel"};
  static constexpr std::array<std::string_view, 3> installArguments = {"plugins", "install", "@openclaw/diagnostics-otel"};
  static constexpr std::string_view applicationBundleIdentifier = "ai.openclaw.mac";
  static constexpr std::string_view applicationFallbackPath = "/Applications/OpenClaw.app";
  static constexpr std::string_view restartMessage =
      "diagnostics-otel enabled. Restart OpenClaw gateway, then Skorvel will ingest diagnostics output.";
  // A hung tool would otherwise keep the installation (and its guard) busy forever.
  static constexpr platform::concurrency::Duration defaultCommandTimeout = std::chrono::seconds(120);

  explicit OpenClawIntegration(OpenClawIntegrationEnvironment environment = {});
  // Cancels a running installation, which kills its command.
  ~OpenClawIntegration();
  OpenClawIntegration(const OpenClawIntegration&) = delete;
  OpenClawIntegration& operator=(const OpenClawIntegration&) = delete;

  const OpenClawPluginStatus& pluginStatus() const { return status_.get(); }
  // Starts the installation in the background unless one is running.
  void installPlugin();
  bool isInstalling() const { return status_.peek().kind == OpenClawPluginStatus::Kind::installing; }

  // The first candidate that is an executable file.
  std::optional<std::filesystem::path> executablePath() const;
  // "OpenClaw CLI not found. Expected one of: " and the candidates.
  std::string executableNotFoundMessage() const;
  // None when the only folder on offer would be the shared temporary folder.
  std::optional<std::filesystem::path> diagnosticsDirectory() const;
  bool isUsingDiagnosticsDirectory(const std::filesystem::path& tracesFolder) const;
  // The diagnostics files of the diagnostics folder in listing order; none when it cannot be listed.
  std::vector<std::filesystem::path> traceFiles() const;
  void openApplication() const;

  // Runs enable, else install then enable; nothing on success, else the message to show.
  platform::concurrency::Task<std::optional<std::string>> ensurePluginInstalled();
  platform::concurrency::Task<CommandResult> runProcess(std::filesystem::path executablePath,
                                                        std::vector<std::string> arguments);

  static bool isDiagnosticsFileName(std::string_view name);
  // The same folder once "." and ".." components and trailing separators are removed.
  static bool isSameFolder(const std::filesystem::path& a, const std::filesystem::path& b);
  // The token to send to `endpoint`: only in bearer mode, only when not empty, and only over
  // https or to this computer, so the secret never crosses the network in clear.
  static std::optional<std::string> bearerTokenForRequests(std::string_view endpoint, OpenClawGatewayAuthMode mode,
                                                           const std::string& token);

 private:
  std::vector<std::filesystem::path> candidates() const;
  platform::concurrency::Duration commandTimeout() const;

  OpenClawIntegrationEnvironment environment_;
  std::shared_ptr<platform::services::ProcessRunner> runner_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  platform::ui::Tracked<OpenClawPluginStatus> status_;
  platform::concurrency::TaskHandle<void> installTask_;
};

}  // namespace skorvel
