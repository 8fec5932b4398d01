#pragma once
// The "Pulse" dashboard design: one dark screen of latency rings with the median in their centre,
// a percentile row, three domain chips, a live feed of the newest inference calls and a footer of
// health figures. It only reads what it is given; its two halos pulse in layers of their own.
#include <memory>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"

namespace skorvel {

struct LinearPulseDashboardView {
  // The screen's backdrop colour (#06070A).
  static constexpr platform::ui::Color background = platform::ui::Color::rgb(6 / 255.0, 7 / 255.0, 10 / 255.0);

  DashboardMetrics metrics;
  std::vector<DashboardSession> sessions;
  bool receiverLive = false;
  // Counts body evaluations, for tests that check the pulse runs without rebuilding the screen.
  std::shared_ptr<int> bodyCount;

  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The feed keeps the newest 30 calls.
inline constexpr std::size_t kPulseFeedLimit = 30;

}  // namespace skorvel
