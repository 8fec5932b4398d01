// OpenClaw integration: the plugin installation through a fake command-line tool (a shell script
// in a temporary folder), its outcome texts and time-out, the one-step setup, the diagnostics
// folder, and the gateway token's storage and transport rule.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/support/FreeLoopbackPort.h"

namespace skorvel::test {
namespace {

// A request for a restart counts as failed with this text even though the tool exits with 0, so
// the installation tests compare it word for word.
constexpr const char* restartMessage =
    "diagnostics-otel enabled. Restart OpenClaw gateway, then Skorvel will ingest diagnostics output.";

// Each test writes a script as the tool, builds the state around it, then checks the status it
// ends in and the argument lines the script logged. The tool runs as a real process, so waits are
// in real time and bounded.
class OpenClawTest : public AppStateFixture {
 protected:
  // The base SetUp must run first because it creates `folder`. The diagnostics folder, the tool
  // and the call log are only named here. Tests create what they need, so a test can also cover
  // their absence.
  void SetUp() override {
    AppStateFixture::SetUp();
    fs::create_directories(folder / "bin");
    diagnostics = folder / "state" / "Logs" / "ai.openclaw.mac";
    cli = folder / "bin" / "openclaw";
    invocations = folder / "invocations.log";
  }

  // The fake tool: logs its arguments, then runs `body` (a POSIX shell fragment).
  void writeCLI(const std::string& body) {
    // `$*` joins the arguments with single spaces, giving one line per call, such as "plugins
    // enable diagnostics-otel". The line is appended before `body` runs, so a call that fails or
    // hangs is still recorded. The temporary stream closes at the end of this statement, so the
    // script is complete before it is launched.
    std::ofstream(cli) << "#!/bin/sh\necho \"$*\" >> '" << invocations.string() << "'\n" << body << "\n";
    fs::permissions(cli, fs::perms::owner_all);
  }

  // An absent log yields an empty list: the stream does not open and the first getline fails.
  // Tests read that as "nothing was launched".
  std::vector<std::string> calls() {
    std::vector<std::string> lines;
    std::ifstream in(invocations);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Unlike make(), this returns only after the initial load has settled, so a test starts from a
  // quiet state.
  AppState& makeWithCLI(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    auto env = environment();
    // The first candidate does not exist, so every test using this helper also checks that the
    // search moves on to the next path.
    env.openClaw.executableCandidates = {folder / "bin" / "missing-openclaw", cli};
    env.openClaw.diagnosticsDirectory = diagnostics;
    env.openClaw.commandTimeout = timeout;
    // Counts the request instead of opening a real application.
    env.openClaw.openApplication = [this] { ++appOpens; };
    state = std::make_unique<AppState>(std::move(env));
    settle();
    return *state;
  }

  // Installs and waits (in real time, bounded) for the outcome.
  AppState::OpenClawPluginStatus install(AppState& s) {
    // The status must turn to installing inside the call itself, because it is checked before the
    // executor runs again. It may also be called while an installation is under way: the request
    // is then ignored and this waits for the running one.
    s.installOpenClawDiagnosticsPlugin();
    EXPECT_EQ(s.openClawPluginStatus(), AppState::OpenClawPluginStatus::installing());
    EXPECT_TRUE(manual.runUntil(
        [&] { return s.openClawPluginStatus().kind != AppState::OpenClawPluginStatus::Kind::installing; },
        std::chrono::seconds(20)));
    return s.openClawPluginStatus();
  }

  fs::path diagnostics;
  fs::path cli;
  fs::path invocations;
  int appOpens = 0;
};

// Each case gives the tool a script and lists the resulting status and the calls in order. A
// failing enable leads to an install. A second enable follows only when that install succeeds.
TEST_F(OpenClawTest, InstallationOutcomesFollowTheToolsOutput) {
  struct Case {
    const char* name;
    std::string script;
    AppState::OpenClawPluginStatus expected;
    std::vector<std::string> calls;
  };
  // These must match what the script logs: the arguments joined by single spaces, without the
  // tool's own path.
  const std::string enableArgs = "plugins enable diagnostics-otel";
  const std::string installArgs = "plugins install @openclaw/diagnostics-otel";
  // A counter file lets the fake tool answer the second enable differently from the first.
  const std::string counter = "n=$(cat '" + (folder / "count").string() + "' 2>/dev/null || echo 0); n=$((n+1)); echo $n > '" +
                              (folder / "count").string() + "'";
  // In the missing-module case, the first enable sees n = 1 and prints the error while still
  // exiting with 0, so the output decides, not the exit code. The install sees n = 2 and the
  // second enable n = 3; both are silent, which gives three calls and installed. In the noise
  // cases, known system lines are dropped and the remaining line is trimmed. With no output at
  // all, the exit code becomes the message. The byte \377 is not valid UTF-8 and comes back as the
  // replacement character EF BF BD.
  const std::vector<Case> cases = {
      {"enable succeeds", "exit 0", AppState::OpenClawPluginStatus::installed(), {enableArgs}},
      {"enable asks for a restart", "echo 'Plugin enabled. Restart the gateway to apply changes.'; exit 0",
       AppState::OpenClawPluginStatus::failed(restartMessage), {enableArgs}},
      {"a module missing at first, then installed", counter +
           "\nif [ \"$1 $2\" = 'plugins enable' ] && [ $n -eq 1 ]; then echo \"Error: Cannot find module 'otel'\"; fi\nexit 0",
       AppState::OpenClawPluginStatus::installed(), {enableArgs, installArgs, enableArgs}},
      {"npm failure among noise",
       "if [ \"$2\" = install ]; then\n"
       "  echo '2026-01-01 openclaw[12] Cannot index window tabs due to missing main bundle identifier' >&2\n"
       "  echo '   npm ERR! npm install failed for @openclaw/diagnostics-otel   ' >&2\n"
       "fi\nexit 1",
       AppState::OpenClawPluginStatus::failed("npm ERR! npm install failed for @openclaw/diagnostics-otel"),
       {enableArgs, installArgs}},
      {"real error among noise",
       "echo 'ViewBridge to RemoteViewService Terminated: Error Domain=com.apple.ViewBridge Code=18' >&2\n"
       "echo '  permission denied: ~/.openclaw  ' >&2\necho 'NSViewBridgeErrorCanceled' >&2\nexit 2",
       AppState::OpenClawPluginStatus::failed("permission denied: ~/.openclaw"), {enableArgs, installArgs}},
      {"only view-service noise",
       "echo 'unable to obtain a task name port right for pid 42' >&2\nexit 1",
       AppState::OpenClawPluginStatus::failed(
           "OpenClaw command was blocked by macOS UI permissions. Retry and approve any prompts."),
       {enableArgs, installArgs}},
      {"silent exit 3", "exit 3", AppState::OpenClawPluginStatus::failed("exit code 3"), {enableArgs, installArgs}},
      {"invalid UTF-8 on stdout", "printf 'bad \\377 byte\\n'; exit 4",
       AppState::OpenClawPluginStatus::failed("bad \xEF\xBF\xBD byte"), {enableArgs, installArgs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files grow across runs. The log must hold this case's calls only, and the counter must
    // start absent so that the first enable sees n = 1.
    fs::remove(invocations);
    fs::remove(folder / "count");
    writeCLI(c.script);
    AppState& s = makeWithCLI();
    EXPECT_EQ(s.openClawPluginStatus(), AppState::OpenClawPluginStatus::unknown());
    const auto outcome = install(s);
    EXPECT_EQ(outcome.kind, c.expected.kind);
    EXPECT_EQ(outcome.message, c.expected.message);
    EXPECT_EQ(calls(), c.calls);
    // A failed installation is reported through the plugin status alone and raises no general
    // error message.
    EXPECT_FALSE(s.errorMessage.peek());
    // The old state goes, and its queued work is drained, before the next round replaces the
    // script.
    state.reset();
    manual.runUntilIdle();
  }
}

// Neither candidate can be run: one does not exist, the other exists without execute permission.
TEST_F(OpenClawTest, AMissingToolFailsWithoutLaunchingAnything) {
  auto env = environment();
  env.openClaw.executableCandidates = {folder / "bin" / "nope", folder / "bin" / "not-executable"};
  // A file created through a stream gets no execute bit. Its body would write to the call log, so
  // an empty log shows that it was not run through a shell either.
  std::ofstream(folder / "bin" / "not-executable") << "#!/bin/sh\necho ran >> '" << invocations.string() << "'\n";
  state = std::make_unique<AppState>(std::move(env));
  settle();
  const auto outcome = install(*state);
  // The message names the candidates in the order they were configured, separated by a comma and a
  // space.
  EXPECT_EQ(outcome, AppState::OpenClawPluginStatus::failed(
                         "OpenClaw CLI not found. Expected one of: " + (folder / "bin" / "nope").string() + ", " +
                         (folder / "bin" / "not-executable").string()));
  EXPECT_TRUE(calls().empty());
  // The standard locations, in their order.
  EXPECT_EQ(OpenClawIntegration().executableNotFoundMessage(),
            "OpenClaw CLI not found. Expected one of: /opt/homebrew/bin/openclaw, /usr/local/bin/openclaw, "
            "/usr/bin/openclaw");
}

TEST_F(OpenClawTest, AHangingToolIsKilledByTheTimeOut) {
  const fs::path pidFile = folder / "pid";
  // `exec` replaces the shell with sleep under the same process id, so the id in the file belongs
  // to the process that hangs. Without it, sleep would be a child with another id and the check
  // below would look only at the shell.
  writeCLI("echo $$ > '" + pidFile.string() + "'\nexec sleep 30");
  AppState& s = makeWithCLI(std::chrono::milliseconds(300));
  const auto started = std::chrono::steady_clock::now();
  const auto outcome = install(s);
  // Two commands at 300 ms each take about 0.6 seconds. Waiting for even one sleep to end would
  // take 30.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(outcome,
            AppState::OpenClawPluginStatus::failed("OpenClaw command timed out after 0.3 seconds and was stopped."));
  // Enable timed out, so install ran and timed out too; each process is gone.
  EXPECT_EQ(calls().size(), 2u);
  // Each run overwrites the file, so this is the id of the last command, the install.
  std::ifstream in(pidFile);
  pid_t pid = 0;
  in >> pid;
  ASSERT_GT(pid, 0);
  // Signal 0 only tests whether the process exists. A killed process that has not been reaped
  // still counts as existing, so ESRCH shows that it was reaped as well.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// The three requests made while the status is installing share one run of the tool, and all see
// its outcome.
TEST_F(OpenClawTest, ASecondRequestWhileInstallingIsIgnored) {
  writeCLI("sleep 0.2\nexit 0");
  AppState& s = makeWithCLI();
  s.installOpenClawDiagnosticsPlugin();
  s.installOpenClawDiagnosticsPlugin();
  EXPECT_EQ(install(s), AppState::OpenClawPluginStatus::installed());  // a third call, also while installing
  EXPECT_EQ(calls().size(), 1u);
  // Once the outcome is in, a new request launches the tool again: the block lasts only as long as
  // the installation.
  EXPECT_EQ(install(s), AppState::OpenClawPluginStatus::installed());
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(OpenClawTest, DestroyingTheStateKillsARunningInstallation) {
  const fs::path pidFile = folder / "pid";
  writeCLI("echo $$ > '" + pidFile.string() + "'\nexec sleep 30");
  AppState& s = makeWithCLI();
  s.installOpenClawDiagnosticsPlugin();
  // The shell creates the file before echo fills it, so existence alone is not enough. Reading too
  // early would leave pid at 0, and kill(0, 0) addresses the test's own process group.
  ASSERT_TRUE(manual.runUntil([&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; }, std::chrono::seconds(10)));
  pid_t pid = 0;
  std::ifstream(pidFile) >> pid;
  state.reset();
  // The runner reaps the killed process; bounded wait in real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
    // The predicate never holds, so this serves as a 20 ms pause that keeps running main-executor
    // work between checks.
    manual.runUntil([] { return false; }, std::chrono::milliseconds(20));
  }
  // The loop also ends at the deadline, so this check decides whether the process is really gone.
  EXPECT_EQ(::kill(pid, 0), -1);
}

TEST_F(OpenClawTest, SetupPointsTheTracesFolderAtTheDiagnosticsAndStartsCapture) {
  writeCLI("exit 0");
  // Setup starts the receiver, so it needs a port that nothing else on the machine is using.
  defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  // With gateway.log present the application is not opened. With only notes.txt, which is no
  // diagnostics file, it is opened once.
  for (bool holdsDiagnostics : {false, true}) {
    SCOPED_TRACE(holdsDiagnostics);
    fs::remove_all(diagnostics);
    fs::create_directories(diagnostics);
    std::ofstream(diagnostics / (holdsDiagnostics ? "gateway.log" : "notes.txt")) << "x";
    appOpens = 0;
    // The previous round pointed this setting at the diagnostics folder and switched capture on,
    // so both must be put back for the next checks to mean anything.
    defaults.set(SettingsKey::tracesDirectoryPath, tracesFolder.string());
    defaults.set(SettingsKey::openClawGatewayCaptureEnabled, false);
    AppState& s = makeWithCLI();
    EXPECT_FALSE(s.isUsingOpenClawDiagnosticsDirectory());
    s.setupOpenClawTracing();
    EXPECT_TRUE(s.isUsingOpenClawDiagnosticsDirectory());
    EXPECT_EQ(AppSettings::tracesDirectoryURL(), diagnostics);
    EXPECT_TRUE(s.isOpenClawGatewayCaptureEnabled());
    // Capture is stored in the settings as well as held by the state, so it survives a restart.
    EXPECT_TRUE(defaults.boolForKey(SettingsKey::openClawGatewayCaptureEnabled));
    EXPECT_TRUE(s.otlpReceiver());
    EXPECT_EQ(appOpens, holdsDiagnostics ? 0 : 1);
    // Waiting for the outcome keeps a tool process from running on into the next round.
    EXPECT_EQ(install(s), AppState::OpenClawPluginStatus::installed());
    settle();
    state.reset();
    manual.runUntilIdle();
  }
}

// The setting changes after the state is built, so each answer must come from its current value.
// Paths match by where they lead, not by spelling, and this test never creates the folder.
TEST_F(OpenClawTest, TheDiagnosticsFolderMatchesWithATrailingSeparator) {
  AppState& s = makeWithCLI();
  defaults.set(SettingsKey::tracesDirectoryPath, diagnostics.string() + "/");
  EXPECT_TRUE(s.isUsingOpenClawDiagnosticsDirectory());
  // Going up with ".." and back into the same name, then ".", still denotes the diagnostics
  // folder.
  defaults.set(SettingsKey::tracesDirectoryPath, (diagnostics / ".." / "ai.openclaw.mac" / ".").string());
  EXPECT_TRUE(s.isUsingOpenClawDiagnosticsDirectory());
  // A folder inside the diagnostics folder is a different folder: containment is not a match.
  defaults.set(SettingsKey::tracesDirectoryPath, (diagnostics / "sub").string());
  EXPECT_FALSE(s.isUsingOpenClawDiagnosticsDirectory());
}

TEST_F(OpenClawTest, TheDefaultDiagnosticsFolderIsPerUserNeverTheSharedTemporaryFolder) {
  const char* saved = std::getenv("XDG_STATE_HOME");
  // The text is copied because the pointer from getenv may no longer be valid after setenv.
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_STATE_HOME", (folder / "xdg-state").c_str(), 1);  // lies inside the temporary folder
  // The default environment takes its folder from XDG_STATE_HOME, so each integration is built and
  // queried before the variable changes again.
  OpenClawIntegration inTemp;
  // The fixture's folder lies under the system's temporary folder, so no diagnostics folder is
  // offered at all.
  EXPECT_FALSE(inTemp.diagnosticsDirectory());
  ::setenv("XDG_STATE_HOME", "/var/lib/skorvel-test-state", 1);
  OpenClawIntegration perUser;
  EXPECT_EQ(perUser.diagnosticsDirectory(), fs::path("/var/lib/skorvel-test-state/Logs/ai.openclaw.mac"));
  // The variable belongs to the whole process, so later tests would see a changed value. One that
  // was unset before is unset again, not set to empty.
  if (previous) {
    ::setenv("XDG_STATE_HOME", previous->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

TEST_F(OpenClawTest, SetupWithoutAPerUserFolderLeavesTheTracesFolderAlone) {
  writeCLI("exit 0");
  defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  const char* saved = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  ::setenv("XDG_STATE_HOME", (folder / "xdg-state").c_str(), 1);
  // Unlike makeWithCLI(), this leaves the diagnostics folder unset, so the default derived from
  // XDG_STATE_HOME applies and is refused.
  auto env = environment();
  env.openClaw.executableCandidates = {cli};
  env.openClaw.openApplication = [this] { ++appOpens; };
  state = std::make_unique<AppState>(std::move(env));
  settle();
  state->setupOpenClawTracing();
  // The refusal must come before any setting is written: the folder stays as the fixture stored
  // it, the user gets a message, and no application is opened.
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), tracesFolder);
  EXPECT_EQ(state->errorMessage.peek(),
            std::optional<std::string>("OpenClaw diagnostics folder is unavailable: no per-user state folder was found."));
  EXPECT_EQ(appOpens, 0);
  // Waits for an outcome so that no tool process is still running when the fixture removes its
  // folder.
  install(*state);
  if (previous) {
    ::setenv("XDG_STATE_HOME", previous->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

TEST_F(OpenClawTest, DiagnosticsFilesAreNamedExactly) {
  struct Case {
    const char* name;
    bool diagnostics;
  };
  // A dated name needs lower case, a two-digit month and day, and .log or .jsonl right at the end.
  // The whole name must match, so a prefix or a rotation suffix such as ".1" rules it out.
  for (const Case& c : {Case{"diagnostics.jsonl", true}, Case{"gateway.log", true}, Case{"openclaw-2026-02-03.log", true},
                        Case{"openclaw-2026-02-03.jsonl", true}, Case{"OpenClaw-2026-02-03.log", false},
                        Case{"openclaw-2026-2-03.log", false}, Case{"openclaw-2026-02-03.txt", false},
                        Case{"openclaw-2026-02-03.log.bak", false}, Case{"gateway.log.1", false},
                        Case{"xdiagnostics.jsonl", false}}) {
    EXPECT_EQ(OpenClawIntegration::isDiagnosticsFileName(c.name), c.diagnostics) << c.name;
  }
  fs::create_directories(diagnostics);
  // Two of these four qualify. The leading dot makes ".diagnostics.jsonl" a different name, and
  // "notes.txt" matches no pattern.
  for (const char* name : {"gateway.log", ".diagnostics.jsonl", "notes.txt", "openclaw-2026-02-03.jsonl"}) {
    std::ofstream(diagnostics / name) << "x";
  }
  OpenClawIntegrationEnvironment env;
  env.diagnosticsDirectory = diagnostics;
  OpenClawIntegration integration(env);
  auto files = integration.traceFiles();
  // Directory iteration has no defined order, so the list is sorted before it is compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<fs::path>{diagnostics / "gateway.log", diagnostics / "openclaw-2026-02-03.jsonl"}));
  // A folder that does not exist gives an empty list, not an error.
  env.diagnosticsDirectory = folder / "no-such-folder";
  EXPECT_TRUE(OpenClawIntegration(env).traceFiles().empty());
}

// Checks the rule first as a plain function of endpoint, mode and token, then through the state's
// settings.
TEST_F(OpenClawTest, TheBearerTokenGoesOnlyOverHTTPSOrToThisComputer) {
  using Mode = OpenClawGatewayAuthMode;
  struct Case {
    const char* endpoint;
    Mode mode;
    const char* token;
    bool sent;
  };
  // Plain HTTP is accepted only for a loopback host, and the host is compared as a whole:
  // "localhost.example.com" merely begins like one. Another scheme, text that is no URL, mode none
  // or an empty token also holds the token back.
  for (const Case& c : {Case{"https://gateway.example.com/v1/chat/completions", Mode::bearer, "s3cret", true},
                        Case{"http://localhost:3000/v1/chat/completions", Mode::bearer, "s3cret", true},
                        Case{"http://127.0.0.1:3000/v1", Mode::bearer, "s3cret", true},
                        Case{"http://[::1]:3000/v1", Mode::bearer, "s3cret", true},
                        Case{"http://gateway.example.com/v1", Mode::bearer, "s3cret", false},
                        Case{"http://localhost.example.com/v1", Mode::bearer, "s3cret", false},
                        Case{"ftp://localhost/v1", Mode::bearer, "s3cret", false},
                        Case{"not a url", Mode::bearer, "s3cret", false},
                        Case{"https://gateway.example.com/v1", Mode::none, "s3cret", false},
                        Case{"https://gateway.example.com/v1", Mode::bearer, "", false}}) {
    SCOPED_TRACE(c.endpoint);
    const auto token = OpenClawIntegration::bearerTokenForRequests(c.endpoint, c.mode, c.token);
    // A token held back is nullopt, not an empty string, so callers can tell that there is nothing
    // to send.
    EXPECT_EQ(token, c.sent ? std::optional<std::string>(c.token) : std::nullopt);
  }
  AppState& s = make();
  s.setOpenClawGatewayBearerToken("abc");
  s.setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode::bearer);
  // The host is the same in both steps, so the scheme alone decides. The refusal does not discard
  // the stored token, which is available again once the endpoint uses HTTPS.
  s.setOpenClawGatewayEndpoint("http://203.0.113.9/v1");
  EXPECT_FALSE(s.openClawGatewayBearerTokenForRequests());
  s.setOpenClawGatewayEndpoint("https://203.0.113.9/v1");
  EXPECT_EQ(s.openClawGatewayBearerTokenForRequests(), std::optional<std::string>("abc"));
}

// A secure store that fails every operation.
class BrokenSecureStore final : public platform::services::SecureStoring {
 public:
  // An error differs from a successful read of nullopt, which means that no item is stored. This
  // class produces the former, so callers cannot take it for an empty store.
  std::expected<std::optional<platform::services::SecureBytes>, platform::services::SecureStoreError> readData(
      const std::string&) override {
    return std::unexpected(failure());
  }
  std::expected<void, platform::services::SecureStoreError> writeData(const platform::services::SecureBytes&,
                                                                      const std::string&) override {
    return std::unexpected(failure());
  }
  std::expected<void, platform::services::SecureStoreError> deleteData(const std::string&) override {
    return std::unexpected(failure());
  }

 private:
  static platform::services::SecureStoreError failure() { return platform::services::SecureStoreError{}; }
};

TEST_F(OpenClawTest, ASecureStoreFailureNeverFallsBackToUserDefaults) {
  // Stored before the state is built, because the old token is looked for while the state starts.
  defaults.set(SettingsKey::legacyOpenClawGatewayBearerToken, "legacy-token");
  auto env = environment();
  env.secureStore = std::make_shared<BrokenSecureStore>();
  state = std::make_unique<AppState>(std::move(env));
  settle();
  // The old token is not used when the secure store cannot be read: the state reports none.
  EXPECT_EQ(state->openClawGatewayBearerToken(), "");
  state->setOpenClawGatewayBearerToken("new-token");
  EXPECT_EQ(state->errorMessage.peek(),
            std::optional<std::string>("Could not store the OpenClaw gateway token in the secure store."));
  // An empty token means removal, which takes the delete path and has its own message.
  state->setOpenClawGatewayBearerToken("");
  EXPECT_EQ(state->errorMessage.peek(),
            std::optional<std::string>("Could not remove the OpenClaw gateway token from the secure store."));
  // The old entry must outlive the failures, since it is still the only copy of the token.
  EXPECT_EQ(defaults.stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken), std::optional<std::string>("legacy-token"));
  // With a working store the old token moves over and leaves user defaults.
  state.reset();
  manual.runUntilIdle();
  // make() uses the fixture's working store, while the settings still hold the old entry.
  AppState& s = make();
  EXPECT_EQ(s.openClawGatewayBearerToken(), "legacy-token");
  // The entry is removed from the settings only now that the token has reached the secure store.
  EXPECT_FALSE(defaults.stringForKey(SettingsKey::legacyOpenClawGatewayBearerToken));
  s.setOpenClawGatewayBearerToken("");
  // value() would throw if the read had failed, so nullopt here proves that the item was deleted.
  EXPECT_EQ(secureStore->readData(AppState::gatewayTokenAccount).value(), std::nullopt);
}

TEST_F(OpenClawTest, TheGatewayTokenIsReadOnceBearerModeUsesIt) {
  const std::string token = "kept-token";
  // Writes straight to the store, as if an earlier run had left the token there.
  ASSERT_TRUE(secureStore->writeData(platform::services::SecureBytes(token.begin(), token.end()), AppState::gatewayTokenAccount));
  AppState& s = make();
  // Without bearer mode nothing sends it, and the start does not reach for it.
  EXPECT_EQ(s.openClawGatewayBearerToken(), "");
  // Switching to bearer mode is what triggers the read.
  s.setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode::bearer);
  EXPECT_EQ(s.openClawGatewayBearerToken(), token);
  s.setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode::none);
  // The token changes while bearer mode is off. Switching back on must keep the new value and not
  // bring back the one read earlier.
  s.setOpenClawGatewayBearerToken("changed");
  s.setOpenClawGatewayAuthMode(OpenClawGatewayAuthMode::bearer);
  EXPECT_EQ(s.openClawGatewayBearerToken(), "changed");
  // Started in bearer mode, it has the token at once.
  state.reset();
  manual.runUntilIdle();
  // The second state shares only the settings and the secure store with the first, so both the
  // mode and the token must have been saved.
  AppState& again = make();
  EXPECT_EQ(again.openClawGatewayBearerToken(), "changed");
}

}  // namespace
}  // namespace skorvel::test
