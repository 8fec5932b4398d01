#pragma once
// The band under the workspace's page header: the surface switcher, the trace search, the
// receiver and folder-watch pills and the quick-setup, receiver, watch and reload buttons.
#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

namespace skorvel {

// Seconds since 2001; the header asks it whether the last arrival is still "Live".
using TraceWorkspaceClock = std::function<double()>;

struct TraceWorkspaceModeSwitcher {
  platform::ui::Binding<TraceWorkspaceSurface> selectedSurface;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceSearchField {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceStatusPill {
  std::string title;
  std::string systemImage;
  bool isActive = false;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceReceiverControls {
  std::string receiverTitle;
  bool receiverLive = false;
  std::string watcherTitle;
  bool watcherLive = false;
  std::function<void()> onQuickSetup, onToggleReceiver, onToggleWatcher, onReload;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceCommandHeader {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::Binding<TraceWorkspaceSurface> selectedSurface;
  TraceWorkspaceClock clock;  // the wall clock when empty

  static constexpr double liveWindowSeconds = 5;
  // "Live", "Listening" or "Offline".
  static std::string receiverTitle(const AppState& app, double now);
  // The alert quick setup shows before it changes anything.
  static const char* quickSetupMessage();
  static const char* quickSetupDetail();

  struct State {
    std::uint64_t liveWindowTick = 0;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
