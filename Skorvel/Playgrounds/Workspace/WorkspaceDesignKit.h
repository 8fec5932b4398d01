#pragma once
// What the alternative workspace designs share: the home workspace, the hosted address of a slug,
// the frame every design sits in (96 below the top, dark), and the Linear designs' top bar frame.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel::workspace_design {

// The workspace the designs treat as the one the user is in.
inline constexpr std::string_view homeWorkspaceID = "ws-dava-ios";

// "dava-ios.skorvel.app".
std::string hostedAddress(std::string_view slug);

// The first sample whose id is `id`, else the first sample.
const WorkspacePreview& workspaceOrHome(std::string_view id);

// The design in the dark scheme.
platform::ui::View designFrame(platform::ui::View design);

// The 48-high bar of the Linear designs, padded 20 at the sides.
platform::ui::View linearTopBar(platform::ui::Views children);

// The hover after the pointer enters (`inside`) or leaves the item `id`. A leave clears only its
// own item, so rows that touch keep the row entered next whichever event comes first.
std::optional<std::string> hoverChange(const std::optional<std::string>& hovered, const std::string& id, bool inside);

// "CURRENT" in 8 bold monospaced, tracked, in `accentHi`.
platform::ui::View currentBadge();

}  // namespace skorvel::workspace_design
