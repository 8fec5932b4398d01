#pragma once
// The "Command" dashboard design: a terminal-style control room with a rail of runs, a centre
// column of cards (latency rings, key indicators, latency and throughput charts, pipeline stages,
// hardware meters) and a grouped, filterable, pausable stream of inference events, between a top
// bar and a status bar. Built with demo metrics it shows them; built without, it follows the
// application state (its traces, selected trace and receiver) from the environment.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardModel.h"

namespace skorvel {

struct CommandDashboardView {
  std::optional<DashboardMetrics> demoMetrics;
  std::optional<std::vector<DashboardSession>> demoSessions;
  std::optional<bool> demoReceiverLive;
  // Counts body evaluations, for tests that check animations run without rebuilding the design.
  std::shared_ptr<int> bodyCount;

  struct State {
    DashboardMetrics metrics = command::emptyMetrics();
    std::vector<DashboardSession> sessions;
    bool receiverLive = false;
    std::optional<std::string> selectedRun;
    bool hasAppeared = false;
    command::Caches caches;
    bool streamPaused = false;
    command::StreamFilter streamFilter = command::StreamFilter::all;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
