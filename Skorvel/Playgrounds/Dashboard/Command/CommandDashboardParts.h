#pragma once
// What the Command design's regions share while its body is built: the design's state, a handle
// for the few writes the regions make, and the environment it runs in.
#include "Platform/UI/Component.h"
#include "Platform/UI/View.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardView.h"

namespace skorvel::command {

struct Parts {
  const CommandDashboardView::State& s;
  platform::ui::StateHandle<CommandDashboardView::State> handle;
  AppState* app = nullptr;
  bool demo = true;
  bool reduceMotion = false;

  // Runs `change` on the state inside the hover animation (none under reduce motion).
  void animatedUpdate(const std::function<void(CommandDashboardView::State&)>& change) const;
};

platform::ui::View deploymentsRail(const Parts& p);
platform::ui::View centerColumn(const Parts& p);
platform::ui::View activityStream(const Parts& p);

platform::ui::View pulseCoreCard(const Parts& p);
platform::ui::View kpiStackCard(const Parts& p);
platform::ui::View latencyChartCard(const Parts& p);
platform::ui::View throughputChartCard(const Parts& p);
platform::ui::View pipelineCard(const Parts& p);
platform::ui::View hardwareCard(const Parts& p);

// A run's trace is selected in the application (live mode only); always the rail's highlight.
void selectRun(const Parts& p, const std::string& id);

}  // namespace skorvel::command
