// The API Keys page over the demo client: signed out, the registry and keys, a key shown once,
// revoking in the row.
#include <gtest/gtest.h>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/DefaultsStore.h"
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/UserDefaults.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Auth/SignedOutText.h"
#include "Skorvel/Models/ProjectManagement/DemoProjectAPIClient.h"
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
