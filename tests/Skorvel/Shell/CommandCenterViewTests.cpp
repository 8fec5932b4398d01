#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/Foundation/Sha256.h"
#include "Platform/UI/TextDump.h"
#include "ShellFixture.h"
#include "Skorvel/Auth/LocalPreviewAPIClient.h"
#include "Skorvel/Pages/Login/FleetAuthShellView.h"
#include "Skorvel/Shell/GroupedNavSidebar.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Theme/Zolva.h"

namespace ui = platform::ui;
using namespace skorvel;
using namespace skorvel::shell;
using shelltest::Fixture;
using ui::test::Harness;

namespace {

const ui::Size window{1680, 982};

std::vector<InvestorAccessCredential> testCredentials() {
  return {{"demo@example.test", platform::foundation::sha256Hex("letmein"), "Demo WS", "ws-demo", "demo", "usr_x",
           WorkspaceEntitlementTier::pro}};
}

void signIn(Fixture& f) { f.signIn(); }

TEST(CommandCenter, GateFollowsThePhase) {
  Fixture f;
  // An expired session being renewed against a control plane that has not answered yet.
  AppSessionSnapshot expired;
  expired.userID = "u0";
  expired.refreshToken = "r0";
  AppAuthController auth{AppAuthController::Seams{
      .sessionStore = std::make_shared<MemoryAppSessionStore>(expired), .apiClient = std::make_shared<LocalPreviewAPIClient>()}};
  Harness h(f.wrap(ui::View(CommandCenterView{testCredentials()}).environment(auth)), window);
  ASSERT_TRUE(auth.isRestoring());
  EXPECT_TRUE(h.findText("Get started").exists());  // restoring shows the gate
  f.scope.manual.runUntilIdle();  // the renewal is refused: signed out
  h.settle();
  ASSERT_TRUE(std::holds_alternative<AuthSignedOut>(auth.phase()));
  EXPECT_TRUE(h.findText("Get started").exists());
  AppSessionSnapshot session;
  session.userID = "u1";
  session.expiresAt = auth.now() + 60;
  auth.persist(session);
  h.settle();
  EXPECT_FALSE(h.findText("Get started").exists());
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
}

TEST(CommandCenter, RestoredSessionOpensTheShellWithoutInput) {
  Fixture f;
  AppSessionSnapshot stored;
  stored.userID = "u2";
  stored.expiresAt = platform::foundation::currentDate() + 3600;
  AppAuthController auth{AppAuthController::Seams{.sessionStore = std::make_shared<MemoryAppSessionStore>(stored),
                                                  .apiClient = std::make_shared<LocalPreviewAPIClient>()}};
  Harness h(f.wrap(ui::View(CommandCenterView{testCredentials()}).environment(auth)), window);
  f.scope.manual.runUntilIdle();
  h.settle();
  EXPECT_TRUE(auth.isAuthenticated());
  EXPECT_FALSE(h.findText("Get started").exists());
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
  EXPECT_FALSE(f.app.isDemoMode());  // not a demo session: the traces folder stays
}

TEST(CommandCenter, DisabledGateShowsTheShellSignedOut) {
  Fixture f;
  f.settings.isAccountGateEnabled = [] { return false; };
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  EXPECT_TRUE(h.findLabel("Open Dashboard tab").exists());
}

// Walks the gate to the identify step, opens the demo access form and submits the pair.
void signInWithDemoAccess(Harness& h, std::string_view email, std::string_view password) {
  h.advanceSeconds(1);
  ASSERT_TRUE(h.press("Get started"));
  h.advanceSeconds(1);
  ASSERT_TRUE(h.press("Investor Access"));
  h.advanceSeconds(0.5);
  h.click(h.findLabel(FleetAuthShellView::demoEmailFieldName).frame().center());
  h.type(email);
  h.click(h.findLabel(FleetAuthShellView::demoPasswordFieldName).frame().center());
  h.type(password);
  ASSERT_TRUE(h.press("Sign In"));
  h.advanceSeconds(0.5);
}

TEST(CommandCenter, CapitalisedEmailWithBlanksSignsInToDemoAccess) {
  Fixture f;
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  signInWithDemoAccess(h, "  Demo@Example.TEST ", "letmein");
  EXPECT_TRUE(f.auth.isAuthenticated());
  EXPECT_TRUE(f.app.isDemoMode());
  EXPECT_TRUE(f.app.isInvestorMode());
  EXPECT_TRUE(h.findText("Investor Demo").exists());
  EXPECT_EQ(f.auth.session()->selectedWorkspaceID, "ws-demo");
  EXPECT_EQ(f.auth.session()->userID, "usr_local_preview");
  EXPECT_EQ(f.app.traces().size(), 4u);  // the demo traces replace the traces folder's
  EXPECT_TRUE(h.findText("4 traces").exists());
}

TEST(CommandCenter, WrongPasswordStaysOnTheSignInScreen) {
  Fixture f;
  Harness h(f.wrap(CommandCenterView{testCredentials()}), window);
  signInWithDemoAccess(h, "demo@example.test", "wrong");
  EXPECT_TRUE(h.findText("Invalid investor credentials.").exists());
  EXPECT_TRUE(h.findLabel(FleetAuthShellView::demoPasswordFieldName).exists());  // the form stays open
  EXPECT_EQ(h.findLabel(FleetAuthShellView::demoEmailFieldName).accessibilityValue(), "demo@example.test");
  EXPECT_FALSE(f.auth.isAuthenticated());
  EXPECT_FALSE(f.app.isDemoMode());
  EXPECT_FALSE(f.app.errorMessage.peek().has_value());  // never waits in the shell's banner
}

TEST(CommandCenter, HandleInvestorSignInAnswersWithTheGatesText) {
  Fixture f;
  InvestorAccessController controller(testCredentials());
  EXPECT_EQ(CommandCenterView::handleInvestorSignIn("demo@example.test", "nope", controller, f.app, f.auth),
            std::optional<std::string>("Invalid investor credentials."));
  EXPECT_FALSE(f.auth.isAuthenticated());
  EXPECT_EQ(CommandCenterView::handleInvestorSignIn("demo@example.test", "letmein", controller, f.app, f.auth),
            std::nullopt);
  EXPECT_TRUE(f.auth.isAuthenticated());
  EXPECT_TRUE(f.app.isInvestorMode());
}

// A session store whose writes fail.
struct UnsavableStore final : AppSessionStoring {
  std::expected<std::optional<AppSessionSnapshot>, SessionStoreError> read() override { return std::nullopt; }
  std::expected<void, SessionStoreError> write(const AppSessionSnapshot&) override {
    return std::unexpected(platform::services::SecureStoreError{});
  }
  std::expected<void, SessionStoreError> remove() override { return {}; }
};

TEST(CommandCenter, UnsavableSessionAppliesNoDemoData) {
  Fixture f;
  AppAuthController auth{std::make_shared<UnsavableStore>()};
  f.scope.manual.runUntilIdle();
  Harness h(f.wrap(ui::View(CommandCenterView{testCredentials()}).environment(auth)), window);
  signInWithDemoAccess(h, "demo@example.test", "letmein");
  EXPECT_TRUE(h.findText("Could not save the local session.").exists());
  EXPECT_FALSE(auth.isAuthenticated());
  EXPECT_FALSE(f.app.isDemoMode());
  EXPECT_FALSE(f.app.isInvestorMode());
}

TEST(CommandCenter, RestoredDemoSessionReentersDemoMode) {
  Fixture f;
  AppAuthController auth{
      std::make_shared<MemoryAppSessionStore>(makeDemoSession(testCredentials()[0], platform::foundation::currentDate()))};
  f.scope.manual.runUntilIdle();
  ASSERT_TRUE(auth.isAuthenticated());
  Harness h(f.wrap(ui::View(CommandCenterView{testCredentials()}).environment(auth)), window);
  EXPECT_TRUE(f.app.isDemoMode());
  EXPECT_TRUE(f.app.isInvestorMode());
  EXPECT_TRUE(h.findText("Investor Demo").exists());
}

TEST(CommandCenter, CommandBackslashCollapsesTheSidebar) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_TRUE(h.findLabel("Open workspace").exists());
  EXPECT_FALSE(h.key(ui::KeyEquivalent('\\')));
  EXPECT_FALSE(f.app.sidebarCollapsed.peek());
  EXPECT_TRUE(h.key(ui::KeyEquivalent('\\'), ui::EventModifiers::command));
  h.advance(std::chrono::milliseconds(1000));
  EXPECT_TRUE(f.app.sidebarCollapsed.peek());
  EXPECT_FALSE(h.findLabel("Open workspace").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent('\\'), ui::EventModifiers::command));
  h.advance(std::chrono::milliseconds(1000));
  EXPECT_TRUE(h.findLabel("Open workspace").exists());
}

TEST(Sidebar, TheHeaderNamesTheSignedInWorkspaceOrTheLocalOne) {
  AppSessionSnapshot acme;
  acme.userID = "u1";
  acme.workspaces = {{"ws-1", "Acme Labs", "acme", WorkspaceEntitlementTier::free}};
  acme.selectedWorkspaceID = "ws-1";
  AppSessionSnapshot unlisted = acme;
  unlisted.selectedWorkspaceID = "ws-gone";
  struct Case {
    const char* name;
    std::optional<AppSessionSnapshot> session;
    const char* title;
  };
  const Case cases[] = {
      {"nobody signed in", std::nullopt, "Local workspace"},
      {"signed in", acme, "Acme Labs"},
      {"selected workspace not listed", unlisted, "Local workspace"},
      {"demo mode", demoWorkspaceSession(0), "Demo Workspace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    if (c.session) {
      AppSessionSnapshot s = *c.session;
      s.expiresAt = f.auth.now() + 3600;
      f.auth.persist(s);
    }
    EXPECT_EQ(GroupedNavSidebar::workspaceTitle(&f.auth), c.title);
    Harness h(f.wrap(ui::View(GroupedNavSidebar{})), {260, 800});
    EXPECT_TRUE(h.findText(c.title).exists());
    if (std::string_view(c.title) != "Demo Workspace") {
      EXPECT_FALSE(h.findText("Demo Workspace").exists());
    }
  }
  EXPECT_EQ(GroupedNavSidebar::workspaceTitle(nullptr), "Local workspace");
}

TEST(CommandCenter, EscapeClosesDetailThenBannerThenNothing) {
  Fixture f;
  signIn(f);
  SessionSummary detail{*zolva::tracekit::Trace::make(
      "800000000001-00000000000000000000000000000001",
      {[] {
        zolva::tracekit::TelemetrySpan s;
        s.traceId = {0, 1};
        s.spanId = {11};
        s.name = "chat";
        s.startTime = 1;
        s.endTime = 2;
        s.hasEnded = true;
        return s;
      }()})};
  f.app.setInspectedSession(detail);
  f.app.errorMessage = std::string("Something failed.");
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_TRUE(h.findText("Something failed.").exists());
  EXPECT_TRUE(h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape)));
  EXPECT_FALSE(f.app.inspectedSession());
  EXPECT_TRUE(f.app.errorMessage.peek());
  EXPECT_TRUE(h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape)));
  h.advance(std::chrono::milliseconds(500));
  EXPECT_FALSE(f.app.errorMessage.peek());
  EXPECT_FALSE(h.findText("Something failed.").exists());
  EXPECT_FALSE(h.key(ui::KeyEquivalent(ui::KeyEquivalent::escape)));
}

TEST(CommandCenter, TheLoadBannerListsTheFilesItCouldNotLoad) {
  Fixture f;
  signIn(f);
  f.writeTraceFile("800000000001", 1);
  { std::ofstream(f.tracesFolder() / "export.json") << R"({"resourceSpans":[]})"; }
  { std::ofstream(f.tracesFolder() / "800000000002"); }
  { std::ofstream(f.tracesFolder() / "800000000003") << R"({"resourceSpans":[]})"; }
  f.app.requestReload();
  f.settle();
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_TRUE(h.findText("3 trace files could not be loaded.").exists());
  EXPECT_FALSE(h.findText("export.json").exists());
  ASSERT_TRUE(h.press("Show the files that could not be loaded"));
  h.advance(std::chrono::milliseconds(300));
  EXPECT_TRUE(h.findText("export.json").exists());
  EXPECT_TRUE(h.findText("not a trace file name (trace files are named by the time they were written)").exists());
  EXPECT_TRUE(h.findText("800000000002").exists());
  EXPECT_TRUE(h.findText("empty file").exists());
  // The open list belongs to the banner: it pushes the sidebar and the page down, covering none
  // of their texts.
  for (const auto& t : ui::laidOutWindow(h.host()).shown) EXPECT_FALSE(t.coveredBy.has_value()) << t.text;
  h.writePng("shell-unloaded-trace-files.png", 1);
  ASSERT_TRUE(h.press("Hide the files that could not be loaded"));
  h.advance(std::chrono::milliseconds(300));
  EXPECT_FALSE(h.findText("export.json").exists());
  // Another error in the banner's place lists nothing.
  f.app.errorMessage = std::string("Could not watch traces folder: denied");
  h.advance(std::chrono::milliseconds(300));
  EXPECT_TRUE(h.findText("Could not watch traces folder: denied").exists());
  EXPECT_FALSE(h.findLabel("Show the files that could not be loaded").exists());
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

// With five pages reached from the sidebar at 1440 × 900, every tab lies inside the window
// (the tabs narrow); in a narrow window with all six open, the strip scrolls and the active tab
// shows whole between the glyphs and the plus button.
TEST(CommandCenter, TabsStayInsideTheWindowAndTheActiveOneShowsWhole) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), {1440, 900});
  for (const char* row : {"Dashboard", "Traces", "Evals", "Intelligence", "Settings"}) {
    ASSERT_TRUE(h.press(row)) << row;
    h.advance(std::chrono::milliseconds(300));
  }
  for (const char* tab : {"Dashboard", "Traces", "Evals", "Settings"}) {
    const auto found = h.findLabel(std::string("Open ") + tab + " tab");
    ASSERT_TRUE(found.exists()) << tab;
    EXPECT_LE(found.frame().maxX(), 1440) << tab;
    EXPECT_GE(found.frame().width, 132) << tab;
  }
  EXPECT_FALSE(h.findLabel("Open Intelligence tab").exists());  // a page without a tab
  EXPECT_LE(h.findLabel("Open new tab").frame().maxX(), 1440);

  h.resize({900, 700});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(h.press("Open new tab"));
    h.advance(std::chrono::milliseconds(300));
  }
  // The last new tab (API Keys) is active; then Settings and Dashboard, as the sidebar sets them.
  for (const auto& [tab, page] : std::vector<std::pair<std::string, std::optional<AppPage>>>{
           {"API Keys", std::nullopt}, {"Settings", AppPage::settings}, {"Dashboard", AppPage::dashboard}}) {
    SCOPED_TRACE(tab);
    if (page) f.app.activePage = *page;
    h.advance(std::chrono::milliseconds(300));
    const auto active = h.findLabel("Open " + tab + " tab");
    ASSERT_TRUE(active.exists());
    EXPECT_GE(active.frame().minX(), 240 - 0.5);
    EXPECT_LE(active.frame().maxX(), h.findLabel("Open new tab").frame().minX() + 0.5);
    EXPECT_LE(h.findLabel("Open new tab").frame().maxX(), 900);
  }
}

TEST(CommandCenter, SidebarRowsSwitchPagesAndReachedPagesGetTabs) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), window);
  for (const auto& [row, page] : std::vector<std::pair<std::string, AppPage>>{
           {"Intelligence", AppPage::intelligence}, {"Flywheel", AppPage::flywheel}, {"API Keys", AppPage::apiKeys}}) {
    ASSERT_TRUE(h.press(row)) << row;
    h.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(f.app.activePage.peek(), page) << row;
  }
  EXPECT_TRUE(h.findLabel("Open API Keys tab").exists());
  f.app.activePage = AppPage::timeline;  // no tab for the timeline
  h.settle();
  EXPECT_FALSE(h.findLabel("Open Timeline tab").exists());
  // The trace workspace opens on its agent trace surface.
  EXPECT_TRUE(h.findText("Agent Trace").exists());
  EXPECT_TRUE(h.findText("Diagnostics").exists());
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
    if (c.running) f.startReceiver();
    if (c.demo) f.applyDemoData();
    Harness h(f.wrap(CommandCenterView{}), window);
    for (const auto& t : c.texts) EXPECT_TRUE(h.findText(t).exists()) << t;
    EXPECT_TRUE(h.findLabel(c.statusLabel).exists()) << c.statusLabel;
    if (!c.running) {
      // No "OTLP host:port" line; the pages may still name the protocol in their own texts.
      for (const auto& text : h.allTexts()) EXPECT_FALSE(text.starts_with("OTLP ")) << text;
    }
  }
}

// With the receiver live, down to the window's smallest size, every page entry shows whole: where
// the entries and the receiver card do not both fit, the card follows the entries as they scroll.
TEST(Sidebar, EveryEntryShowsAboveTheReceiverCard) {
  Fixture f;
  signIn(f);
  f.startReceiver();
  for (ui::Size size : {ui::Size{960, 600}, ui::Size{1100, 760}, ui::Size{1440, 900}}) {
    SCOPED_TRACE(size.width);
    Harness h(f.wrap(CommandCenterView{}), size);
    const auto texts = ui::visibleTexts(h.host());
    auto shown = [&](const std::string& text) {
      return std::ranges::find_if(texts, [&](const ui::VisibleText& t) { return t.text == text && t.frame.x < 240; });
    };
    const auto card = shown("Receiver status");
    for (const char* entry : {"Dashboard", "Traces", "Intelligence", "Evals", "Flywheel", "Workspace", "API Keys"}) {
      const auto row = shown(entry);
      ASSERT_NE(row, texts.end()) << entry;
      EXPECT_FALSE(row->clipped) << entry;
      if (card != texts.end()) {
        EXPECT_FALSE(row->visibleFrame.intersects(card->visibleFrame)) << entry;
      }
    }
  }
}

// With the receiver live and the banner of files that could not be loaded over the shell, the
// connection status keeps to the window's bottom edge at every size (a window's menu bar taken
// off a 1280 × 800 one too); from 1100 × 760 on, Settings shows above it.
TEST(Sidebar, TheBannerLeavesTheConnectionStatusInTheWindow) {
  Fixture f;
  signIn(f);
  f.startReceiver();
  for (int i = 1; i <= 3; ++i) std::ofstream(f.tracesFolder() / ("80000000000" + std::to_string(i))) << "not json";
  f.app.requestReload();
  f.settle();
  struct Case {
    ui::Size size;
    bool settingsShow;
  };
  for (const Case& c : {Case{{960, 600}, false}, Case{{1100, 760}, true}, Case{{1280, 781}, true}, Case{{1280, 800}, true},
                        Case{{1440, 900}, true}}) {
    SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
    Harness h(f.wrap(CommandCenterView{}), c.size);
    ASSERT_TRUE(h.findText("3 trace files could not be loaded.").exists());
    const auto texts = ui::visibleTexts(h.host());
    auto shown = [&](std::string_view text) {
      return std::ranges::find_if(texts, [&](const ui::VisibleText& t) { return t.text.starts_with(text) && t.frame.x < 240; });
    };
    const auto status = shown("OTLP receiver connected on localhost port ");
    if (status == texts.end()) {
      ADD_FAILURE() << "the connection status is out of sight";
      continue;
    }
    EXPECT_FALSE(status->clipped);
    EXPECT_LE(status->frame.maxY(), c.size.height);
    if (c.settingsShow) {
      const auto settings = shown("Settings");
      ASSERT_NE(settings, texts.end());
      EXPECT_FALSE(settings->clipped);
      EXPECT_LE(settings->frame.maxY(), status->frame.minY() + 1);
    }
  }
}

TEST(Sidebar, CountsTheLoadedTracesAndAsksForTheFolder) {
  Fixture f;
  signIn(f);
  Harness h(f.wrap(CommandCenterView{}), window);
  EXPECT_TRUE(h.findText("0 traces").exists());
  f.writeTraceFile("800000000001", 1);
  f.writeTraceFile("800000000002", 2);
  f.app.requestReload();
  f.settle();
  h.settle();
  EXPECT_EQ(f.app.traces().size(), 2u);
  EXPECT_TRUE(h.findText("2 traces").exists());
  // "New trace import" is the application state's folder chooser: the chosen folder is loaded.
  f.chosenFolder = f.scope.folder / "imported";
  f.writeTraceFile("800000000003", 3, *f.chosenFolder);
  ASSERT_TRUE(h.press("New trace import"));
  EXPECT_EQ(f.folderAsks, 1);
  EXPECT_EQ(f.lastFolderOptions.prompt, "Use This Folder");
  f.settle();
  h.settle();
  EXPECT_EQ(f.app.traces().size(), 1u);
  EXPECT_TRUE(h.findText("1 traces").exists());
  ASSERT_TRUE(h.press("Search"));
  EXPECT_EQ(f.app.activePage.peek(), AppPage::traceTree);
  ASSERT_TRUE(h.press("Open workspace"));
  EXPECT_EQ(f.app.activePage.peek(), AppPage::workspace);
}

TEST(CommandCenter, LoadingOverlayOnlyWhileNothingIsLoaded) {
  Fixture f;
  signIn(f);
  f.writeTraceFile("800000000001", 1);
  Harness h(f.wrap(CommandCenterView{}), window);
  f.app.requestReload();
  ASSERT_TRUE(f.app.traceReloadCoordinator().isRunning());
  f.scope.manual.runUntil([&] { return f.app.isLoading(); });
  h.settle();
  EXPECT_TRUE(h.findText("Loading traces\u2026").exists());
  f.settle();
  h.settle();
  EXPECT_FALSE(f.app.isLoading());
  EXPECT_FALSE(h.findText("Loading traces\u2026").exists());
  // With traces loaded a reload shows no overlay.
  f.app.requestReload();
  f.scope.manual.runUntil([&] { return f.app.isLoading(); });
  h.settle();
  EXPECT_FALSE(h.findText("Loading traces\u2026").exists());
  f.settle();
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

// A header too narrow for everything: the long detail is shortened first but keeps room to be
// read; the title and the metric stay whole on one line.
TEST(Toolbar, ANarrowHeaderShortensTheDetailFirst) {
  Fixture f;
  const std::string context = "iPhone 16 Pro - OS iOS 26.0 - 4 sessions";
  CommandCenterTopToolbar toolbar{"checklist", "Evals", std::string("A rather long evaluation set name"), skorvel::Zolva::Color::accent,
                                  {ui::View(CommandCenterToolbarMetric{"Context", context})}, ui::Views{}};
  Harness whole(f.wrap(ui::View(toolbar)), {1200, 54});
  const double contextWidth = whole.findText(context).frame().width;
  Harness h(f.wrap(ui::View(toolbar)), {640, 54});
  const auto title = h.findText("Evals").frame();
  EXPECT_GT(title.width, title.height);
  const auto detail = h.findText("A rather long evaluation set name").frame();
  EXPECT_GE(detail.width, 64);
  EXPECT_LT(detail.width, whole.findText("A rather long evaluation set name").frame().width);
  EXPECT_LT(detail.height, 20);  // one line
  const auto metric = h.findText(context).frame();
  EXPECT_GE(metric.width, contextWidth - 0.5) << "the metric's value is cut";
  EXPECT_LT(metric.height, 20);
}

// Pictures of the shell in each look, for people to look at.
TEST(Snapshots, ShellInEachTheme) {
  if (!std::getenv("SKORVEL_UI_PNG_DIR")) GTEST_SKIP() << "set SKORVEL_UI_PNG_DIR to write pictures";
  for (auto mode : {skorvel::ZolvaThemeMode::glass(), skorvel::ZolvaThemeMode::softUI(skorvel::ZolvaThemeAppearance::dark),
                    skorvel::ZolvaThemeMode::softUI(skorvel::ZolvaThemeAppearance::light)}) {
    Fixture f;
    signIn(f);
    f.theme.setMode(mode);
    f.startReceiver();
    f.applyDemoData();
    f.app.setInvestorMode(true);
    f.app.errorMessage = std::string("The traces folder could not be read.");
    Harness h(f.wrap(CommandCenterView{}), window);
    h.press("Open new tab");
    h.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(h.writePng(std::string("shell-") + std::string(skorvel::persistedText(mode)) + ".png", 1).empty());
  }
  Fixture g;
  Harness s(g.wrap(CommandCenterView{}), {1000, 640});
  EXPECT_FALSE(s.writePng("shell-sign-in.png", 1).empty());
}

}  // namespace

TEST(CommandCenter, TracesPageShowsTheTraceViewerOverTheApplicationSelection) {
  Fixture f;
  signIn(f);
  f.applyDemoData();
  f.app.activePage = AppPage::traceTree;
  f.app.traceWorkspaceSurface = TraceWorkspaceSurface::tree;
  Harness h(f.wrap(CommandCenterView{}), window);
  h.settle();
  EXPECT_TRUE(h.findText("Trace Tree").exists());
  ASSERT_GE(f.app.traces().size(), 2u);
  // A selection made elsewhere reaches the viewer; one made in the viewer reaches the application.
  const auto second = f.app.traces()[1];
  f.app.selectTrace(second);
  h.settle();
  EXPECT_TRUE(h.findText(second.orderedSpans().front().name).exists());
  const auto& spans = second.orderedSpans();
  ASSERT_GE(spans.size(), 2u);
  ASSERT_TRUE(h.press("Select span " + spans[1].name));
  h.settle();
  ASSERT_TRUE(f.app.selectedSpan());
  EXPECT_EQ(f.app.selectedSpan()->spanId, spans[1].spanId);
}
