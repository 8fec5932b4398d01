/*
 * Checks how the device browser builds its roster from discovery events, without any network. A
 * fake search only counts its starts, and the tests pass found, resolved, removed and failed
 * events straight to the browser. Each roster update is kept by the fixture for comparison. The
 * clock is a plain number, so the times that decide the order are set by hand.
 */
#include "Skorvel/Ingestion/Devices/ZolvaDeviceBrowser.h"

#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"

namespace skorvel {
namespace {

namespace ps = platform::services;

// Records the search it was asked for; events are handed to the browser by the test.
class FakeDnsSd final : public ps::DnsSdBrowser {
 public:
  // The counter lives in the fixture, because the browser receives the fake through a unique_ptr
  // and the test keeps no access to it.
  explicit FakeDnsSd(int* starts) : starts_(starts) {}
  std::expected<void, ps::DnsSdError> start(std::string type, std::string domain, platform::concurrency::Executor&,
                                            Handler) override {
    ++*starts_;
    type_ = std::move(type);
    domain_ = std::move(domain);
    running_ = true;
    return {};
  }
  void stop() override { running_ = false; }
  bool isRunning() const override { return running_; }

 private:
  int* starts_;
  std::string type_, domain_;
  bool running_ = false;
};

ps::DnsSdEvent found(std::string name) { return {ps::DnsSdEvent::Kind::found, std::move(name), "_zolva-metrics._tcp.", "local."}; }

// Port and TXT data are chosen by the caller; an absent port and port 0 are both possible.
ps::DnsSdEvent resolved(std::string name, std::optional<std::uint16_t> port, std::map<std::string, std::string> txt) {
  ps::DnsSdEvent e{ps::DnsSdEvent::Kind::resolved, std::move(name), "_zolva-metrics._tcp.", "local."};
  e.hostName = "device.local.";
  e.port = port;
  e.txt = std::move(txt);
  return e;
}

class ZolvaDeviceBrowserTest : public ::testing::Test {
 protected:
  ZolvaDeviceBrowserTest()
      : browser({[this] { return std::make_unique<FakeDnsSd>(&starts); }, &main, [this] { return clock; }}) {
    // Keeps the latest roster as well as the number of updates, since an update can arrive with
    // nothing changed.
    browser.onUpdate = [this](const std::vector<ZolvaDiscoveredDevice>& roster) {
      ++updates;
      last = roster;
    };
    browser.onError = [this](const std::optional<std::string>& text) { error = text; };
  }

  platform::concurrency::ManualExecutor main;
  int starts = 0;
  double clock = 1000;
  ZolvaDeviceBrowser browser;
  int updates = 0;
  std::vector<ZolvaDiscoveredDevice> last;
  std::optional<std::string> error;
};

TEST_F(ZolvaDeviceBrowserTest, StartsOneSearch) {
  browser.start();
  browser.start();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(browser.isRunning());
}

TEST_F(ZolvaDeviceBrowserTest, FoundServiceBeforeResolution) {
  browser.handle(found("Phone"));
  ASSERT_EQ(last.size(), 1u);
  // Without a deviceID the id is made of the service name and the port, with 0 standing for a port
  // not yet known.
  EXPECT_EQ(last[0].id, "Phone:0");
  EXPECT_EQ(last[0].deviceName, "Phone");
  EXPECT_EQ(last[0].appName, "Instrumented App");
  EXPECT_FALSE(last[0].port.has_value());
}

// The id changes from Phone:0 to D-1, so replacing the first entry cannot rest on equal ids. A
// blank deviceName falls back to the service name, a missing appName to the serviceName text, and
// blanks around the session id are trimmed.
TEST_F(ZolvaDeviceBrowserTest, ResolvedEntryReplacesTheUnresolvedOne) {
  browser.handle(found("Phone"));
  clock = 1001;
  browser.handle(resolved("Phone", 4040,
                          {{"deviceID", "D-1"}, {"deviceName", "   "}, {"serviceName", "Foo"}, {"isSimulator", "YES"},
                           {"sessionID", " s-9 "}}));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].id, "D-1");
  EXPECT_EQ(last[0].deviceName, "Phone");
  EXPECT_EQ(last[0].appName, "Foo");
  EXPECT_TRUE(last[0].isSimulator);
  EXPECT_EQ(last[0].sessionID, "s-9");
  EXPECT_EQ(last[0].port, 4040);
  EXPECT_EQ(last[0].hostName, "device.local.");
  EXPECT_DOUBLE_EQ(last[0].lastSeenAt, 1001);
}

TEST_F(ZolvaDeviceBrowserTest, TxtRules) {
  using M = std::map<std::string, std::string>;
  EXPECT_EQ(ZolvaDeviceBrowser::decodedBoolTXT("isSimulator", M{{"isSimulator", "No"}}), false);
  // Text that is neither yes nor no gives no value instead of false.
  EXPECT_EQ(ZolvaDeviceBrowser::decodedBoolTXT("isSimulator", M{{"isSimulator", "maybe"}}), std::nullopt);
  // These bytes are not valid UTF-8, so the entry counts as absent.
  EXPECT_EQ(ZolvaDeviceBrowser::decodedTXT("appName", M{{"appName", "\xff\xfe"}}), std::nullopt);
  // Keys must match in case, although boolean values need not.
  EXPECT_EQ(ZolvaDeviceBrowser::decodedTXT("appname", M{{"appName", "x"}}), std::nullopt);
  // Long values are cut to 255 bytes, not refused.
  EXPECT_EQ(ZolvaDeviceBrowser::decodedTXT("appName", M{{"appName", std::string(400, 'a')}})->size(), 255u);
  browser.handle(resolved("Mac", 0, {}));
  // Port 0 is treated as no port, but the id still ends in 0.
  EXPECT_EQ(last[0].id, "Mac:0");
  EXPECT_FALSE(last[0].port.has_value());
}

TEST_F(ZolvaDeviceBrowserTest, SharedDeviceIdAndOrdering) {
  browser.handle(resolved("A", 1, {{"deviceID", "same"}, {"deviceName", "Zed"}}));
  browser.handle(resolved("B", 2, {{"deviceID", "same"}, {"deviceName", "Yan"}}));
  // The deviceID is the identity: the second service with the same one takes the place of the
  // first.
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].serviceName, "B");
  browser.handle(resolved("C", 3, {{"deviceName", "Bob"}}));
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].deviceName, "Bob");  // same time: by device name
  // Seeing B again at 2000 moves it ahead of Bob, last seen at 1000, although Yan sorts after Bob
  // by name.
  clock = 2000;
  browser.handle(resolved("B", 2, {{"deviceID", "same"}, {"deviceName", "Yan"}}));
  EXPECT_EQ(last[0].deviceName, "Yan");  // latest first
}

TEST_F(ZolvaDeviceBrowserTest, RemovalTouchesOnlyThatService) {
  browser.handle(resolved("Lab", 1, {{"deviceID", "X"}}));
  // A service name containing a colon looks like the id Lab with port 2. Removing Lab must leave
  // it alone, and must also find the entry whose id is X, so ids cannot decide the match.
  browser.handle(found("Lab:2"));
  browser.handle(found("Other"));
  ASSERT_EQ(last.size(), 3u);
  ps::DnsSdEvent removed{ps::DnsSdEvent::Kind::removed, "Lab", "_zolva-metrics._tcp.", "local."};
  browser.handle(removed);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](const auto& d) { return d.serviceName == "Lab"; }));
  const int before = updates;
  removed.name = "Nobody";
  browser.handle(removed);
  // Removing an unknown service changes no entry but still sends an update.
  EXPECT_EQ(updates, before + 1);
  EXPECT_EQ(last.size(), 2u);
}

TEST_F(ZolvaDeviceBrowserTest, ErrorTexts) {
  ps::DnsSdEvent failed{ps::DnsSdEvent::Kind::resolveFailed, "Phone", "_zolva-metrics._tcp.", "local."};
  failed.errorCode = -72007;
  browser.handle(failed);
  // A failed resolve names the service in its text, while a failed search, below, has no service
  // to name.
  EXPECT_EQ(error, "Could not resolve Phone ([\"errorCode\": -72007])");
  ps::DnsSdEvent search{ps::DnsSdEvent::Kind::browseFailed, "", "_zolva-metrics._tcp.", "local."};
  search.errorCode = 3;
  browser.handle(search);
  EXPECT_EQ(error, "Bonjour discovery failed ([\"errorCode\": 3])");
}

}  // namespace
}  // namespace skorvel
