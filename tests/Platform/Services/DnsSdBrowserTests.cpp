#include "Platform/Services/DnsSdBrowser.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace platform::concurrency;
using namespace platform::services;
using namespace std::chrono_literals;

namespace {

// A child process that is killed and reaped when this object goes away.
class Child {
public:
    explicit Child(std::vector<std::string> argv, const std::filesystem::path& log) {
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { stop(); }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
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
    PrivateAvahi() {
        // One avahi-daemon per machine at a time (its pid file has a fixed place), so test programs
        // that ctest runs in parallel take turns.
        lockFd_ = ::open((std::filesystem::temp_directory_path() / "skorvel-avahi-tests.lock").c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        bool locked = false;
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
        for (int i = 0; i < 100 && !std::filesystem::exists(bus); ++i) std::this_thread::sleep_for(20ms);
        if (!std::filesystem::exists(bus)) {
            reason_ = "dbus-daemon could not start a private system bus";
            return;
        }
        address_ = "unix:path=" + bus.string();
        if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) oldAddress_ = old;
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
        avahiProcess_ = std::make_unique<Child>(
            std::vector<std::string>{"avahi-daemon", "-f", (folder_ / "avahi.conf").string(), "--no-drop-root",
                                     "--no-chroot", "--no-rlimits"},
            folder_ / "avahi.log");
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
        std::vector<std::string> argv{"avahi-publish", "-s", name, type, std::to_string(port)};
        argv.insert(argv.end(), txt.begin(), txt.end());
        publishers_[name] = std::make_unique<Child>(argv, folder_ / "publish.log");
    }
    void unpublish(const std::string& name) { publishers_.erase(name); }

private:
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

// One daemon per test program: the D-Bus library reads the bus address only once per process.
class DnsSdBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (::system("command -v avahi-daemon >/dev/null 2>&1 && command -v avahi-publish >/dev/null 2>&1") != 0) {
            skipReason = "avahi-daemon or avahi-publish is not installed (scripts/bootstrap installs them)";
            return;
        }
        avahi = new PrivateAvahi();
        if (!avahi->ready()) skipReason = "no avahi-daemon could be started: " + avahi->reason();
    }
    static void TearDownTestSuite() {
        delete avahi;
        avahi = nullptr;
    }
    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    }
    void TearDown() override { browser->stop(); }

    bool waitFor(DnsSdEvent::Kind kind, const std::string& name) {
        return executor.runUntil([&] {
            for (const auto& e : events)
                if (e.kind == kind && e.name == name) return true;
            return false;
        });
    }
    const DnsSdEvent* last(DnsSdEvent::Kind kind, const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind && it->name == name) return &*it;
        return nullptr;
    }

    static inline PrivateAvahi* avahi = nullptr;
    static inline std::string skipReason;
    ManualExecutor executor;
    std::unique_ptr<DnsSdBrowser> browser = DnsSdBrowser::make();
    std::vector<DnsSdEvent> events;
};

}  // namespace

TEST_F(DnsSdBrowserTest, FindsResolvesAndLosesAService) {
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp.", "local.", executor,
                               [this](const DnsSdEvent& e) { events.push_back(e); }));
    avahi->publish("Studio iPhone", 4545,
                   {"deviceName=Studio iPhone", "appName=Checkout", "isSimulator=yes", "deviceID=abc-123", "flag"});
    ASSERT_TRUE(waitFor(DnsSdEvent::Kind::found, "Studio iPhone"));
    ASSERT_TRUE(waitFor(DnsSdEvent::Kind::resolved, "Studio iPhone"));
    const DnsSdEvent* resolved = last(DnsSdEvent::Kind::resolved, "Studio iPhone");
    EXPECT_EQ(resolved->port, 4545);
    EXPECT_TRUE(resolved->hostName.has_value());
    EXPECT_EQ(resolved->type, "_zolva-metrics._tcp");
    EXPECT_EQ(resolved->domain, "local");
    EXPECT_EQ(resolved->txt.at("deviceName"), "Studio iPhone");
    EXPECT_EQ(resolved->txt.at("appName"), "Checkout");
    EXPECT_EQ(resolved->txt.at("isSimulator"), "yes");
    EXPECT_EQ(resolved->txt.at("deviceID"), "abc-123");
    EXPECT_EQ(resolved->txt.at("flag"), "");

    avahi->unpublish("Studio iPhone");
    EXPECT_TRUE(waitFor(DnsSdEvent::Kind::removed, "Studio iPhone"));
}

TEST_F(DnsSdBrowserTest, OtherServiceTypesAreNotReported) {
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp", "local", executor,
                               [this](const DnsSdEvent& e) { events.push_back(e); }));
    avahi->publish("Unwanted", 2, {}, "_other-metrics._tcp");
    avahi->publish("Wanted", 1, {});
    ASSERT_TRUE(waitFor(DnsSdEvent::Kind::resolved, "Wanted"));
    for (const auto& e : events) {
        EXPECT_EQ(e.type, "_zolva-metrics._tcp");
        EXPECT_NE(e.name, "Unwanted");
    }
    avahi->unpublish("Unwanted");
    avahi->unpublish("Wanted");
}

TEST_F(DnsSdBrowserTest, NoEventsAfterStop) {
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp.", "local.", executor,
                               [this](const DnsSdEvent& e) { events.push_back(e); }));
    browser->stop();
    EXPECT_FALSE(browser->isRunning());
    avahi->publish("Late", 2, {});
    executor.runUntil([] { return false; }, 500ms);
    EXPECT_TRUE(events.empty());
    avahi->unpublish("Late");
}

TEST(DnsSdBrowserErrors, MissingDaemonIsReportedAsABrowseFailure) {
    TemporaryFolder folder;
    const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::string nowhere = "unix:path=" + (folder / "no-bus-here").string();
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str(), 1);
    ManualExecutor executor;
    auto browser = DnsSdBrowser::make();
    std::vector<DnsSdEvent> events;
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp.", "local.", executor, [&](const DnsSdEvent& e) { events.push_back(e); }));
    EXPECT_TRUE(executor.runUntil([&] { return !events.empty(); }));
    browser->stop();
    if (saved) {
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", saved->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, DnsSdEvent::Kind::browseFailed);
    EXPECT_FALSE(events[0].errorMessage.empty());
}

TEST(DnsSdBrowserErrors, BadServiceTypeIsRefused) {
    ManualExecutor executor;
    auto browser = DnsSdBrowser::make();
    auto result = browser->start("zolva", "local.", executor, [](const DnsSdEvent&) {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), DnsSdError::invalidServiceType);
}
