#pragma once
// The Observatory design: the sessions as constellations on a night-sky chart. Stars sit by
// latency on a logarithmic scale (fast at the top), coloured nominal, prolonged or aberrant, over
// a nebula and a twinkling starfield, with the marginalia of an old star atlas in the corners.
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/ObservatoryModel.h"

namespace skorvel {

struct ObservatoryDashboardView {
  DashboardMetrics metrics;
  std::vector<DashboardSession> sessions;
  bool receiverLive = false;

  platform::ui::View body(platform::ui::Context& ctx) const;

 private:
  platform::ui::View constellationLayer(platform::ui::Size size) const;
  platform::ui::View cornerMarginalia(platform::ui::Size size) const;
  platform::ui::View mastheadCorner() const;
  platform::ui::View topRightChrome() const;
  platform::ui::View legendCorner(platform::ui::Size size) const;
  platform::ui::View statsCorner(platform::ui::Size size) const;
};

}  // namespace skorvel
