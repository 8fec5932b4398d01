#include <gtest/gtest.h>

#include <cstdlib>

#include "LoginFixture.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Pages/Login/FleetAuthShellView.h"

namespace ui = platform::ui;
using namespace skorvel;
using logintest::Fixture;

namespace {

struct Shell {
  Fixture& f;
  std::vector<std::pair<std::string, std::string>> demoCalls;
  std::optional<std::string> demoAnswer;  // what the root view answers
  std::unique_ptr<ui::test::Harness> h;

  explicit Shell(Fixture& fixture) : f(fixture) {
    h = f.harness(ui::View(FleetAuthShellView{[this](std::string email, std::string password) {
      demoCalls.emplace_back(email, password);
      return demoAnswer;
    }}));
    h->advanceSeconds(1);
  }
  void toIdentify() {
    ASSERT_TRUE(h->press("Get started"));
    h->advanceSeconds(1);
  }
  void openDemoForm() {
    toIdentify();
    ASSERT_TRUE(h->press("Investor Access"));
    h->advanceSeconds(0.5);
  }
  void typeInto(const char* field, std::string_view text) {
    h->click(h->findLabel(field).frame().center());
    h->type(text);
  }
  // Types into the open demo form and presses Sign In.
  void submit(std::string_view email, std::string_view password) {
    if (!email.empty()) typeInto(FleetAuthShellView::demoEmailFieldName, email);
    if (!password.empty()) typeInto(FleetAuthShellView::demoPasswordFieldName, password);
    ASSERT_TRUE(h->press("Sign In"));
    h->advanceSeconds(0.5);
  }
  std::string shownEmail() { return h->findLabel(FleetAuthShellView::demoEmailFieldName).accessibilityValue().value_or("?"); }
  std::string flowEmail() { return h->findLabel("EMAIL").accessibilityValue().value_or("?"); }
  bool formOpen() { return h->findLabel(FleetAuthShellView::demoPasswordFieldName).exists(); }
};

TEST(FleetAuthShell, WelcomeShowsNoDemoAccess) {
  Fixture f;
  Shell s(f);
  EXPECT_TRUE(s.h->findText("WELCOME").exists());
  EXPECT_FALSE(s.h->findText("Investor Access").exists());
  s.toIdentify();
  EXPECT_TRUE(s.h->findText("Investor Access").exists());
  s.h->key(ui::KeyEquivalent(ui::KeyEquivalent::escape));
  s.h->advanceSeconds(1);
  EXPECT_FALSE(s.h->findText("Investor Access").exists());
}

TEST(FleetAuthShell, DoubleClickStartsOneBrowserSignIn) {
  Fixture f;
  f.browser->hold = true;
  Shell s(f);
  s.toIdentify();
  const ui::Point chip = s.h->findText("Continue with GitHub").frame().center();
  s.h->click(chip);
  s.h->click(chip);
  f.main.manual.runUntilIdle();
  s.h->settle();
  ASSERT_EQ(f.browser->requests.size(), 1u);
  EXPECT_EQ(f.browser->requests[0].providerStrategy, DesktopAuthProviderStrategy::github);
  EXPECT_TRUE(s.h->findText("Opening browser sign-in...").exists());
  f.browser->release();
  f.main.manual.runUntilIdle();
  s.h->settle();
  EXPECT_FALSE(s.h->findText("Opening browser sign-in...").exists());
}

TEST(FleetAuthShell, AFailedSignInShowsOneTextAndCanBeRetried) {
  Fixture f;
  f.auth.setLastErrorMessage(std::string("An older failure"));
  Shell s(f);
  s.toIdentify();
  EXPECT_TRUE(s.h->findText("An older failure").exists());
  ASSERT_TRUE(s.h->press("Continue with Google"));
  EXPECT_FALSE(s.h->findText("An older failure").exists());  // cleared when the sign-in starts
  f.main.manual.runUntilIdle();
  s.h->settle();
  EXPECT_EQ(f.auth.lastErrorMessage(), std::optional<std::string>(FleetAuthShellView::browserSignInFailedMessage));
  EXPECT_TRUE(s.h->findText(FleetAuthShellView::browserSignInFailedMessage).exists());
  EXPECT_TRUE(s.h->findText("Continue with Google").isEnabled());
  ASSERT_TRUE(s.h->press("Continue with SSO"));
  f.main.manual.runUntilIdle();
  EXPECT_EQ(f.browser->requests.size(), 2u);
}

TEST(FleetAuthShell, DemoFormChecksInOrderAndKeepsTheFormOpen) {
  struct Case {
    const char* email;
    const char* password;
    const char* message;
  };
  const Case cases[] = {
      {"", "", FleetAuthShellView::emptyEmailMessage},
      {"", "secret", FleetAuthShellView::emptyEmailMessage},
      {"   ", "secret", FleetAuthShellView::emptyEmailMessage},
      {"ann", "secret", FleetAuthShellView::invalidEmailMessage},
      {"ann@example.com", "", FleetAuthShellView::emptyPasswordMessage},
  };
  for (const auto& c : cases) {
    Fixture f;
    Shell s(f);
    s.openDemoForm();
    s.submit(c.email, c.password);
    EXPECT_TRUE(s.h->findText(c.message).exists()) << c.email << "|" << c.password;
    EXPECT_TRUE(s.formOpen());
    EXPECT_TRUE(s.demoCalls.empty());
  }
}

TEST(FleetAuthShell, AcceptedPairIsHandedOverTrimmedAndTheFormCloses) {
  Fixture f;
  Shell s(f);
  s.openDemoForm();
  s.submit("  ann@example.com ", "  ");  // a password of blanks passes unchanged
  ASSERT_EQ(s.demoCalls.size(), 1u);
  EXPECT_EQ(s.demoCalls[0].first, "ann@example.com");
  EXPECT_EQ(s.demoCalls[0].second, "  ");
  EXPECT_FALSE(s.formOpen());
  EXPECT_TRUE(s.h->findText("Investor Access").exists());
  EXPECT_EQ(s.flowEmail(), "");  // also the identify step's field
}

TEST(FleetAuthShell, RejectedPairKeepsTheEmailAndEmptiesThePassword) {
  for (const char* answer : {"Invalid investor credentials.", "Could not save the local session."}) {
    Fixture f;
    Shell s(f);
    s.demoAnswer = answer;
    s.openDemoForm();
    s.submit("ann@example.com", "wrong");
    ASSERT_EQ(s.demoCalls.size(), 1u);
    EXPECT_TRUE(s.h->findText(answer).exists());
    EXPECT_TRUE(s.formOpen());
    EXPECT_EQ(s.shownEmail(), "ann@example.com");
    // The secure field never tells its text; a second try shows it was emptied.
    EXPECT_EQ(s.h->findLabel(FleetAuthShellView::demoPasswordFieldName).accessibilityValue().value_or(""), "");
    s.demoAnswer.reset();
    ASSERT_TRUE(s.h->press("Sign In"));
    EXPECT_TRUE(s.h->findText(FleetAuthShellView::emptyPasswordMessage).exists());
    EXPECT_EQ(s.demoCalls.size(), 1u);
  }
}

TEST(FleetAuthShell, EitherEmailFieldEditsTheSameText) {
  Fixture f;
  Shell s(f);
  s.openDemoForm();
  s.typeInto("EMAIL", "bo@x.io");
  EXPECT_EQ(s.shownEmail(), "bo@x.io");
  ASSERT_TRUE(s.h->press("Cancel"));
  s.h->advanceSeconds(0.5);
  EXPECT_FALSE(s.formOpen());
  EXPECT_EQ(s.flowEmail(), "");  // Cancel empties both
  ASSERT_TRUE(s.h->press("Investor Access"));
  s.h->advanceSeconds(0.5);
  EXPECT_TRUE(s.formOpen());
}

TEST(FleetAuthShell, ReturnMovesFocusThenSubmits) {
  Fixture f;
  Shell s(f);
  s.openDemoForm();
  auto& h = *s.h;
  EXPECT_TRUE(h.findLabel(FleetAuthShellView::demoEmailFieldName).isFocused());
  h.type("ann@example.com");
  h.key(ui::KeyEquivalent(ui::KeyEquivalent::returnKey));
  EXPECT_TRUE(h.findLabel(FleetAuthShellView::demoPasswordFieldName).isFocused());
  EXPECT_TRUE(s.demoCalls.empty());
  h.type("pw");
  h.key(ui::KeyEquivalent(ui::KeyEquivalent::returnKey));
  ASSERT_EQ(s.demoCalls.size(), 1u);
  EXPECT_EQ(s.demoCalls[0], (std::pair<std::string, std::string>{"ann@example.com", "pw"}));
}

TEST(FleetAuthShell, FormStateSurvivesLeavingTheStep) {
  Fixture f;
  Shell s(f);
  s.openDemoForm();
  s.submit("ann", "pw");
  ASSERT_TRUE(s.h->press("Back"));
  s.h->advanceSeconds(1);
  EXPECT_FALSE(s.formOpen());
  s.toIdentify();
  EXPECT_TRUE(s.formOpen());
  EXPECT_TRUE(s.h->findText(FleetAuthShellView::invalidEmailMessage).exists());
}

TEST(FleetAuthShell, LaunchStoresALocalPreviewSession) {
  struct Case {
    const char* email;
    const char* workspace;
    const char* storedEmail;
    const char* storedName;
  };
  const Case cases[] = {
      {"", "", localPreviewEmail, "Personal Workspace"},
      {" Ann@Example.com ", "Dava Research", "Ann@Example.com", "Dava Research"},
      {"", "  x ", localPreviewEmail, "  x "},
  };
  for (const auto& c : cases) {
    OnboardingUIState ui;
    ui.email.set(c.email);
    ui.workspaceName.set(c.workspace);
    const AppSessionSnapshot session = FleetAuthShellView::launchSession(ui, logintest::kNow);
    EXPECT_EQ(session.userID, "usr_local_preview");
    EXPECT_EQ(session.email, c.storedEmail);
    EXPECT_EQ(session.accessToken, "sample_grant_value_x");
    EXPECT_EQ(session.refreshToken, "sample_renewal_grant1");
    EXPECT_DOUBLE_EQ(session.expiresAt, logintest::kNow + 28'800);
    ASSERT_EQ(session.workspaces.size(), 1u);
    EXPECT_EQ(session.workspaces[0],
              (WorkspaceSummary{"ws_local_preview", c.storedName, "personal-workspace", WorkspaceEntitlementTier::free}));
    EXPECT_EQ(session.selectedWorkspaceID, "ws_local_preview");
  }
}

TEST(FleetAuthShell, LaunchCockpitSignsInThroughTheController) {
  Fixture f;
  auto state = std::make_shared<OnboardingUIState>();
  state->step.set(OnboardingStep::ready);
  state->workspaceName.set("Dava Research");
  auto h = f.harness(ui::View(FleetAuthShellView{.onInvestorSignIn = {}, .startingState = state}));
  h->advanceSeconds(1);
  ASSERT_TRUE(h->press("Launch cockpit"));
  ASSERT_TRUE(f.auth.isAuthenticated());
  const AppSessionSnapshot* session = f.auth.session();
  EXPECT_EQ(session->workspaces.at(0).name, "Dava Research");
  EXPECT_EQ(session->workspaces.at(0).slug, "personal-workspace");
  EXPECT_DOUBLE_EQ(session->expiresAt, logintest::kNow + 28'800);
  EXPECT_EQ(f.browser->requests.size(), 0u);  // no network, no browser
}

TEST(FleetAuthShell, UnsavableLaunchLeavesTheControllersText) {
  Fixture f(std::make_shared<logintest::UnsavableStore>());
  OnboardingUIState ui;
  f.auth.persist(FleetAuthShellView::launchSession(ui, f.auth.now()));
  EXPECT_FALSE(f.auth.isAuthenticated());
  EXPECT_EQ(f.auth.lastErrorMessage(), std::optional<std::string>("Could not save the local session."));
}

}  // namespace

namespace {

TEST(Snapshots, GateSteps) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  Fixture f;
  Shell s(f);
  s.h->writePng("gate-welcome.png", 1);
  s.toIdentify();
  s.h->writePng("gate-identify.png", 1);
  ASSERT_TRUE(s.h->press("Investor Access"));
  s.h->advanceSeconds(0.5);
  s.demoAnswer = "Invalid investor credentials.";
  s.submit("ann@example.com", "wrong");
  s.h->writePng("gate-identify-demo.png", 1);
  auto state = std::make_shared<OnboardingUIState>();
  state->step.set(OnboardingStep::workspace);
  state->workspaceName.set("Dava Research");
  Fixture g;
  auto w = g.harness(ui::View(FleetAuthShellView{.onInvestorSignIn = {}, .startingState = state}));
  w->advanceSeconds(1);
  w->writePng("gate-workspace.png", 1);
  state->step.set(OnboardingStep::ready);
  w->advanceSeconds(2);
  w->writePng("gate-ready.png", 1);
}

}  // namespace
