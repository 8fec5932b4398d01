/*
 * Finds the selected workspace by linear search, returning a pointer into the snapshot's own list.
 */
#include "Skorvel/Auth/AppSession.h"

namespace skorvel {

const WorkspaceSummary* AppSessionSnapshot::selectedWorkspace() const {
  for (const auto& workspace : workspaces)
    if (workspace.id == selectedWorkspaceID) return &workspace;
  return nullptr;
}

}  // namespace skorvel
