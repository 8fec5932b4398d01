/*
 * Installs and enables the diagnostics plugin by running the OpenClaw command-line tool, and
 * answers questions about its folder, files, application and gateway token. installPlugin() sets
 * the status to installing and spawns a task on the main executor; that task awaits
 * ensurePluginInstalled(), which passes up to three commands through runProcess() and judges each
 * CommandResult by exit code and printed text. The message that comes back, or its absence,
 * decides the final status. A lifetime token tells the task whether the object still exists before
 * it writes that status. The folder and file helpers work apart from this flow and read only the
 * environment and the settings.
 */
#include "Skorvel/AppState/OpenClawIntegration.h"

#include <span>
#include <system_error>

#include <fmt/format.h>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Host/Workspace.h"
#include "Platform/Services/HttpClient.h"
#include "Platform/Services/StandardFolders.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Ingestion/OpenClaw/ProcessOutputSanitizer.h"

namespace skorvel {

namespace fs = std::filesystem;
namespace pc = platform::concurrency;
namespace pf = platform::foundation;
namespace ps = platform::services;

namespace {

// Matched against lowercased text, so a new phrase must be written in lower case or it will not be
// found.
constexpr std::array<std::string_view, 3> pluginFailurePhrases = {"failed to load", "cannot find module",
                                                                   "npm install failed"};

bool containsFailurePhrase(std::string_view text) {
  const std::string lower = pf::lowercased(text);
  for (auto phrase : pluginFailurePhrases) {
    if (lower.find(phrase) != std::string::npos) return true;
  }
  return false;
}

// Invalid bytes become U+FFFD, so a tool printing binary noise still gives readable text.
std::string repairedUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    if (auto cp = pf::decodeUtf8(bytes, pos)) {
      text.append(bytes.substr(start, pos - start));
    } else {
      pf::appendUtf8(text, U'\uFFFD');
      // Set from the saved start, wherever the failed decode left pos; this keeps the loop moving
      // by exactly one byte.
      pos = start + 1;
    }
  }
  return text;
}

// fs::status follows symbolic links, so a link to the tool counts as the tool. Any one of the
// three execute bits is enough, and a missing or unreadable path gives false instead of an
// exception.
bool isExecutableFile(const fs::path& path) {
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::is_regular_file(status)) return false;
  const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return (status.permissions() & exec) != fs::perms::none;
}

// Works on the text of the path alone and does not touch the disk. "/a/b/../c/" becomes "/a/c",
// while "/" stays "/".
fs::path standardised(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  // "a/b/" keeps an empty last component; drop it (but keep a lone root).
  while (!normal.empty() && normal.filename().empty() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// Takes the relative path from folder to path and looks at its first component. From "/tmp",
// "/tmp/x" gives "x" and "/tmp" itself gives ".", both inside; "/home" gives "../home", which is
// outside. An empty result means that no relative path exists, for example between an absolute and
// a relative path.
bool isInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = standardised(path).lexically_relative(standardised(folder));
  return !relative.empty() && *relative.begin() != "..";
}

// Empty text gives true, so callers must fix the length themselves, as isDiagnosticsFileName()
// does with its fixed-size pieces.
bool isDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// ---- Command results -----------------------------------------------------------------------------

std::string CommandResult::combinedOutput() const {
  if (standardOutput.empty()) return standardError;
  if (standardError.empty()) return standardOutput;
  return standardOutput + "\n" + standardError;
}

bool CommandResult::containsPluginLoadFailure() const { return containsFailurePhrase(combinedOutput()); }

// Walks the output line by line and returns the first matching line, trimmed. For "ok\n  npm
// install failed" the first line ends at 2 and has no phrase; the second starts at 3 and is
// returned as "npm install failed".
std::optional<std::string> CommandResult::firstPluginFailureLine() const {
  const std::string combined = combinedOutput();
  std::size_t start = 0;
  // The last line has no line feed, so its end is the text size and start then becomes size + 1,
  // which ends the loop. Empty output makes one pass over an empty line.
  while (start <= combined.size()) {
    std::size_t end = combined.find('\n', start);
    if (end == std::string::npos) end = combined.size();
    const std::string_view line = pf::trimWhitespace(std::string_view(combined).substr(start, end - start));
    // Returned as a copy, because line is a view into the local combined string.
    if (!line.empty() && containsFailurePhrase(line)) return std::string(line);
    start = end + 1;
  }
  return std::nullopt;
}

// The order runs from the most specific reason to the least. A timeout comes first, since whatever
// a stopped command had printed does not explain why it ended. The raw exit code is left for runs
// where no output gives a usable text.
std::string CommandResult::humanReadableFailure() const {
  if (timedOut) return fmt::format("OpenClaw command timed out after {:g} seconds and was stopped.", timeoutSeconds);
  if (auto line = firstPluginFailureLine()) return *line;
  if (auto text = ProcessOutputSanitizer::sanitizedText(standardError); !text.empty()) return text;
  if (auto text = ProcessOutputSanitizer::sanitizedText(standardOutput); !text.empty()) return text;
  if (ProcessOutputSanitizer::containsOnlyKnownBenignNoise(standardOutput, standardError)) {
    return "OpenClaw command was blocked by macOS UI permissions. Retry and approve any prompts.";
  }
  return fmt::format("exit code {}", exitCode);
}

// ---- Integration ---------------------------------------------------------------------------------

OpenClawIntegration::OpenClawIntegration(OpenClawIntegrationEnvironment environment)
    : environment_(std::move(environment)),
      runner_(environment_.processRunner ? environment_.processRunner
                                         : std::shared_ptr<ps::ProcessRunner>(ps::ProcessRunner::make())) {}

// The lifetime token goes first, so an installation task that resumes during or after the
// cancellation finds it expired and does not write status_.
OpenClawIntegration::~OpenClawIntegration() {
  lifetime_.reset();
  installTask_.cancel();
}

std::vector<fs::path> OpenClawIntegration::candidates() const {
  if (!environment_.executableCandidates.empty()) return environment_.executableCandidates;
  return {defaultExecutablePaths.begin(), defaultExecutablePaths.end()};
}

pc::Duration OpenClawIntegration::commandTimeout() const {
  return environment_.commandTimeout ? *environment_.commandTimeout : defaultCommandTimeout;
}

// The files are checked on each call, so a tool installed while the application runs is found by
// the next command.
std::optional<fs::path> OpenClawIntegration::executablePath() const {
  for (const auto& candidate : candidates()) {
    if (isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string OpenClawIntegration::executableNotFoundMessage() const {
  std::string list;
  for (const auto& candidate : candidates()) {
    if (!list.empty()) list += ", ";
    list += candidate.string();
  }
  return "OpenClaw CLI not found. Expected one of: " + list;
}

std::optional<fs::path> OpenClawIntegration::diagnosticsDirectory() const {
  // A folder given in the environment is returned as it stands; the temporary folder test below
  // applies to the one from the settings.
  if (environment_.diagnosticsDirectory) return *environment_.diagnosticsDirectory;
  fs::path folder = AppSettings::openClawDiagnosticsDirectoryURL();
  // Everyone can write to the shared temporary folder; traces read from there could be planted.
  if (isInside(folder, ps::StandardFolders::temporary()) || isInside(folder, fs::temp_directory_path())) {
    return std::nullopt;
  }
  return folder;
}

// Compares normalised text, so symbolic links are not resolved and upper and lower case differ.
bool OpenClawIntegration::isSameFolder(const fs::path& a, const fs::path& b) {
  return standardised(a).string() == standardised(b).string();
}

bool OpenClawIntegration::isUsingDiagnosticsDirectory(const fs::path& tracesFolder) const {
  const auto folder = diagnosticsDirectory();
  return folder && isSameFolder(tracesFolder, *folder);
}

bool OpenClawIntegration::isDiagnosticsFileName(std::string_view name) {
  if (name == "diagnostics.jsonl" || name == "gateway.log") return true;
  // openclaw-YYYY-MM-DD.log or .jsonl
  constexpr std::string_view prefix = "openclaw-";
  if (!name.starts_with(prefix)) return false;
  std::string_view rest = name.substr(prefix.size());
  // After the prefix come ten date characters and then the extension. Requiring eleven keeps the
  // fixed positions below in range and turns away a name with no extension.
  if (rest.size() < 11) return false;
  const std::string_view date = rest.substr(0, 10);
  // Checks the shape only: four, two and two digits with dashes at positions 4 and 7. A month of
  // 13 would pass.
  if (!isDigits(date.substr(0, 4)) || date[4] != '-' || !isDigits(date.substr(5, 2)) || date[7] != '-' ||
      !isDigits(date.substr(8, 2))) {
    return false;
  }
  const std::string_view extension = rest.substr(10);
  return extension == ".log" || extension == ".jsonl";
}

std::vector<fs::path> OpenClawIntegration::traceFiles() const {
  std::vector<fs::path> files;
  const auto folder = diagnosticsDirectory();
  if (!folder) return files;
  std::error_code error;
  fs::directory_iterator it(*folder, error);
  // A folder that does not exist yet gives an empty list, the same as a folder without diagnostics
  // files.
  if (error) return files;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) return {};
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    if (isDiagnosticsFileName(name)) files.push_back(it->path());
  }
  return files;
}

void OpenClawIntegration::openApplication() const {
  if (environment_.openApplication) {
    environment_.openApplication();
    return;
  }
  // No registry of applications by identifier here: only the fallback location is tried.
  std::error_code error;
  if (fs::exists(fs::path(applicationFallbackPath), error)) {
    (void)platform::host::Workspace::openURL("file://" + std::string(applicationFallbackPath));
  }
}

std::optional<std::string> OpenClawIntegration::bearerTokenForRequests(std::string_view endpoint,
                                                                       OpenClawGatewayAuthMode mode,
                                                                       const std::string& token) {
  if (mode != OpenClawGatewayAuthMode::bearer || token.empty()) return std::nullopt;
  // The probe is only validated and is not sent. It carries a placeholder in the Authorization
  // header, so the rule for credentials applies without the real token being put into it.
  ps::HttpRequest probe;
  probe.method = "POST";
  probe.url = std::string(endpoint);
  probe.headers.push_back({"Authorization", "Bearer token"});
  // The HTTP client's own rule: credentials only over https or to this computer.
  if (ps::HttpClient::validate(probe)) return std::nullopt;
  return token;
}

pc::Task<CommandResult> OpenClawIntegration::runProcess(fs::path executablePath, std::vector<std::string> arguments) {
  // The frame keeps the runner alive, so a run outlives nothing it needs.
  std::shared_ptr<ps::ProcessRunner> runner = runner_;
  const pc::Duration timeout = commandTimeout();
  ps::ProcessRequest request;
  request.executable = std::move(executablePath);
  request.arguments = std::move(arguments);
  request.timeout = timeout;
  ps::ProcessOutcome outcome = co_await runner->run(std::move(request));
  CommandResult result;
  // The run produced no outcome. The exit code keeps its default of -1 and the system message
  // stands in as standard error, so callers treat this like any other failed command.
  if (!outcome) {
    result.standardError = outcome.error().systemMessage();
    co_return result;
  }
  result.exitCode = outcome->exitCode;
  result.standardOutput = repairedUtf8(outcome->standardOutput);
  result.standardError = repairedUtf8(outcome->standardError);
  result.timedOut = outcome->timedOut;
  result.timeoutSeconds = std::chrono::duration<double>(timeout).count();
  co_return result;
}

pc::Task<std::optional<std::string>> OpenClawIntegration::ensurePluginInstalled() {
  // The closure is a local of this coroutine and so lives in its frame across the awaits, which
  // lets it capture this. A missing tool is reported as a result with exit code -1, so it takes
  // the same path as a failed command.
  auto run = [this](std::span<const std::string_view> arguments) -> pc::Task<CommandResult> {
    auto path = executablePath();
    if (!path) {
      CommandResult missing;
      missing.standardError = executableNotFoundMessage();
      co_return missing;
    }
    CommandResult result = co_await runProcess(*path, std::vector<std::string>(arguments.begin(), arguments.end()));
    co_return result;
  };
  // The exit code alone is not enough: a command that ends with 0 but prints one of the failure
  // phrases counts as failed.
  auto succeeded = [](const CommandResult& result) { return result.exitCode == 0 && !result.containsPluginLoadFailure(); };
  // The restart notice is returned as a message although the commands succeeded. installPlugin()
  // stores any message under the failed kind, the one kind that carries text.
  auto restartAnswer = [](const CommandResult& result) -> std::optional<std::string> {
    if (pf::lowercased(result.combinedOutput()).find("restart the gateway to apply") != std::string::npos) {
      return std::string(restartMessage);
    }
    return std::nullopt;
  };

  // Enabling is tried first, so a plugin that is already present needs one command and no
  // installation. A failure here is not reported; it only leads to the install step, whose own
  // failure, or that of the second enable, is what the user sees.
  CommandResult enable = co_await run(enableArguments);
  if (succeeded(enable)) co_return restartAnswer(enable);
  CommandResult install = co_await run(installArguments);
  if (!succeeded(install)) co_return install.humanReadableFailure();
  CommandResult enableAgain = co_await run(enableArguments);
  if (!succeeded(enableAgain)) co_return enableAgain.humanReadableFailure();
  co_return restartAnswer(enableAgain);
}

void OpenClawIntegration::installPlugin() {
  if (isInstalling()) return;
  // Set before the task is spawned, because isInstalling() reads this status; a second call while
  // the first is pending returns at once.
  status_.set(OpenClawPluginStatus::installing());
  // The lambda captures nothing and takes its values as parameters, which are copied into the
  // coroutine frame. Captures would live in the closure, which is gone when this function returns.
  auto install = [](OpenClawIntegration* self, std::weak_ptr<int> alive) -> pc::Task<void> {
    std::optional<std::string> message = co_await self->ensurePluginInstalled();
    // The object may have been destroyed during the await, so self must not be used before this
    // check.
    if (alive.expired()) co_return;
    self->status_.set(message ? OpenClawPluginStatus::failed(std::move(*message)) : OpenClawPluginStatus::installed());
  };
  installTask_ = pc::spawn(pc::mainExecutor(), install(this, lifetime_));
}

}  // namespace skorvel
