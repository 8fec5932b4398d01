#pragma once
// The Edge design: a terminal-like page with a title bar and three columns: sessions as
// deployments on a timeline, the latest inference events with segmented latency bars, and a
// summary of four metric blocks and the hardware figures.
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/EdgeDashboardModel.h"

namespace skorvel {

struct VercelEdgeDashboardView {
  DashboardMetrics metrics;
  std::vector<DashboardSession> sessions;
  bool receiverLive = false;

  static constexpr double kDeploymentsWidth = 260;
  static constexpr double kSummaryWidth = 300;
  platform::ui::View body(platform::ui::Context& ctx) const;

 private:
  platform::ui::View terminalTopBar() const;
  platform::ui::View deploymentsColumn() const;
  platform::ui::View liveRailColumn() const;
  platform::ui::View summaryColumn() const;
};

}  // namespace skorvel
