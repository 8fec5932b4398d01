#pragma once
// One workspace presented like a project page: a rail of every workspace to pick from, a page
// about the picked one (header, eight properties, member avatars) and an activity feed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

// The property card's rows, label and value, for `workspace`.
std::vector<std::pair<std::string, std::string>> projectProperties(const WorkspacePreview& workspace);
// The workspace after `selectedID` in the rail's order, wrapping round ("Press O to switch"); the
// first for an id that is none of them.
std::string nextWorkspaceID(const std::string& selectedID);
// "+N": the members past the ten shown avatars, never below 0.
std::string projectOverflowChip(std::int64_t memberCount);

struct WorkspaceLinearProjectVariant {
  std::string initialSelectedID = "ws-dava-ios";
  struct State {
    std::string selectedID;
  };
  State makeState() const { return {.selectedID = initialSelectedID}; }
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
