#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/Foundation/Sha256.h"
#include "ShellFixture.h"
#include "Skorvel/Dashboard/Shell/CommandCenterTopToolbar.h"
#include "Skorvel/Theme/Zolva.h"

namespace ui = platform::ui;
using namespace skorvel::shell;
using shelltest::Fixture;
using ui::test::Harness;

namespace {

const ui::Size window{1680, 982};

std::vector<InvestorAccessCredential> testCredentials() {
  return {{"demo@example.test", platform::foundation::sha256Hex("letmein"), "Demo WS", "ws-demo", "demo", "usr_x",
           WorkspaceEntitlementTier::pro}};
}

void signIn(Fixture& f) { f.auth.phase = AuthPhase(AuthAuthenticated{AppSessionSnapshot{.userID = "u1"}}); }

TEST(CommandCenter, GateFollowsThePhase) {
  Fixture f;
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  EXPECT_TRUE(h.findText("Sign in to Skorvel").exists());  // restoring shows the sign-in shell
  f.auth.phase = AuthPhase(AuthSignedOut{});
  h.settle();
  EXPECT_TRUE(h.findText("Sign in to Skorvel").exists());
  signIn(f);
  h.settle();
  EXPECT_FALSE(h.findText("Sign in to Skorvel").exists());
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
}

TEST(CommandCenter, DisabledGateShowsTheShellSignedOut) {
  Fixture f;
  f.settings.isAccountGateEnabled = [] { return false; };
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
}

TEST(CommandCenter, CapitalisedEmailWithBlanksSignsInToDemoAccess) {
  Fixture f;
  f.auth.phase = AuthPhase(AuthSignedOut{});
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  h.click(h.findLabel("E-mail").frame().center());
  h.type("  Demo@Example.TEST ");
  h.click(h.findLabel("Password").frame().center());
  h.type("letmein");
  ASSERT_TRUE(h.press("Sign In"));
  EXPECT_TRUE(f.auth.isAuthenticated());
  EXPECT_TRUE(f.app.isDemoMode.peek());
  EXPECT_TRUE(f.app.isInvestorMode.peek());
  EXPECT_TRUE(h.findText("Investor Demo").exists());
  EXPECT_EQ(f.auth.session()->selectedWorkspaceID, "ws-demo");
}

TEST(CommandCenter, WrongPasswordStaysOnTheSignInScreen) {
  Fixture f;
  f.auth.phase = AuthPhase(AuthSignedOut{});
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  h.click(h.findLabel("E-mail").frame().center());
  h.type("demo@example.test");
  h.click(h.findLabel("Password").frame().center());
  h.type("wrong");
  ASSERT_TRUE(h.press("Sign In"));
  EXPECT_TRUE(h.findText("Invalid investor credentials.").exists());
  EXPECT_FALSE(f.auth.isAuthenticated());
  EXPECT_FALSE(f.app.isDemoMode.peek());
  EXPECT_FALSE(f.app.errorMessage.peek().has_value());  // never waits in the shell's banner
}

TEST(CommandCenter, UnsavableSessionAppliesNoDemoData) {
  Fixture f;
  f.auth.phase = AuthPhase(AuthSignedOut{});
  f.auth.store = [](const AppSessionSnapshot&) { return false; };
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  h.click(h.findLabel("E-mail").frame().center());
  h.type("demo@example.test");
  h.click(h.findLabel("Password").frame().center());
  h.type("letmein");
  ASSERT_TRUE(h.press("Sign In"));
  EXPECT_TRUE(h.findText("Could not save the local session.").exists());
  EXPECT_FALSE(f.app.isDemoMode.peek());
  EXPECT_FALSE(f.app.isInvestorMode.peek());
}

TEST(CommandCenter, RestoredDemoSessionReentersDemoMode) {
  Fixture f;
  f.auth.phase = AuthPhase(AuthAuthenticated{makeDemoSession(testCredentials()[0], f.auth.now())});
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  EXPECT_TRUE(f.app.isDemoMode.peek());
  EXPECT_TRUE(h.findText("Investor Demo").exists());
}

TEST(CommandCenter, CommandBackslashCollapsesTheSidebar) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_TRUE(h.findText("Demo Workspace").exists());
  EXPECT_FALSE(h.key(ui::KeyEquivalent('\\')));
  EXPECT_FALSE(f.app.sidebarCollapsed.peek());
  EXPECT_TRUE(h.key(ui::KeyEquivalent('\\'), ui::EventModifiers::command));
  h.advance(std::chrono::milliseconds(1000));
  EXPECT_TRUE(f.app.sidebarCollapsed.peek());
  EXPECT_FALSE(h.findText("Demo Workspace").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent('\\'), ui::EventModifiers::command));
  h.advance(std::chrono::milliseconds(1000));
  EXPECT_TRUE(h.findText("Demo Workspace").exists());
}

TEST(CommandCenter, EscapeClosesDetailThenBannerThenNothing) {
  Fixture f;
  signIn(f);
  f.app.inspectedSession = std::string("session-1");
  f.app.errorMessage = std::string("Something failed.");
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_TRUE(h.findText("Something failed.").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape)));
  EXPECT_FALSE(f.app.inspectedSession.peek());
  EXPECT_TRUE(f.app.errorMessage.peek());
  EXPECT_TRUE(h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape)));
  h.advance(std::chrono::milliseconds(500));
  EXPECT_FALSE(f.app.errorMessage.peek());
  EXPECT_FALSE(h.findText("Something failed.").exists());
  EXPECT_FALSE(h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape)));
}

TEST(CommandCenter, NewTabAppendsTracesAndClosingReturnsToDashboard) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_FALSE(h.findLabel("Close Dashboard tab").exists());  // a single tab has no close button
  ASSERT_TRUE(h.press("Open new tab"));
  h.advance(std::chrono::milliseconds(300));
  EXPECT_EQ(f.app.activePage.peek(), AppPage::traceTree);
  EXPECT_TRUE(h.findLabel("Open Traces tab").exists());
  EXPECT_GT(h.findLabel("Open Traces tab").frame().x, h.findLabel("Open Dashboard tab").frame().x);
  ASSERT_TRUE(h.press("Close Traces tab"));
  EXPECT_EQ(f.app.activePage.peek(), AppPage::dashboard);
  EXPECT_FALSE(h.findLabel("Open Traces tab").exists());
}

TEST(CommandCenter, SidebarRowsSwitchPagesAndReachedPagesGetTabs) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), window);
  ASSERT_TRUE(h.press("API Keys"));
  h.advance(std::chrono::milliseconds(300));
  EXPECT_EQ(f.app.activePage.peek(), AppPage::apiKeys);
  EXPECT_TRUE(h.findLabel("Open API Keys tab").exists());
  f.app.activePage = AppPage::timeline;  // no tab for the timeline
  h.settle();
  EXPECT_FALSE(h.findLabel("Open Timeline tab").exists());
  EXPECT_TRUE(h.findText("Timeline").exists());  // its placeholder shows the title
}

struct ReceiverCase {
  bool running, bindAll, demo;
  std::int64_t port;
  std::vector<std::string> texts;
  std::string statusLabel;
};

TEST(Sidebar, ReceiverTexts) {
  const ReceiverCase cases[] = {
      {true, true, false, 4318, {"Receiver active", "Live ingest", "OTLP 0.0.0.0:4318", "Connected"},
       "OTLP receiver connected on 0.0.0.0 port 4318"},
      {true, false, false, 4318, {"OTLP localhost:4318"}, "OTLP receiver connected on localhost port 4318"},
      {true, false, false, 0, {"OTLP localhost:4318"}, "OTLP receiver connected on localhost port 4318"},
      {true, false, false, 70000, {"OTLP localhost:65535"}, "OTLP receiver connected on localhost port 65535"},
      {false, false, true, 4318, {"Receiver idle", "Local workspace", "Demo Workspace mode", "Disconnected"},
       "OTLP receiver disconnected"},
      {false, false, false, 4318, {"Start the receiver from Traces", "0 traces"}, "OTLP receiver disconnected"},
  };
  for (const auto& c : cases) {
    Fixture f;
    signIn(f);
    f.settings.receiverBindAll = [c] { return c.bindAll; };
    f.settings.receiverPort = [c] { return c.port; };
    if (c.running) f.app.otlpReceiver = OTLPReceiverStatus{true};
    f.app.isDemoMode = c.demo;
    Harness h(f.wrap(CommandCenterView{}), window);
    for (const auto& t : c.texts) EXPECT_TRUE(h.findText(t).exists()) << t;
    EXPECT_TRUE(h.findLabel(c.statusLabel).exists()) << c.statusLabel;
    if (!c.running) {
      EXPECT_FALSE(h.findTextContaining("OTLP ").exists());
    }
  }
}

TEST(Toolbar, DividerOnlyWithDeclaredActions) {
  Fixture f;
  auto toolbar = [](std::optional<ui::Views> actions) {
    return CommandCenterTopToolbar{"square.grid.2x2", "Dashboard", std::string(""), skorvel::Zolva::Color::accent,
                                   {ui::View(CommandCenterToolbarMetric{"Mode", "Timeline"})}, std::move(actions)};
  };
  Harness none(f.wrap(toolbar(std::nullopt)), {900, 54});
  EXPECT_FALSE(none.findLabel("toolbar-divider").exists());
  EXPECT_FALSE(none.findText("/").exists());
  EXPECT_TRUE(none.findText("MODE").exists());
  EXPECT_TRUE(none.findLabel("Mode: Timeline").exists());
  Harness empty(f.wrap(toolbar(ui::Views{})), {900, 54});
  EXPECT_TRUE(empty.findLabel("toolbar-divider").exists());  // declared but showing nothing
  int clicks = 0;
  Harness disabled(
      f.wrap(toolbar(ui::Views{ui::View(CommandCenterToolbarButton{"gearshape", "Settings", skorvel::Zolva::Color::textMuted,
                                                                   true, false, [&] { ++clicks; }})})),
      {900, 54});
  disabled.press("Settings");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(disabled.findLabel("Settings").help(), "Settings");
}

// Pictures of the shell in each look, for people to look at.
TEST(Snapshots, ShellInEachTheme) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  for (auto mode : {skorvel::ZolvaThemeMode::glass(), skorvel::ZolvaThemeMode::softUI(skorvel::ZolvaThemeAppearance::dark),
                    skorvel::ZolvaThemeMode::softUI(skorvel::ZolvaThemeAppearance::light)}) {
    Fixture f;
    signIn(f);
    f.theme.setMode(mode);
    f.app.otlpReceiver = OTLPReceiverStatus{true};
    f.app.applyDemoData();
    f.app.isInvestorMode = true;
    f.app.errorMessage = std::string("The traces folder could not be read.");
    Harness h(f.wrap(CommandCenterView{}), window);
    h.press("Open new tab");
    h.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(h.writePng(std::string("shell-") + std::string(skorvel::persistedText(mode)) + ".png", 1).empty());
  }
  Fixture g;
  g.auth.phase = AuthPhase(AuthSignedOut{});
  Harness s(g.wrap(CommandCenterView{}), {1000, 640});
  EXPECT_FALSE(s.writePng("shell-sign-in.png", 1).empty());
}

}  // namespace
