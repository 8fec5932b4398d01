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
    case WorkspaceVariant::vercelDeploy: return ui::View(WorkspaceVercelDeployVariant{.includesPlaygroundChrome = true});
    case WorkspaceVariant::vercelAnalytics: return ui::View(WorkspaceVercelAnalyticsVariant{});
    case WorkspaceVariant::vercelCLI: return ui::View(WorkspaceVercelCLIVariant{});
    case WorkspaceVariant::linearInbox: return ui::View(WorkspaceLinearInboxVariant{});
    case WorkspaceVariant::linearCycle: return ui::View(WorkspaceLinearCycleVariant{});
    case WorkspaceVariant::linearProject: return ui::View(WorkspaceLinearProjectVariant{});
    case WorkspaceVariant::constellation: return ui::View(WorkspaceConstellationVariant{});
    case WorkspaceVariant::stackedCards: return ui::View(WorkspaceStackedCardsVariant{});
  }
  return ui::View(WorkspaceVercelDeployVariant{.includesPlaygroundChrome = true});
}

}  // namespace skorvel
