// The gate's sign-in chips and e-mail through the real PKCE authenticator and loopback listener:
// the authorize address the browser is asked to open, and the failure the gate shows when no
// browser takes it.
#include <gtest/gtest.h>

#include <mutex>

#include "LoginFixture.h"
#include "Skorvel/Auth/DesktopPKCEAuthenticator.h"
#include "Skorvel/Pages/Login/FleetAuthShellView.h"
#include "Skorvel/Auth/LoopbackCallbackServer.h"
#include "Skorvel/Auth/PKCEMaterialGenerator.h"
#include "tests/support/FreeLoopbackPort.h"

namespace ui = platform::ui;
using namespace skorvel;

namespace {

// Remembers what it was asked to open and opens nothing.
struct NoBrowser final : BrowserOpening {
  // The address is kept even though the open is refused, so a test can read its query afterwards.
  std::vector<std::string> urls;
  bool open(const std::string& url) override {
    urls.push_back(url);
    return false;
  }
};

// The real authenticator and listener behind the gate's view, with only the browser, the store,
// the API client and the clock replaced. `main` is declared first because the main executor has to
// be installed before the controller is built and removed after it is gone.
struct Gate {
  logintest::MainScope main;
  std::shared_ptr<NoBrowser> browser = std::make_shared<NoBrowser>();
  std::unique_ptr<AppAuthController> auth;
  std::unique_ptr<ui::test::Harness> h;

  Gate() {
    auto configuration = DesktopPKCEConfiguration::make(
        "https://identity.example.test/oauth/authorize", "desktop-client",
        "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/callback");
    EXPECT_TRUE(configuration);
    // The authenticator shares `browser` with the test, which is how the tests see the address it
    // built.
    auto authenticator = std::make_shared<DesktopPKCEAuthenticator>(
        *configuration, browser, std::make_shared<LoopbackCallbackServer>(), std::make_shared<PKCEMaterialGenerator>());
    auth = std::make_unique<AppAuthController>(AppAuthController::Seams{
        .sessionStore = std::make_shared<MemoryAppSessionStore>(),
        .apiClient = std::make_shared<LocalPreviewAPIClient>(),
        .browserAuthenticator = authenticator,
        .now = [] { return logintest::kNow; },
        .allowsDevelopmentTokens = false});
    main.manual.runUntilIdle();
    // Built directly rather than through Fixture::harness, so advancing this harness does not move
    // the main executor's clock; finish() runs that executor itself.
    h = std::make_unique<ui::test::Harness>(ui::View(FleetAuthShellView{}).environment(*auth), ui::Size{1040, 680});
    h->advanceSeconds(1);
  }
  // The view's environment refers to *auth, so the harness goes before the controller. Both go
  // before `main`, whose destructor still drains the executor.
  ~Gate() {
    h.reset();
    auth.reset();
  }
  // Runs the sign-in until it has given up (the listener closes when the browser refuses).
  void finish() {
    // A failed ASSERT here returns from finish() only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(main.manual.runUntil([&] { return auth->lastErrorMessage().has_value(); }));
    h->settle();
  }
};

TEST(GateSignIn, GitHubChipAsksTheBrowserForTheGitHubStrategy) {
  Gate g;
  ASSERT_TRUE(g.h->press("Get started"));
  g.h->advanceSeconds(1);
  ASSERT_TRUE(g.h->press("Continue with GitHub"));
  g.finish();
  ASSERT_EQ(g.browser->urls.size(), 1u);
  const std::string& url = g.browser->urls[0];
  EXPECT_EQ(queryItemValue(url, "strategy"), std::optional<std::string>("oauth_github"));
  // A chip names a provider and sends no hint; the e-mail path below is the reverse.
  EXPECT_FALSE(queryItemValue(url, "login_hint"));
  EXPECT_TRUE(g.h->findText(FleetAuthShellView::browserSignInFailedMessage).exists());
  // Escape has to work after a failure, so the gate is not left stuck in its signing-in state.
  g.h->key(ui::KeyEquivalent(ui::KeyEquivalent::escape));
  g.h->advanceSeconds(1);
  EXPECT_TRUE(g.h->findText("WELCOME").exists());
}

TEST(GateSignIn, EmailGoesOutAsATrimmedLowerCaseHint) {
  Gate g;
  ASSERT_TRUE(g.h->press("Get started"));
  g.h->advanceSeconds(1);
  g.h->click(g.h->findLabel("EMAIL").frame().center());
  g.h->type(" Ann+Ops@Example.COM ");
  ASSERT_TRUE(g.h->press("Continue"));
  g.finish();
  ASSERT_EQ(g.browser->urls.size(), 1u);
  // The outer spaces go and the capitals are lowered, but the plus must survive the query instead
  // of coming back as a space.
  EXPECT_EQ(queryItemValue(g.browser->urls[0], "login_hint"), std::optional<std::string>("ann+ops@example.com"));
  EXPECT_FALSE(queryItemValue(g.browser->urls[0], "strategy"));
}

}  // namespace
