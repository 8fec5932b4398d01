#pragma once
// The sample workspaces, members and activity of the Workspace page's previews, the avatar tints
// with their colours and the page's compact number form.
#include <array>
#include <cstdint>
#include <optional>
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
  // The tint's six-digit RGB hex colour: "7170FF" for indigo.
  static std::string_view hex(AvatarTint tint);
  static platform::ui::Color color(AvatarTint tint);

  std::string id, name;
  AvatarTint avatarTint = AvatarTint::indigo;
  friend bool operator==(const WorkspaceMemberPreview&, const WorkspaceMemberPreview&) = default;
};

// One line of a sample workspace's activity: "mira promoted checkout-api to production".
struct WorkspaceActivityPreview {
  enum class Kind { deploy, member, key, settings, billing };
  std::string id, actor;
  WorkspaceMemberPreview::AvatarTint actorTint = WorkspaceMemberPreview::AvatarTint::indigo;
  std::string verb, object;
  std::optional<std::string> context;
  std::string timestamp, day;
  Kind kind = Kind::deploy;
  friend bool operator==(const WorkspaceActivityPreview&, const WorkspaceActivityPreview&) = default;
};

enum class WorkspaceTier { free, pro, enterprise };
// "Free", "Pro", "Enterprise".
std::string_view rawValue(WorkspaceTier tier);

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
  // Twelve sample members and ten activity lines, newest first.
  static const std::vector<WorkspaceMemberPreview>& members();
  static const std::vector<WorkspaceActivityPreview>& activity();
  // Thirty daily trace volumes, oldest first: the shape every trend line of the designs draws.
  static const std::vector<double>& traceVolumeSeries();
};

// An opaque sRGB colour from hex text: one leading "#" dropped, the rest read as an unsigned 32-bit
// hexadecimal number with an optional "+" (0 when it is not one), whose bits 16-23, 8-15 and 0-7
// are red, green and blue; bits 24-31 give no transparency.
platform::ui::Color wsHex(std::string_view text);

struct WorkspaceNumberFormat {
  // 1842106 → "1.8M", 17240 → "17.2K", 999999 → "1000.0K", 412 → "412".
  static std::string compact(std::int64_t n);
  // 17240 → "17,240".
  static std::string grouped(std::int64_t n);
};

}  // namespace skorvel
