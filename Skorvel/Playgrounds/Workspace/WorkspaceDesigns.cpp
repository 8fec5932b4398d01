// Which view each design of the playground is, each in its initial state.
#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceConstellationVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearCycleVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearInboxVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceLinearProjectVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceStackedCardsVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceVercelAnalyticsVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspaceVercelCLIVariant.h"
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundRoot.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View workspaceDesignView(WorkspaceVariant variant) {
  switch (variant) {
    // The page starts below the switcher's band like the other designs, so the floating switcher
    // does not cover its filter chips and search field.
    case WorkspaceVariant::vercelDeploy:
      return ui::View(WorkspaceVercelDeployVariant{.includesPlaygroundChrome = true}).padding(ui::Edge::top, 96);
    case WorkspaceVariant::vercelAnalytics: return ui::View(WorkspaceVercelAnalyticsVariant{});
    case WorkspaceVariant::vercelCLI: return ui::View(WorkspaceVercelCLIVariant{});
    case WorkspaceVariant::linearInbox: return ui::View(WorkspaceLinearInboxVariant{});
    case WorkspaceVariant::linearCycle: return ui::View(WorkspaceLinearCycleVariant{});
    case WorkspaceVariant::linearProject: return ui::View(WorkspaceLinearProjectVariant{});
    case WorkspaceVariant::constellation: return ui::View(WorkspaceConstellationVariant{});
    case WorkspaceVariant::stackedCards: return ui::View(WorkspaceStackedCardsVariant{});
  }
  return ui::View(WorkspaceVercelDeployVariant{.includesPlaygroundChrome = true}).padding(ui::Edge::top, 96);
}

}  // namespace skorvel
