/*
 * Runs the device browser against a real avahi-daemon, following one published service from
 * listing to removal.
 */
#include "Skorvel/Ingestion/Devices/ZolvaDeviceBrowser.h"

#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "tests/support/PrivateAvahi.h"

namespace skorvel {
namespace {

using skorvel::testing::PrivateAvahi;

TEST(ZolvaDeviceBrowserAvahi, PublishedAppIsListedOnceAndRemoved) {
  // The shell finds both programs or returns non-zero, and then the test is skipped rather than
  // failed.
  if (::system("command -v avahi-daemon >/dev/null 2>&1 && command -v avahi-publish >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "avahi-daemon or avahi-publish is not installed (scripts/bootstrap installs them)";
  }
  // Declared before the browser, so the browser is destroyed while this object still exists.
  PrivateAvahi avahi;
  if (!avahi.ready()) GTEST_SKIP() << "no avahi-daemon could be started: " << avahi.reason();

  platform::concurrency::ManualExecutor main;
  ZolvaDeviceBrowser browser({{}, &main, {}});
  std::vector<ZolvaDiscoveredDevice> roster;
  browser.onUpdate = [&](const std::vector<ZolvaDiscoveredDevice>& r) { roster = r; };
  browser.start();
  avahi.publish("Lab iPhone", 4545, {"deviceName=Lab iPhone", "appName=Checkout", "isSimulator=yes", "deviceID=abc-123"});

  // A service can be listed before its details are known, under a provisional id. Waiting for the
  // published deviceID, not just for any entry, avoids checking that early state.
  ASSERT_TRUE(main.runUntil([&] { return !roster.empty() && roster[0].id == "abc-123"; }));
  ASSERT_EQ(roster.size(), 1u);  // the unresolved entry was replaced
  EXPECT_EQ(roster[0].appName, "Checkout");
  EXPECT_EQ(roster[0].port, 4545);
  EXPECT_TRUE(roster[0].isSimulator);

  avahi.unpublish("Lab iPhone");
  EXPECT_TRUE(main.runUntil([&] { return roster.empty(); }));
}

}  // namespace
}  // namespace skorvel
