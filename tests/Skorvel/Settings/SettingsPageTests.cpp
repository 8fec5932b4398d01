// The Settings page over a preview state and in production over the sign-in controller.
#include "SettingsFixture.h"

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/UI/OpenURLAction.h"
#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Pages/Settings/SettingsLinearVariant.h"

using namespace skorvel;
using platform::ui::test::Harness;
namespace ui = platform::ui;

namespace {

SettingsLinearState sample() {
  SettingsLinearState state;
  state.account = {"preview@example.invalid", "usr_preview", "VORQ", "vorq-preview", true, std::nullopt};
  state.workspaceInitial = "V";
  state.updateStatus = "Preview data";
  state.preferences = {{"Trace directory", "~/traces"}, {"Trace retention", "30 days"}};
  state.allowActions = false;
  state.legalLinks = {{"Privacy Policy", "https://skorvel.dev/privacy"}};
  state.manageAccountURL = "https://skorvel.dev/account";
  return state;
}

class SettingsPageTest : public SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    platform::concurrency::setMainExecutor(&manual);
  }
  void TearDown() override {
    manual.runUntilIdle();
    platform::concurrency::setMainExecutor(nullptr);
    SettingsFixture::TearDown();
  }
  platform::concurrency::ManualExecutor manual;
  std::vector<std::string> opened;
  ui::OpenURLAction opener{[this](const std::string& url) {
    opened.push_back(url);
    return true;
  }};
};

TEST_F(SettingsPageTest, PreviewStartsOnProfileAndKeepsItsActionsOff) {
  Harness h(ui::View(SettingsLinearVariant{SettingsLinearVariant::Mode::preview(sample())}).environment(opener), {1100, 700});
  EXPECT_TRUE(h.findText("preview@example.invalid").exists());
  EXPECT_TRUE(h.findText("usr_preview").exists());
  EXPECT_TRUE(h.findText("vorq-preview").exists());
  EXPECT_FALSE(h.find(ui::test::role::button, "Sign out").isEnabled());
  EXPECT_FALSE(h.find(ui::test::role::button, "Manage account").isEnabled());
  h.press("Manage account");
  EXPECT_TRUE(opened.empty());

  ASSERT_TRUE(h.press("Preferences"));
  EXPECT_TRUE(h.findText("~/traces").exists());
  EXPECT_TRUE(h.findText("Preview data").exists());
  EXPECT_FALSE(h.findText("preview@example.invalid").exists());
}

TEST_F(SettingsPageTest, ProductionShowsTheSessionAndSignsOut) {
  AppAuthController auth(std::make_shared<MemoryAppSessionStore>(), [] { return Date(1000); });
  manual.runUntilIdle();
  auth.persist(demoWorkspaceSession(auth.now()));
  auth.setCurrentEntitlements(demoWorkspaceEntitlements(4));
  Harness h(ui::View(SettingsLinearVariant{}).environment(auth).environment(opener), {1100, 700});
  EXPECT_TRUE(h.findText("preview@skorvel.invalid").exists());
  EXPECT_TRUE(h.findText("Growth").exists());
  ASSERT_TRUE(h.press("Manage account"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://skorvel.dev/account"}));

  ASSERT_TRUE(h.press("Sign out"));
  EXPECT_FALSE(auth.isAuthenticated());
  h.settle();
  EXPECT_TRUE(h.findText("Not signed in").exists());
  EXPECT_FALSE(h.find(ui::test::role::button, "Sign out").exists());
}

// Signed out, the profile offers nothing it cannot do, and says when this build cannot sign in.
TEST_F(SettingsPageTest, ASignedOutProfileHasNoActionsAndNamesWhySignInIsMissing) {
  struct Case {
    const char* name;
    std::map<std::string, BuildSettingValue> build;
    const char* status;
  };
  const Case cases[] = {
      {"no sign-in in this build", {}, "Sign-in is not set up in this build"},
      {"browser sign-in", {{"SkorvelDesktopAuthClientID", std::string("client-1")}}, "Signed out"},
      {"own demo access list", {{"SkorvelHasOwnDemoAccessList", true}}, "Signed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    buildSettings = c.build;
    install();
    AppAuthController auth(std::make_shared<MemoryAppSessionStore>(), [] { return Date(1000); });
    manual.runUntilIdle();
    Harness h(ui::View(SettingsLinearVariant{}).environment(auth).environment(opener), {1100, 700});
    EXPECT_TRUE(h.findText("Not signed in").exists());
    EXPECT_TRUE(h.findText(c.status).exists());
    EXPECT_FALSE(h.findText("Signed in").exists());
    for (const char* action : {"Sign out", "Manage account"}) EXPECT_FALSE(h.findText(action).exists()) << action;
  }
}

TEST_F(SettingsPageTest, PreferencesAreReadAtEachRender) {
  Harness h(ui::View(SettingsLinearVariant{}).environment(opener), {1100, 700});
  ASSERT_TRUE(h.press("Preferences"));
  EXPECT_TRUE(h.findText("Disabled").exists());
  EXPECT_FALSE(h.findText("Enabled on port 4318").exists());
  defaults.set(SettingsKey::otlpReceiverEnabled, true);
  // Any re-render reads the new value: switch away and back.
  ASSERT_TRUE(h.press("Privacy"));
  ASSERT_TRUE(h.press("Preferences"));
  EXPECT_TRUE(h.findText("Enabled on port 4318").exists());
  EXPECT_TRUE(h.findText("Not checked yet").exists());
  EXPECT_TRUE(h.findText("Never").exists());
}

TEST_F(SettingsPageTest, LegalLinksReachTheOpenerOnlyWhenConfigured) {
  SettingsLinearState state = sample();
  state.allowActions = true;
  state.legalLinks = {{"Privacy Policy", "https://skorvel.dev/privacy"}, {"EULA", std::nullopt}};
  Harness h(ui::View(SettingsLinearVariant{SettingsLinearVariant::Mode::preview(state)}).environment(opener), {1100, 700});
  ASSERT_TRUE(h.press("Privacy"));
  EXPECT_TRUE(h.findText("Not configured").exists());
  EXPECT_FALSE(h.find(ui::test::role::button, "Open EULA").isEnabled());
  ASSERT_TRUE(h.press("Open Privacy Policy"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://skorvel.dev/privacy"}));
}

}  // namespace
