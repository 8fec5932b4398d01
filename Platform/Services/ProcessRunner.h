#pragma once

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/Task.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::services {

// What to run. The arguments go to the program as they are: no shell is involved, so blanks,
// quotes and semicolons in them mean nothing special.
struct ProcessRequest {
    std::filesystem::path executable;  // a path; a bare name is looked up in PATH
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> workingDirectory;  // inherited when empty
    std::optional<concurrency::Duration> timeout;           // the process (and its group) is killed after it
    std::size_t maxOutputBytes = 16 * 1024 * 1024;          // per stream; the rest is read and dropped
};

struct ProcessResult {
    int exitCode = -1;                     // the exit status; -1 when ended by a signal
    std::optional<int> terminationSignal;  // the signal that ended it, if any
    std::string standardOutput;
    std::string standardError;
    bool timedOut = false;
    bool cancelled = false;
    bool outputTruncated = false;
};

struct ProcessError {
    enum class Kind { notFound, permissionDenied, launchFailed };
    Kind kind = Kind::launchFailed;
    int osError = 0;

    // The system's own text for the launch error (strerror).
    std::string systemMessage() const;
    friend bool operator==(const ProcessError&, const ProcessError&) = default;
};

constexpr std::string_view description(const ProcessError& error) {
    switch (error.kind) {
        case ProcessError::Kind::notFound: return "The program doesn't exist.";
        case ProcessError::Kind::permissionDenied: return "You don't have permission to run the program.";
        case ProcessError::Kind::launchFailed: return "The program couldn't be started.";
    }
    return "";
}

using ProcessOutcome = std::expected<ProcessResult, ProcessError>;

// Stops a running process (it is killed with its process group); the completion still arrives.
class ProcessHandle {
public:
    ProcessHandle() = default;
    explicit ProcessHandle(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    void cancel() const {
        if (cancel_) cancel_();
    }

private:
    std::function<void()> cancel_;
};

// Runs programs beside the application with its environment and standard input, capturing their
// output through pipes that are always drained, so a chatty program never blocks.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;

    // `completion` runs once on `executor`, after the process has ended and both streams closed.
    // Destroying the runner kills the processes still running; their completions are posted first.
    virtual ProcessHandle start(ProcessRequest request, concurrency::Executor& executor,
                                std::function<void(ProcessOutcome)> completion) = 0;

    // As a task on the caller's executor; cancelling the task kills the process.
    concurrency::Task<ProcessOutcome> run(ProcessRequest request);

    static std::unique_ptr<ProcessRunner> make();
};

}  // namespace platform::services
