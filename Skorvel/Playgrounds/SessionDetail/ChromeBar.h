#pragma once
// The session-detail playground's floating strip: one pill per design, a divider, and the session
// picker (previous, "SESSION" over "3/12 · MLX", next). It holds no state: picking and stepping
// go through the root's bindings.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailVariant.h"

namespace skorvel {

struct ChromeBar {
  platform::ui::Binding<SessionDetailVariant> variant;
  platform::ui::Binding<std::int64_t> sessionIndex;
  std::int64_t sessionCount = 0;
  // Absent when there is no session to show.
  std::optional<SessionSummary> currentSession;

  platform::ui::View body(platform::ui::Context& ctx) const;

  // 1-based position shown; 0 without sessions.
  std::int64_t displayIndex() const;
  // "3/12 · MLX"; "0/0" without sessions.
  std::string counterText() const;
  // Wrapping steps over `count` sessions, index kept as the mod of its left operand.
  static std::int64_t previousIndex(std::int64_t index, std::int64_t count);
  static std::int64_t nextIndex(std::int64_t index, std::int64_t count);
  // "Ctrl+1" for the first design (the platform's command key hint).
  static std::string keyHint(std::size_t shortcutIndex);

  platform::ui::View variantPills() const;
  platform::ui::View divider() const;
  platform::ui::View sessionPicker() const;
  platform::ui::View pill(SessionDetailVariant pillVariant, std::size_t shortcutIndex) const;
};

}  // namespace skorvel
