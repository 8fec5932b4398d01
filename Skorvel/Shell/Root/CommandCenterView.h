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
#include "Skorvel/Models/Flywheel/FlywheelWorkspaceState.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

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
    // The Flywheel page's state, kept for the window and put into every page's environment (the
    // intelligence page hands promotions to it). Until the Flywheel route configures it, it has
    // no workspace and a client that fails with "The control plane URL is invalid.".
    std::shared_ptr<FlywheelWorkspaceState> flywheel = makeInitialFlywheelState();
  };
  static std::shared_ptr<FlywheelWorkspaceState> makeInitialFlywheelState();
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // Checks a demo access pair and, on a match, signs in with its workspace and opens the demo
  // data. The answer is the text the gate shows: "Invalid investor credentials." for a wrong pair,
  // the controller's own text when the session could not be saved, none once signed in. Nothing
  // goes to AppState's banner, which the gate never shows.
  static std::optional<std::string> handleInvestorSignIn(const std::string& email, const std::string& password,
                                                         const InvestorAccessController& controller, AppState& app,
                                                         AppAuthController& auth);
  static constexpr const char* invalidInvestorCredentialsMessage = "Invalid investor credentials.";

  // The shell's frame around the page, in points.
  static constexpr double tabRowHeight = 44;
  static constexpr double errorBannerHeight = 38;  // below the tab row while an error shows
  static constexpr double sidebarWidth = 240;
  static constexpr double pageInset = 12;  // trailing; leading too while the sidebar is collapsed
  static constexpr double dockHeight = 30;  // the assistant dock under the page
};

}  // namespace skorvel::shell
