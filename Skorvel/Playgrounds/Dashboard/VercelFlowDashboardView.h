#pragma once
// The Flow design: a dark single-column page of a header with timeframe pills and a production
// badge, six metric tiles with gradient charts, and a strip of recent sessions as deployments.
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/FlowDashboardModel.h"

namespace skorvel {

struct VercelFlowDashboardView {
  DashboardMetrics metrics;
  std::vector<DashboardSession> sessions;
  bool receiverLive = false;

  platform::ui::View body(platform::ui::Context& ctx) const;

 private:
  platform::ui::View header() const;
  platform::ui::View productionBadge() const;
  platform::ui::View tileGrid() const;
  platform::ui::View sessionStrip() const;
};

}  // namespace skorvel
