#pragma once
// The decoration of the Workspace page's playground layout over fixed sample data: the
// deployments column, the request log column ("EDGE FUNCTION LOGS") with its rows, the
// keyboard-hint strip along the bottom and the dotted backdrop.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/DeployRow.h"
#include "Skorvel/Models/Workspace/LiveEvent.h"

namespace skorvel {

struct ActivityRow {
  LiveEvent event;
  // The method's colour: exact, case-sensitive; unknown methods are muted.
  static platform::ui::Color methodColor(std::string_view method);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct WorkspaceActivityColumn {
  std::vector<LiveEvent> events;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct WorkspaceDeploymentsColumn {
  static constexpr double width = 340;
  std::vector<DeployRow> rows;
  std::string selectedID;
  std::function<void(const std::string&)> onSelect;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Hints only: it registers no shortcuts.
struct CommandBar {
  // (key, label) left to right; the Command ones in this platform's words.
  static std::vector<std::pair<std::string, std::string>> hints();
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// Dots 24 points apart over the whole space offered, one more than fits in each direction.
struct DotGrid {
  static constexpr double spacing = 24;
  static constexpr double dotSize = 1.4;
  // The top-left corners of the dots, row by row from the top, each row from the left.
  static std::vector<platform::ui::Point> dotOrigins(platform::ui::Size size);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
