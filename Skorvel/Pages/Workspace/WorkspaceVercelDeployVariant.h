#pragma once
// The Workspace page: a toolbar naming the current workspace, a controls row (status chips, a
// search field, the sort menu), then the table of the session's workspaces beside the inspector of
// the current one. Choosing a row selects it and hands its id to `onSelectWorkspace`. The design
// playground's layout shows the sample deployments, the request log and the summary column of a
// sample workspace instead, over a dotted backdrop and above the keyboard-hint strip.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/DeployRow.h"

namespace skorvel {

struct WorkspaceVercelDeployVariant {
  // The design playground's layout over sample data instead of the session's workspaces.
  bool includesPlaygroundChrome = false;
  std::optional<AppSessionSnapshot> session;
  std::optional<WorkspaceEntitlements> entitlements;
  std::function<void(const std::string&)> onSelectWorkspace;

  static constexpr double inspectorWidth = 330;
  static constexpr double dotGridOpacity = 0.28;
  static constexpr const char* fallbackWorkspaceID = "ws-dava-ios";

  struct State {
    std::optional<std::string> selectedID;  // none until first shown
    std::optional<std::string> hoveredRowID;
    DeployStatusFilter statusFilter = DeployStatusFilter::all;
    DeployEnvironment environment = DeployEnvironment::production;
    DeploySort sort = DeploySort::recent;
    std::string searchText;
    bool pulse = false;
  };

  // Among all the snapshot's rows: the view's selection, else the snapshot's, else the first.
  static std::optional<DeployRow> productionCurrentRow(const WorkspaceProductionSnapshot& snapshot,
                                                       const std::string& selectedID);
  // The snapshot's rows the filter keeps and the search matches, in the sort's order.
  static std::vector<DeployRow> visibleRows(const WorkspaceProductionSnapshot& snapshot, const State& state);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
