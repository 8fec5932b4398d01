/*
 * Starts real programs through ProcessRunner and checks what comes back: exit status, captured
 * streams, time-out and launch errors. runAndWait() wraps the callback form by running a
 * ManualExecutor until the completion arrives; the cancellation test uses the coroutine form,
 * run(). A program that ran gives an outcome even if it failed or was killed, while one that could
 * not be started gives a ProcessError.
 */
#include "Platform/Services/ProcessRunner.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

using namespace platform::concurrency;
using namespace platform::services;
using namespace std::chrono_literals;

namespace {

ProcessOutcome runAndWait(ProcessRequest request, ManualExecutor& executor, ProcessHandle* handleOut = nullptr) {
    // Each call has its own runner, kept alive until the wait below is over.
    auto runner = ProcessRunner::make();
    std::optional<ProcessOutcome> outcome;
    ProcessHandle handle = runner->start(std::move(request), executor, [&](ProcessOutcome o) { outcome = std::move(o); });
    if (handleOut) *handleOut = handle;
    EXPECT_TRUE(executor.runUntil([&] { return outcome.has_value(); }, 30s));
    // A default error stands in when no completion came within 30 s, so the caller's check of the
    // outcome fails too.
    return outcome.value_or(std::unexpected(ProcessError{}));
}

}  // namespace

TEST(ProcessRunnerTests, CapturesBothStreamsAndTheExitStatus) {
    ManualExecutor executor;
    auto outcome = runAndWait({"/bin/sh", {"-c", "printf 'out\\n'; printf 'err' >&2; exit 3"}}, executor);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->exitCode, 3);
    EXPECT_EQ(outcome->standardOutput, "out\n");
    EXPECT_EQ(outcome->standardError, "err");
    EXPECT_FALSE(outcome->timedOut);
}

TEST(ProcessRunnerTests, ArgumentsAreNeverInterpretedByAShell) {
    ManualExecutor executor;
    TemporaryFolder folder;
    // Holds a separator, a command substitution and unbalanced quotes. Getting it back byte for
    // byte shows that it travelled as one argument, and the absent file shows that touch never
    // ran.
    const std::string tricky = "a b; touch " + (folder / "pwned").string() + " $(id) 'q\"";
    auto outcome = runAndWait({"/bin/echo", {tricky, "two words"}}, executor);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->standardOutput, tricky + " two words\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(ProcessRunnerTests, BareNamesAreFoundInPath) {
    ManualExecutor executor;
    auto outcome = runAndWait({"true", {}}, executor);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->exitCode, 0);
}

TEST(ProcessRunnerTests, InheritsTheEnvironmentAndTakesAWorkingFolder) {
    ManualExecutor executor;
    TemporaryFolder folder;
    ::setenv("SKORVEL_PROCESS_TEST", "inherited", 1);
    ProcessRequest request{"/bin/sh", {"-c", "printf '%s ' \"$SKORVEL_PROCESS_TEST\"; pwd"}};
    request.workingDirectory = folder.path();
    auto outcome = runAndWait(request, executor);
    ::unsetenv("SKORVEL_PROCESS_TEST");
    // The variable is already removed here, because a failing ASSERT leaves the test at once and
    // would otherwise leave it set for later tests.
    ASSERT_TRUE(outcome);
    // pwd prints the resolved path of the new working folder, so the expected path has its links
    // resolved as well.
    EXPECT_EQ(outcome->standardOutput,
              "inherited " + std::filesystem::canonical(folder.path()).string() + "\n");
}

TEST(ProcessRunnerTests, LargeOutputNeverBlocksAndIsCapped) {
    ManualExecutor executor;
    // Far more than a pipe holds, on both streams at once.
    ProcessRequest request{"/bin/sh", {"-c", "head -c 3000000 /dev/zero; head -c 3000000 /dev/zero >&2"}};
    // The cap applies to each stream: 3,000,000 bytes are written and 1,000,000 kept. The runner
    // has to go on reading past the cap, or the child would block on a full pipe and never reach
    // its exit status of 0.
    request.maxOutputBytes = 1'000'000;
    auto outcome = runAndWait(request, executor);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->exitCode, 0);
    EXPECT_EQ(outcome->standardOutput.size(), 1'000'000u);
    EXPECT_EQ(outcome->standardError.size(), 1'000'000u);
    EXPECT_TRUE(outcome->outputTruncated);
}

TEST(ProcessRunnerTests, HangingProcessIsKilledAtItsTimeout) {
    ManualExecutor executor;
    // The background sleep inherits the output pipes. If only the shell were killed, the pipes
    // would stay open for up to 60 s, longer than the wait in runAndWait().
    ProcessRequest request{"/bin/sh", {"-c", "echo started; sleep 60 & wait"}};
    request.timeout = 300ms;
    auto outcome = runAndWait(request, executor);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->timedOut);
    EXPECT_EQ(outcome->terminationSignal, SIGKILL);
    // A process ended by a signal has no exit code, which -1 expresses; output from before the
    // kill is kept.
    EXPECT_EQ(outcome->exitCode, -1);
    EXPECT_EQ(outcome->standardOutput, "started\n");
}

TEST(ProcessRunnerTests, MissingProgramIsALaunchError) {
    ManualExecutor executor;
    auto outcome = runAndWait({"/nonexistent/tool", {"--version"}}, executor);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, ProcessError::Kind::notFound);
    EXPECT_EQ(outcome.error().systemMessage(), "No such file or directory");
}

TEST(ProcessRunnerTests, ProgramThatExitsAtOnceIsSeen) {
    ManualExecutor executor;
    // A program this short may be gone before the runner starts watching it. Repeating the run
    // gives that race more chances to show.
    for (int i = 0; i < 20; ++i) {
        auto outcome = runAndWait({"/bin/false", {}}, executor);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->exitCode, 1);
    }
}

TEST(ProcessRunnerTests, CancellingTheTaskKillsTheProcess) {
    ManualExecutor executor;
    auto runner = ProcessRunner::make();
    TemporaryFolder folder;
    const auto marker = folder / "started";
    ProcessRequest request;
    request.executable = "/bin/sh";
    // exec replaces the shell, so the process to be killed is the sleep itself and no child is
    // left behind it.
    request.arguments = {"-c", "touch '" + marker.string() + "'; exec sleep 60"};
    auto body = [&]() -> Task<void> { co_await runner->run(request); };
    auto handle = spawn(executor, body());
    executor.runUntilIdle();
    // Waits up to 10 s (2000 times 5 ms) for the marker, so the cancel hits a process that is
    // certainly running.
    for (int i = 0; i < 2000 && !std::filesystem::exists(marker); ++i) std::this_thread::sleep_for(5ms);
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(handle.outcome()->error(), TaskFailure::cancelled);
    // The process is gone: a second short run finishes normally, and the killed one's completion
    // (delivered to the executor but ignored) does not disturb anything.
    auto again = runAndWait({"/bin/true", {}}, executor);
    ASSERT_TRUE(again);
}
