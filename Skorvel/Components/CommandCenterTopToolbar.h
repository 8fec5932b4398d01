#pragma once
// The one-line page header: breadcrumb, metrics and chips, and small icon buttons.
#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/Component.h"

namespace skorvel::shell {

struct CommandCenterTopToolbar {
  std::string systemImage;
  std::string title;
  std::optional<std::string> detail;
  platform::ui::Color accent;
  platform::ui::Views metrics;
  // None: the page declares no actions, and the divider is left out.
  std::optional<platform::ui::Views> actions;

  platform::ui::View breadcrumb() const;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct CommandCenterToolbarMetric {
  std::string label, value;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct CommandCenterToolbarStatusChip {
  std::string label;
  platform::ui::Color color;
  std::optional<std::string> systemImage;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct CommandCenterToolbarButton {
  std::string systemImage;
  std::string help;
  platform::ui::Color tint;
  bool isActive = false;
  bool isEnabled = true;
  std::function<void()> action;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel::shell
