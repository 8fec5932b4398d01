#pragma once
// The sample workspaces of the Workspace page's previews, the avatar tints with their colours and
// the page's compact number form.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"

namespace skorvel {

struct WorkspaceMemberPreview {
  enum class AvatarTint { indigo, mauve, teal, amber, rose, lime, sky };
  static constexpr std::array<AvatarTint, 7> allTints{AvatarTint::indigo, AvatarTint::mauve, AvatarTint::teal,
                                                      AvatarTint::amber,  AvatarTint::rose,  AvatarTint::lime,
                                                      AvatarTint::sky};
  static std::string_view rawValue(AvatarTint tint);
  static platform::ui::Color color(AvatarTint tint);
};

enum class WorkspaceTier { free, pro, enterprise };

struct WorkspacePreview {
  std::string id, name, slug;
  WorkspaceTier tier = WorkspaceTier::free;
  std::int64_t memberCount = 0, projectCount = 0, monthTraces = 0, monthTraceLimit = 0, mauUsed = 0, mauLimit = 0;
  std::string initial;
  WorkspaceMemberPreview::AvatarTint avatarTint = WorkspaceMemberPreview::AvatarTint::indigo;
  std::string createdAgo;
};

struct WorkspacePreviewData {
  // The six sample workspaces; the first is the page's fallback.
  static const std::vector<WorkspacePreview>& workspaces();
};

struct WorkspaceNumberFormat {
  // 1842106 → "1.8M", 17240 → "17.2K", 999999 → "1000.0K", 412 → "412".
  static std::string compact(std::int64_t n);
};

}  // namespace skorvel
