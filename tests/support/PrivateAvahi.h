/*
 * Starts a D-Bus daemon and an avahi-daemon as child processes and reports whether both came up.
 * The constructor does the work in a fixed order: machine-wide lock, configuration files, bus,
 * environment variable, avahi-daemon. Each step relies on the one before, and a failed step leaves
 * a reason instead of throwing it. Callers check ready() before they publish; each published name
 * then has a child process of its own, and ending that process withdraws the service.
 */
#pragma once

// Shared by the DNS-SD tests of the platform and of the device browser.
// A private avahi-daemon on a private system bus, confined to the loopback interface, with
// avahi-publish children; everything it starts is stopped when it goes away.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/Platform/Services/TemporaryFolder.h"

// Handed to each spawned child, so a variable changed with setenv beforehand reaches it.
extern char** environ;

namespace skorvel::testing {

using namespace std::chrono_literals;

// A child process that is killed and reaped when this object goes away.
class Child {
public:
    // `argv` is taken by value because posix_spawnp wants pointers to mutable characters; the
    // strings stay alive until the call returns.
    explicit Child(std::vector<std::string> argv, const std::filesystem::path& log) {
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Appending lets several children share one log without overwriting each other. Stderr is
        // duplicated from stdout afterwards, so both streams end up in the file.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // With -1 as the pid, running() answers false and stop() does nothing, so a failed start
        // needs no other handling.
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        // A child that has exited is reaped here. Its pid is forgotten at once, since the system
        // may give the number to another process that stop() would then signal.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Allows 100 × 20 ms, about two seconds, for a clean exit before SIGKILL; the wait after
        // that blocks until the child is reaped.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// An avahi-daemon of our own on a system bus of our own, confined to the loopback interface and
// publishing nothing about the machine, so no multicast leaves it.
class PrivateAvahi {
public:
    // Every early return leaves ready_ false and reason_ filled in. The object is still fully
    // constructed, so its destructor stops whatever had been started.
    PrivateAvahi() {
        // One avahi-daemon per machine at a time (its pid file has a fixed place), so test programs
        // that ctest runs in parallel take turns.
        lockFd_ = ::open((std::filesystem::temp_directory_path() / "skorvel-avahi-tests.lock").c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        bool locked = false;
        // Tries 1,500 times, 100 ms apart, so a program waits about 150 seconds for its turn
        // before it gives up.
        for (int i = 0; i < 1500 && lockFd_ >= 0 && !locked; ++i) {
            locked = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
            if (!locked) std::this_thread::sleep_for(100ms);
        }
        if (!locked) {
            reason_ = "another test program kept the avahi-daemon for too long";
            return;
        }
        const auto bus = folder_ / "system_bus";
        TemporaryFolder::writeText(folder_ / "bus.conf",
                                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                   "<busconfig><type>system</type><listen>unix:path=" +
                                       bus.string() +
                                       "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                       "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>"
                                       "<allow receive_sender=\"*\"/></policy></busconfig>\n");
        TemporaryFolder::writeText(folder_ / "avahi.conf",
                                   "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
                                   "[wide-area]\nenable-wide-area=no\n"
                                   "[publish]\npublish-addresses=no\npublish-hinfo=no\npublish-workstation=no\n"
                                   "publish-domain=no\npublish-aaaa-on-ipv4=no\npublish-a-on-ipv6=no\n"
                                   "[reflector]\nenable-reflector=no\n");
        busProcess_ = std::make_unique<Child>(
            std::vector<std::string>{"dbus-daemon", "--config-file=" + (folder_ / "bus.conf").string(), "--nofork",
                                     "--nopidfile"},
            folder_ / "bus.log");
        // The socket file appearing is the sign that the bus is up; it gets about two seconds.
        for (int i = 0; i < 100 && !std::filesystem::exists(bus); ++i) std::this_thread::sleep_for(20ms);
        if (!std::filesystem::exists(bus)) {
            reason_ = "dbus-daemon could not start a private system bus";
            return;
        }
        address_ = "unix:path=" + bus.string();
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) oldAddress_ = old;
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
        // Must come after setenv: the daemon finds the private bus through the environment it
        // inherits.
        avahiProcess_ = std::make_unique<Child>(
            std::vector<std::string>{"avahi-daemon", "-f", (folder_ / "avahi.conf").string(), "--no-drop-root",
                                     "--no-chroot", "--no-rlimits"},
            folder_ / "avahi.log");
        // Polls the log for up to about five seconds, and stops early when the daemon has exited,
        // so that its output becomes the reason without the full wait.
        for (int i = 0; i < 250; ++i) {
            if (!avahiProcess_->running()) break;
            if (TemporaryFolder::readText(folder_ / "avahi.log").find("Server startup complete") != std::string::npos) {
                ready_ = true;
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        reason_ = "avahi-daemon did not start: " + TemporaryFolder::readText(folder_ / "avahi.log");
    }
    ~PrivateAvahi() {
        // Stopped in reverse order of starting: publishers need the daemon and the daemon needs
        // the bus. The lock is released only after that, so the next program does not meet a
        // daemon that is still running.
        publishers_.clear();
        avahiProcess_.reset();
        busProcess_.reset();
        if (lockFd_ >= 0) ::close(lockFd_);
        if (oldAddress_) {
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", oldAddress_->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        }
    }

    bool ready() const { return ready_; }
    const std::string& reason() const { return reason_; }

    // Publishes a service with avahi-publish until unpublish() or destruction.
    void publish(const std::string& name, std::uint16_t port, std::vector<std::string> txt,
                 const std::string& type = "_zolva-metrics._tcp") {
        // Each TXT entry becomes an argument of its own after the port. The call returns once the
        // process is spawned, which may be before the service can be seen.
        std::vector<std::string> argv{"avahi-publish", "-s", name, type, std::to_string(port)};
        argv.insert(argv.end(), txt.begin(), txt.end());
        publishers_[name] = std::make_unique<Child>(argv, folder_ / "publish.log");
    }
    // Erasing destroys the Child, so this may block while the process ends; an unknown name
    // changes nothing.
    void unpublish(const std::string& name) { publishers_.erase(name); }

private:
    // Declared before the child processes, so it is destroyed after them and their log paths
    // outlive them.
    TemporaryFolder folder_;
    std::unique_ptr<Child> busProcess_;
    std::unique_ptr<Child> avahiProcess_;
    std::map<std::string, std::unique_ptr<Child>> publishers_;
    std::string address_;
    std::optional<std::string> oldAddress_;
    bool ready_ = false;
    std::string reason_;
    int lockFd_ = -1;
};

}  // namespace skorvel::testing
