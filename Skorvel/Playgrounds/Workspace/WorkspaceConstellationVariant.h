#pragma once
// The orbital map: the home workspace glows at the centre of two faint rings, every other
// workspace is a disc on an orbit joined to it by a dashed line, and a floating card describes the
// selected one. A click selects a disc; the pointer over a disc enlarges it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Geometry.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

// Base orbit radius plus the tier's offset: pro innermost, free 30 out, enterprise 60.
double orbitTierOffset(WorkspaceTier tier);
// The centre of orbiter `index` of `count` around `center`: index 0 straight above, clockwise.
platform::ui::Point orbitPosition(std::size_t index, std::size_t count, WorkspaceTier tier, platform::ui::Point center,
                                  double radius);
// 38 for no members growing to 60 at 100 or more.
double orbitDiameter(std::int64_t memberCount);

struct WorkspaceConstellationVariant {
  struct State {
    std::string selectedID = "ws-dava-ios";
    std::optional<std::string> hoveredID;
  };
  // The workspaces around the centre (all but the home one), in sample order.
  static std::vector<WorkspacePreview> orbiters();
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
