#pragma once
// The small views the workspace screens share: a workspace's square initial tile, a member's
// round initials badge, the plan-tier chip and the pure black canvas behind a design.
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

// The tier's word in capitals, outlined in the tier colour: muted grey, indigo-violet, violet.
struct WorkspaceTierChip {
  WorkspaceTier tier = WorkspaceTier::free;
  static platform::ui::Color color(WorkspaceTier tier);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A workspace's initial, white on its tint, in a rounded square.
struct WorkspaceMark {
  std::string initial;
  WorkspaceMemberPreview::AvatarTint tint = WorkspaceMemberPreview::AvatarTint::indigo;
  double size = 42;
  double cornerRadius = 10;
  // Half the side, never below 9.
  static double textSize(double size);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// A member's round avatar: the tint at 0.22 inside a ring of it at 0.55, initials in the tint.
struct WorkspaceAvatar {
  std::string name;
  WorkspaceMemberPreview::AvatarTint tint = WorkspaceMemberPreview::AvatarTint::indigo;
  double size = 22;
  // The first characters of the first two space-separated words, upper-cased: "Mira Okafor" → "MO".
  static std::string initials(const std::string& name);
  // 0.42 of the diameter, never below 8.
  static double textSize(double size);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Plain black over everything offered.
struct WorkspaceOLEDCanvas {
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
