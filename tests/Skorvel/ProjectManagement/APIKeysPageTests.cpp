// The API Keys page over the demo client: signed out, the registry and keys, a key shown once,
// revoking in the row.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Platform/UI/TextDump.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Auth/SignedOutText.h"
#include "Skorvel/Models/ProjectManagement/DemoProjectAPIClient.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysColumns.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysProductionRouteView.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysTexts.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ui = platform::ui;
using ui::test::Harness;

class APIKeysPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::ensureApplication();
    pc::setMainExecutor(&manual);
    auth = std::make_unique<AppAuthController>(std::make_shared<MemoryAppSessionStore>(), [] { return Date(1000); });
    manual.runUntilIdle();
  }
  void TearDown() override {
    harness.reset();
    state.reset();
    auth.reset();
    manual.runUntilIdle();
    pc::setMainExecutor(nullptr);
  }
  Harness& show(ui::Size size = {1400, 860}) {
    harness = std::make_unique<Harness>(ui::View(APIKeysProductionRouteView{auth.get(), state}), size);
    settle();
    return *harness;
  }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      manual.runUntilIdle();
      harness->settle();
    }
  }

  pc::ManualExecutor manual;
  std::unique_ptr<AppAuthController> auth;
  std::shared_ptr<ProjectManagementState> state =
      std::make_shared<ProjectManagementState>(std::make_shared<DemoProjectAPIClient>());
  std::unique_ptr<Harness> harness;
};

// Signed out, the page invites a sign-in only where this build has one.
TEST_F(APIKeysPageTest, SignedOutSaysHowToGetInOrThatThisBuildCannot) {
  struct Case {
    const char* name;
    std::map<std::string, BuildSettingValue> build;
    const char* shown;
    const char* absent;
  };
  const Case cases[] = {
      {"browser sign-in", {{"SkorvelDesktopAuthClientID", std::string("client-1")}}, apiKeysSignInText, signInNotSetUpText},
      {"no sign-in in this build", {}, signInNotSetUpText, apiKeysSignInText},
  };
  platform::services::UserDefaults defaults{std::make_unique<platform::services::InMemoryDefaultsStore>()};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppSettings::Sources sources;
    sources.defaults = &defaults;
    sources.environment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    sources.buildSettings = c.build;
    sources.tokenStore = std::make_shared<platform::services::InMemorySecureStore>("com.zolva.Skorvel");
    AppSettings::overrideSourcesForTesting(std::move(sources));
    auto& h = show();
    EXPECT_TRUE(h.findText(c.shown).exists());
    EXPECT_FALSE(h.findText(c.absent).exists());
    EXPECT_FALSE(h.findText("Create key").exists());
  }
  AppSettings::resetSourcesForTesting();
}

TEST_F(APIKeysPageTest, SignedInShowsTheRegistryTheEnvironmentAndItsKeys) {
  auth->persist(demoWorkspaceSession(auth->now()));
  auto& h = show();
  EXPECT_TRUE(h.findText("Dava iOS Assistant").exists());
  EXPECT_TRUE(h.findTextContaining("iOS App").exists());
  EXPECT_TRUE(h.findText("Production Key").exists()) << h.dump();
  for (const char* column : {"Name", "Key", "Status", "Created", "Last used", "Created by"})
    EXPECT_TRUE(h.findText(column).exists()) << column;
  EXPECT_TRUE(h.findText("Check connection").exists());
}

// At the page's width in the default windows (1440 and 1552 points) an app's bundle identifier
// reads whole in the registry, and shows whole on hover where a narrower page cuts it.
TEST_F(APIKeysPageTest, AnAppsBundleIdentifierReadsWholeAtTheDefaultWindow) {
  auth->persist(demoWorkspaceSession(auth->now()));
  const std::string detail = "Android \u00B7 com.example.dava-assistant.android";
  for (const ui::Size size : {ui::Size{1144, 796}, ui::Size{1312, 900}}) {
    SCOPED_TRACE(size.width);
    auto& h = show(size);
    const auto found = h.findText(detail);
    ASSERT_TRUE(found.exists());
    EXPECT_EQ(found.element()->node->drawnCutText(*found.element()), std::nullopt);
    EXPECT_EQ(found.help(), detail);
  }
}

// In the smallest window (960 by 600 points: the page 708 wide) the key name field gives way
// before the "Create key" button, which reads on one line.
TEST_F(APIKeysPageTest, CreateKeyReadsOnOneLineInTheSmallestWindow) {
  auth->persist(demoWorkspaceSession(auth->now()));
  auto& h = show({708, 526});
  const auto button = h.findText("Create key");
  ASSERT_TRUE(button.exists());
  EXPECT_EQ(button.element()->node->drawnCutText(*button.element()), std::nullopt);
  EXPECT_GT(button.frame().width, button.frame().height) << h.dump();
}

// The keys table at the widths the page gives it (800 points at 1440 by 900, 640 at 1280 by 800,
// 460 at 1100 by 760, 320 at 960 by 600): the columns narrow to their texts, "Created by" and then
// "Last used" step aside, the key is cut down to 80 and the name down to 96, then the key and
// "Created" step aside; the name takes what is left.
TEST(APIKeysColumns, ColumnsGiveWayInTurn) {
  using C = APIKeysColumns;
  const APIKeysTextWidths demo{{114, 152, 77, 84, 84, 132, 41}};
  struct Case {
    double table;
    APIKeysTextWidths wanted;
    std::array<double, C::count> widths;  // name, key, status, created, last used, created by, revoke
  };
  const Case cases[] = {
      {1000, {}, {276, 156, 84, 96, 96, 132, 64}},   // nothing measured: the standard widths
      {800, {}, {220, 156, 84, 96, 96, 0, 64}},      // and "Created by" steps aside first
      {1000, demo, {276, 156, 84, 96, 96, 132, 64}},
      {838, demo, {114, 156, 84, 96, 96, 132, 64}},   // the name just whole at the standard widths
      {837, demo, {171, 152, 77, 84, 84, 132, 41}},   // the columns narrow to their texts
      {800, demo, {134, 152, 77, 84, 84, 132, 41}},
      {779, demo, {257, 152, 77, 84, 84, 0, 41}},     // "Created by" steps aside
      {640, demo, {118, 152, 77, 84, 84, 0, 41}},
      {635, demo, {209, 152, 77, 84, 0, 0, 41}},      // then "Last used"
      {539, demo, {114, 151, 77, 84, 0, 0, 41}},      // the key is cut before the name
      {460, demo, {106, 80, 77, 84, 0, 0, 41}},       // down to 80, then the name is cut
      {450, demo, {96, 80, 77, 84, 0, 0, 41}},
      {449, demo, {187, 0, 77, 84, 0, 0, 41}},        // the key steps aside
      {358, demo, {96, 0, 77, 84, 0, 0, 41}},
      {357, demo, {191, 0, 77, 0, 0, 0, 41}},         // then "Created"
      {320, demo, {154, 0, 77, 0, 0, 0, 41}},
      {100, demo, {0, 0, 77, 0, 0, 0, 41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const C cols = C::fitting(c.table, c.wanted);
    for (std::size_t i = 0; i < C::count; ++i) EXPECT_DOUBLE_EQ(cols.widths[i], c.widths[i]) << C::titles[i];
    double used = C::padding - C::spacing;
    for (double w : cols.widths)
      if (w > 0) used += w + C::spacing;
    if (cols.shows(C::name)) EXPECT_DOUBLE_EQ(used, c.table);
  }
}

// In the windows users have, the Production Key's revoke button and the created dates stand
// whole inside the table, no sideways scroll needed.
TEST_F(APIKeysPageTest, EveryRowsRevokeButtonAndCreatedDateStandWhole) {
  auth->persist(demoWorkspaceSession(auth->now()));
  // The page's size in windows of 1440 by 900, 1280 by 800, 1100 by 760 and 960 by 600.
  for (const ui::Size size : {ui::Size{1188, 796}, ui::Size{1028, 696}, ui::Size{848, 656}, ui::Size{708, 526}}) {
    SCOPED_TRACE(size.width);
    show(size);
    ASSERT_FALSE(state->keys().empty());
    const auto texts = ui::laidOutWindow(harness->host());
    auto whole = [&](const std::string& role, const std::string& text) {
      for (const auto& t : texts.shown)
        if (t.role == role && t.text == text)
          return std::abs(t.visibleFrame.width - t.frame.width) < 0.5 && !t.drawnCut && t.frame.maxX() <= size.width;
      return false;
    };
    EXPECT_TRUE(whole("button", "Revoke Production Key")) << harness->dump();
    EXPECT_TRUE(texts.cutAtAScrollsEdge.empty());
    if (size.width > 800) {
      for (const auto& key : state->keys()) EXPECT_TRUE(whole("text", apiKeyDateText(key.createdAt))) << key.name;
    }
  }
}

TEST_F(APIKeysPageTest, ACreatedKeyShowsOnceUntilDone) {
  auth->persist(demoWorkspaceSession(auth->now()));
  auto& h = show();
  ASSERT_TRUE(h.press("Create key"));  // no name: nothing happens
  settle();
  EXPECT_FALSE(h.findText(apiKeysShownOnceText).exists());
  state->createKey("Laptop");
  settle();
  EXPECT_TRUE(h.findText(apiKeysShownOnceText).exists());
  EXPECT_TRUE(h.findText(DemoProjectAPIClient::demoRawKeyValue).exists());
  ASSERT_TRUE(h.press("Done"));
  settle();
  EXPECT_FALSE(h.findText(DemoProjectAPIClient::demoRawKeyValue).exists());
  EXPECT_FALSE(state->revealedKey());
}

TEST_F(APIKeysPageTest, RevokeAsksInTheRow) {
  auth->persist(demoWorkspaceSession(auth->now()));
  auto& h = show();
  ASSERT_FALSE(state->keys().empty());
  const std::string name = state->keys().front().name;
  ASSERT_TRUE(h.press("Revoke " + name)) << h.dump();
  settle();
  EXPECT_TRUE(h.findText("Revoke this key?").exists());
  ASSERT_TRUE(h.press("Cancel"));
  settle();
  EXPECT_FALSE(h.findText("Revoke this key?").exists());
}

TEST(APIKeysTexts, StatusWords) {
  EXPECT_EQ(displayName(KeyStatus::active), "Active");
  EXPECT_EQ(displayName(KeyStatus::revoked), "Revoked");
  EXPECT_EQ(displayName(KeyStatus::expired), "Expired");
  EXPECT_EQ(displayName(ConnectionStatus::neverConnected), "Never connected");
  EXPECT_EQ(displayName(ConnectionStatus::waitingForFirstTrace), "Waiting for first trace");
  EXPECT_EQ(displayName(ConnectionStatus::healthy), "Healthy");
  EXPECT_EQ(displayName(ConnectionStatus::recentlyActive), "Recently active");
  EXPECT_EQ(displayName(ConnectionStatus::inactive), "Inactive");
}

}  // namespace
}  // namespace skorvel
