#pragma once
// The colour of each deployment status on the Workspace page, shared by its rows, its filter
// chips and its deployments column: ready green, building amber, error red, queued muted.
#include "Skorvel/Models/Workspace/DeployRow.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"

namespace skorvel {

inline platform::ui::Color workspaceStatusColor(DeployRow::DeployStatus status) {
  namespace P = WorkspaceVercelPalette;
  switch (status) {
    case DeployRow::DeployStatus::ready: return P::green;
    case DeployRow::DeployStatus::building: return P::amber;
    case DeployRow::DeployStatus::error: return P::red;
    case DeployRow::DeployStatus::queued: break;
  }
  return P::textMuted;
}

// A filter chip takes the colour of the status it keeps; "All" is muted.
inline platform::ui::Color workspaceStatusColor(DeployStatusFilter filter) {
  switch (filter) {
    case DeployStatusFilter::all: break;
    case DeployStatusFilter::ready: return workspaceStatusColor(DeployRow::DeployStatus::ready);
    case DeployStatusFilter::building: return workspaceStatusColor(DeployRow::DeployStatus::building);
    case DeployStatusFilter::error: return workspaceStatusColor(DeployRow::DeployStatus::error);
  }
  return WorkspaceVercelPalette::textMuted;
}

}  // namespace skorvel
