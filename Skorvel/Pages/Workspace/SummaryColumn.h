#pragma once
// The right-hand column of the Workspace page's playground layout: a read-only inspector of one
// sample workspace (identity, properties, usage meters, members, recent activity) between a
// header bar and a footer with an "Open" button face. It keeps no state and fires no actions.
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"
#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"

namespace skorvel {

struct SummaryColumn {
  static constexpr double width = 360;
  WorkspacePreview workspace;
  bool pulse = false;

  // The status dot's glow: brighter and wider while the page's pulse is on.
  static platform::ui::ShadowStyle statusGlow(bool pulse);
  // FREE amber, PRO green, ENTERPRISE violet.
  static platform::ui::Color tierColor(WorkspaceTier tier);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
