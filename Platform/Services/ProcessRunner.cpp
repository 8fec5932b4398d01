#include "Platform/Services/ProcessRunner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <mutex>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::services {

using namespace platform::concurrency;

std::string ProcessError::systemMessage() const { return std::strerror(osError); }

concurrency::Task<ProcessOutcome> ProcessRunner::run(ProcessRequest request) {
    Executor* executor = co_await currentTaskExecutor();
    CancellationToken token = co_await currentTaskToken();
    auto registration = std::make_shared<CancellationRegistration>();
    // Named, not written inside the co_await: GCC 12 destroys such a lambda twice.
    auto starter = [this, &request, executor, token, registration](Resolver<ProcessOutcome> resolve) {
        ProcessHandle handle = start(std::move(request), *executor, [resolve](ProcessOutcome outcome) {
            resolve(std::move(outcome));
        });
        *registration = token.onCancel([handle] { handle.cancel(); });
    };
    ProcessOutcome outcome = co_await awaitCompletion<ProcessOutcome>(std::move(starter));
    co_return outcome;
}

namespace {

ProcessError launchError(int error) {
    ProcessError result;
    result.osError = error;
    if (error == ENOENT || error == ENOTDIR) {
        result.kind = ProcessError::Kind::notFound;
    } else if (error == EACCES || error == EPERM) {
        result.kind = ProcessError::Kind::permissionDenied;
    }
    return result;
}

struct Control {
    int cancelFd = -1;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    ~Control() {
        if (cancelFd >= 0) ::close(cancelFd);
    }
};

// Reads what is there; returns false at end of stream.
bool drain(int fd, std::string& into, std::size_t limit, bool& truncated) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            std::size_t room = into.size() < limit ? limit - into.size() : 0;
            std::size_t keep = std::min<std::size_t>(room, static_cast<std::size_t>(n));
            into.append(buffer, keep);
            if (keep < static_cast<std::size_t>(n)) truncated = true;
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

class PosixProcessRunner final : public ProcessRunner {
public:
    ProcessHandle start(ProcessRequest request, Executor& executor,
                        std::function<void(ProcessOutcome)> completion) override {
        auto control = std::make_shared<Control>();
        control->cancelFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        int out[2] = {-1, -1};
        int err[2] = {-1, -1};
        if (control->cancelFd < 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            int error = errno;
            for (int fd : {out[0], out[1], err[0], err[1]})
                if (fd >= 0) ::close(fd);
            executor.post([completion, error] { completion(std::unexpected(launchError(error))); });
            return {};
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        if (request.workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory->c_str());

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);  // its own group, so a time-out can kill its children too
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

        std::vector<std::string> argvStorage;
        argvStorage.push_back(request.executable.string());
        argvStorage.insert(argvStorage.end(), request.arguments.begin(), request.arguments.end());
        std::vector<char*> argv;
        for (auto& argument : argvStorage) argv.push_back(argument.data());
        argv.push_back(nullptr);

        pid_t pid = -1;
        const bool searchPath = request.executable.string().find('/') == std::string::npos;
        int spawned = searchPath ? ::posix_spawnp(&pid, argvStorage[0].c_str(), &actions, &attributes, argv.data(), environ)
                                 : ::posix_spawn(&pid, argvStorage[0].c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(out[1]);
        ::close(err[1]);
        if (spawned != 0) {
            ::close(out[0]);
            ::close(err[0]);
            executor.post([completion, spawned] { completion(std::unexpected(launchError(spawned))); });
            return {};
        }
        ::fcntl(out[0], F_SETFL, O_NONBLOCK);
        ::fcntl(err[0], F_SETFL, O_NONBLOCK);

        std::thread thread([pid, outFd = out[0], errFd = err[0], control, &executor, completion = std::move(completion),
                            timeout = request.timeout, limit = request.maxOutputBytes] {
            ProcessResult result = supervise(pid, outFd, errFd, *control, timeout, limit);
            ::close(outFd);
            ::close(errFd);
            executor.post([completion, result = std::move(result)]() mutable { completion(std::move(result)); });
            control->finished = true;
        });
        {
            std::lock_guard lock(mutex_);
            reapFinished();
            running_.push_back({std::move(thread), control});
        }

        std::weak_ptr<Control> weak = control;
        return ProcessHandle([weak] {
            if (auto control = weak.lock()) requestStop(*control);
        });
    }

    // Kills what still runs and waits for every supervisor, so no completion is posted later.
    ~PosixProcessRunner() override {
        std::vector<Running> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(running_);
        }
        for (auto& entry : running) requestStop(*entry.control);
        for (auto& entry : running) entry.thread.join();
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<Control> control;
    };

    static void requestStop(Control& control) {
        control.cancelled = true;
        std::uint64_t one = 1;
        (void)!::write(control.cancelFd, &one, sizeof one);
    }

    void reapFinished() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->control->finished) {
                it->thread.join();
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::vector<Running> running_;

    static ProcessResult supervise(pid_t pid, int outFd, int errFd, Control& control,
                                   std::optional<Duration> timeout, std::size_t limit) {
        using namespace std::chrono;
        ProcessResult result;
        const auto started = steady_clock::now();
        std::optional<steady_clock::time_point> killedAt;
        bool outOpen = true;
        bool errOpen = true;
        auto kill = [&] {
            if (killedAt) return;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            killedAt = steady_clock::now();
        };
        while (outOpen || errOpen) {
            int wait = -1;
            const auto now = steady_clock::now();
            if (killedAt) {
                // A descendant that left the group may hold the pipes open; do not wait for it long.
                auto left = duration_cast<milliseconds>(*killedAt + seconds(2) - now).count();
                if (left <= 0) break;
                wait = static_cast<int>(left);
            } else if (timeout) {
                auto left = duration_cast<milliseconds>(started + *timeout - now).count();
                if (left <= 0) {
                    result.timedOut = true;
                    kill();
                    continue;
                }
                wait = static_cast<int>(std::min<long long>(left, 1'000'000));
            }
            struct pollfd fds[3] = {{outOpen ? outFd : -1, POLLIN, 0}, {errOpen ? errFd : -1, POLLIN, 0},
                                    {control.cancelFd, POLLIN, 0}};
            int ready = ::poll(fds, 3, wait);
            if (ready < 0 && errno != EINTR) break;
            if (fds[2].revents != 0) {
                std::uint64_t count = 0;
                (void)!::read(control.cancelFd, &count, sizeof count);
                if (!killedAt) {
                    result.cancelled = true;
                    kill();
                }
            }
            if (outOpen && fds[0].revents != 0) outOpen = drain(outFd, result.standardOutput, limit, result.outputTruncated);
            if (errOpen && fds[1].revents != 0) errOpen = drain(errFd, result.standardError, limit, result.outputTruncated);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            result.terminationSignal = WTERMSIG(status);
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<ProcessRunner> ProcessRunner::make() { return std::make_unique<PosixProcessRunner>(); }

}  // namespace platform::services
