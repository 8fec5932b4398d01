#pragma once
// The root of the main window: the account gate, then the themed shell (titlebar tabs, sidebar,
// framed page area with its router, assistant dock, loading, error and demo overlays, and the
// Cmd-\ and Escape keys). Reads AppState, AppAuthController, ZolvaThemeManager and (optionally)
// ShellSettings from the environment.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPainterPath>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Auth/InvestorAccessController.h"
#include "Skorvel/Flywheel/Model/FlywheelWorkspaceState.h"
#include "Skorvel/Intelligence/Model/IntelligenceWorkspaceState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel::shell {

// Outline of the content frame; without the leading edge both leading corners are left out.
QPainterPath contentFrameBorderPath(const platform::ui::Rect& rect, bool drawsLeadingEdge);

struct CommandCenterView {
  // Demo access entries; the build's configured list when empty.
  std::vector<InvestorAccessCredential> credentials;

  struct State {
    std::shared_ptr<InvestorAccessController> investorAccessController;
    bool traceViewerCreated = false;
    // The trace workspace's one live state, made on its first build and kept for the window.
    std::shared_ptr<TraceViewerPlaygroundState> traceViewer;
    // The Intelligence page's one state, kept for the window; its route configures and loads it.
    std::shared_ptr<IntelligenceWorkspaceState> intelligenceWorkspaceState;
    std::optional<std::string> signInError;  // shown on the sign-in screen
    // The Flywheel page's state, kept for the window and put into every page's environment (the
    // intelligence page hands promotions to it). Until the Flywheel route configures it, it has
    // no workspace and a client that fails with "The control plane URL is invalid.".
    std::shared_ptr<FlywheelWorkspaceState> flywheel = makeInitialFlywheelState();
    bool browserSignInPending = false;
  };
  static std::shared_ptr<FlywheelWorkspaceState> makeInitialFlywheelState();
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // A wrong credential or a session that cannot be saved leaves everything as it was and reports
  // on the sign-in screen; a match opens the demo workspace.
  static void handleInvestorSignIn(const std::string& email, const std::string& password,
                                   const InvestorAccessController& controller, AppState& app, AppAuthController& auth,
                                   platform::ui::StateHandle<State> state);
  // Starts the browser sign-in; a failure leaves "Could not sign in with the browser." in the
  // controller's lastErrorMessage.
  static void startBrowserSignIn(AppAuthController& auth, platform::ui::StateHandle<State> state);
  static constexpr const char* browserSignInFailedMessage = "Could not sign in with the browser.";
};

}  // namespace skorvel::shell
