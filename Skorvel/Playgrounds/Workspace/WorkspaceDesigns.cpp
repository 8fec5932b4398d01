// Which view each design of the playground is, each in its initial state.
#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"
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

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a variant added without a case here.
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
  // Reached only by a value that matches no case. It repeats the vercelDeploy view, since running
  // off the end of a function that returns a value is undefined.
  return ui::View(WorkspaceVercelDeployVariant{.includesPlaygroundChrome = true});
}

// Picks what lies behind a design: the three Vercel variants share one flat palette colour, the
// other five the canvas view. The cycle and inbox designs also draw that canvas themselves, so
// backdrop and design match.
ui::View workspaceDesignBackdrop(WorkspaceVariant variant) {
  switch (variant) {
    case WorkspaceVariant::vercelDeploy:
    case WorkspaceVariant::vercelAnalytics:
    case WorkspaceVariant::vercelCLI: return ui::Color_(WorkspaceVercelPalette::bg);
    case WorkspaceVariant::linearInbox:
    case WorkspaceVariant::linearCycle:
    case WorkspaceVariant::linearProject:
    case WorkspaceVariant::constellation:
    case WorkspaceVariant::stackedCards: return WorkspaceOLEDCanvas{};
  }
  // Pairs with the fallback of workspaceDesignView: an unmatched value gets the deploy view and
  // also the colour that goes with it.
  return ui::Color_(WorkspaceVercelPalette::bg);
}

}  // namespace skorvel
