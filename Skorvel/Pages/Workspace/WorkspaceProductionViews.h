#pragma once
// The two panes of the production Workspace page: the table of the session's workspaces (title
// strip, column header, rows or an empty state) and the read-only inspector of one workspace, plus
// the workspace tile they share. The page keeps the selection and hover; these report through actions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/DeployRow.h"
#include "Skorvel/Pages/Workspace/WorkspaceChrome.h"

namespace skorvel {

// The columns a table of a given width shows. Narrow tables leave out Region and Updated and
// draw the others at their narrow widths; the narrowest give up Environment, then Traces, so the
// name and its badge keep their room.
struct WorkspaceTableColumns {
  bool compact = false;
  std::vector<bool> shown;  // one flag per column; empty: all
  static WorkspaceTableColumns forWidth(double width);
  bool shows(std::size_t column) const { return shown.empty() || (column < shown.size() && shown[column]); }
};

struct WorkspaceProductionRow {
  DeployRow row;
  bool isSelected = false;
  bool isHovered = false;
  bool isCurrent = false;
  WorkspaceTableColumns columns;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct WorkspaceProductionTable {
  // Below this width the table is compact.
  static constexpr double fullWidth = 840;
  std::vector<DeployRow> rows;
  std::string selectedID;
  std::optional<std::string> hoveredID;
  std::function<void(const std::string&)> onSelect;
  std::function<void(std::optional<std::string>)> onHover;
  // What the table says without rows; the page tells it why there are none.
  WorkspaceProductionEmptyState empty;
  platform::ui::View body(platform::ui::Context& ctx) const;
  platform::ui::View content(const WorkspaceTableColumns& columns) const;
};

struct WorkspaceProductionInspector {
  WorkspaceProductionSnapshot snapshot;
  std::optional<DeployRow> selectedRow;
  bool pulse = false;
  // The first user-perceived character of the current name, case kept; "?" without one.
  static std::string workspaceInitial(const std::optional<WorkspaceSummary>& current);
  // The live dot's glow in the dot's colour: it breathes between these two as the page's pulse swings.
  static platform::ui::ShadowStyle liveDotGlow(bool pulse, platform::ui::Color colour);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
