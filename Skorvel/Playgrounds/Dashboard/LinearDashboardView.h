#pragma once
// The Classic dashboard design: a left rail, a scrolling main column (hero, request timeline,
// metric tiles, pipeline, sessions) and a right panel (live context, hardware, activity) under a
// glass navigation bar. Built with demo inputs it shows them; without, it derives its metrics and
// sessions from the application state in the environment.
#include <optional>
#include <span>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardModel.h"

namespace skorvel {

class AppState;

struct LinearDashboardView {
  std::optional<DashboardMetrics> demoMetrics;
  std::optional<std::vector<DashboardSession>> demoSessions;
  std::optional<bool> demoReceiverLive;

  struct State {
    DashboardMetrics metrics = classic::emptyMetrics();
    std::vector<DashboardSession> sessions;
    classic::Timeframe timeframe = classic::Timeframe::last24h;
    classic::DashboardTab activeTab = classic::DashboardTab::overview;
    classic::HeroVariant heroVariant = classic::HeroVariant::editorial;
    double heartbeat = 0;
    bool sessionsAppeared = false;
  };

  // The figures recompute() sets: the demo inputs when demo metrics are given, else the selected
  // trace's (or all traces') metrics and the sessions of every trace.
  struct Figures {
    DashboardMetrics metrics;
    std::vector<DashboardSession> sessions;
  };
  Figures recompute(const AppState* appState) const;
  // The demo flag when given, else whether the application's receiver runs.
  bool receiverIsLive(const AppState* appState) const;

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
