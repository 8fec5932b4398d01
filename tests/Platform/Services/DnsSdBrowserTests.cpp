/*
 * Browses for DNS-SD services on a private avahi-daemon and checks which found, resolved, removed
 * and browseFailed events come back. A test starts the browser with a callback that appends to
 * `events`, publishes or withdraws a service through the suite's shared daemon, then runs the
 * executor until the expected event is in the list. The last two tests use no daemon and cover an
 * unreachable bus and a malformed service type.
 */
#include "Platform/Services/DnsSdBrowser.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "TemporaryFolder.h"
#include "tests/support/PrivateAvahi.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform::concurrency;
using namespace platform::services;
using namespace std::chrono_literals;

namespace {

using skorvel::testing::PrivateAvahi;

// One daemon per test program: the D-Bus library reads the bus address only once per process.
class DnsSdBrowserTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test. A missing tool or a daemon that won't start is only
    // noted in `skipReason`; SetUp then turns it into a skip for each test, so such a machine
    // shows skips, not failures.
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
    // Also runs after a skip, which works because `browser` is made with the fixture. The callback
    // writes to `events`, which is destroyed before `browser`, so browsing has to end here.
    void TearDown() override { browser->stop(); }

    // Searches the whole history, so an event that arrived during an earlier wait still counts.
    bool waitFor(DnsSdEvent::Kind kind, const std::string& name) {
        return executor.runUntil([&] {
            for (const auto& e : events)
                if (e.kind == kind && e.name == name) return true;
            return false;
        });
    }
    // Newest match, or null. The pointer goes into `events`, so a later push_back can invalidate
    // it: read it before running the executor again.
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
    // Started with "_zolva-metrics._tcp." and "local.", yet events carry both without the trailing
    // dot.
    EXPECT_EQ(resolved->type, "_zolva-metrics._tcp");
    EXPECT_EQ(resolved->domain, "local");
    EXPECT_EQ(resolved->txt.at("deviceName"), "Studio iPhone");
    EXPECT_EQ(resolved->txt.at("appName"), "Checkout");
    EXPECT_EQ(resolved->txt.at("isSimulator"), "yes");
    EXPECT_EQ(resolved->txt.at("deviceID"), "abc-123");
    // A TXT entry with no "=" is kept as a key with an empty value.
    EXPECT_EQ(resolved->txt.at("flag"), "");

    avahi->unpublish("Studio iPhone");
    EXPECT_TRUE(waitFor(DnsSdEvent::Kind::removed, "Studio iPhone"));
}

TEST_F(DnsSdBrowserTest, OtherServiceTypesAreNotReported) {
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp", "local", executor,
                               [this](const DnsSdEvent& e) { events.push_back(e); }));
    // Published before "Wanted", so it is already on offer while the test waits for "Wanted" to
    // resolve.
    avahi->publish("Unwanted", 2, {}, "_other-metrics._tcp");
    avahi->publish("Wanted", 1, {});
    ASSERT_TRUE(waitFor(DnsSdEvent::Kind::resolved, "Wanted"));
    for (const auto& e : events) {
        EXPECT_EQ(e.type, "_zolva-metrics._tcp");
        EXPECT_NE(e.name, "Unwanted");
    }
    // The daemon outlives the test, so services left published would show up in later ones.
    avahi->unpublish("Unwanted");
    avahi->unpublish("Wanted");
}

TEST_F(DnsSdBrowserTest, NoEventsAfterStop) {
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp.", "local.", executor,
                               [this](const DnsSdEvent& e) { events.push_back(e); }));
    browser->stop();
    EXPECT_FALSE(browser->isRunning());
    avahi->publish("Late", 2, {});
    // The predicate is never true, so this keeps delivering for the full 500 ms, giving a stray
    // event time to appear.
    executor.runUntil([] { return false; }, 500ms);
    EXPECT_TRUE(events.empty());
    avahi->unpublish("Late");
}

TEST(DnsSdBrowserErrors, MissingDaemonIsReportedAsABrowseFailure) {
    TemporaryFolder folder;
    const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::string nowhere = "unix:path=" + (folder / "no-bus-here").string();
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str(), 1);
    ManualExecutor executor;
    auto browser = DnsSdBrowser::make();
    std::vector<DnsSdEvent> events;
    // Starting succeeds even with no bus; the failure arrives later as an event.
    ASSERT_TRUE(browser->start("_zolva-metrics._tcp.", "local.", executor, [&](const DnsSdEvent& e) { events.push_back(e); }));
    // EXPECT, not ASSERT: a fatal failure would return before the bus address is put back.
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
    // A bad type, by contrast, is refused by start itself, with no event to wait for.
    auto result = browser->start("zolva", "local.", executor, [](const DnsSdEvent&) {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), DnsSdError::invalidServiceType);
}
