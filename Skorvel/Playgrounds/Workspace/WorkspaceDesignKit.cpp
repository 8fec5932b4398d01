/*
 * Supplies the small shared parts that the workspace designs assemble: a lookup, an address, a
 * hover rule and a few views, all free functions that keep no state.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceDesignKit.h"

#include "Platform/UI/Text.h"
#include "Skorvel/Models/Workspace/WorkspaceSummaryModel.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::workspace_design {

namespace ui = platform::ui;

std::string hostedAddress(std::string_view slug) {
  return std::string(slug) + "." + WorkspaceSummaryModel::hostedDomain;
}

const WorkspacePreview& workspaceOrHome(std::string_view id) {
  const auto& all = WorkspacePreviewData::workspaces();
  for (const auto& w : all)
    if (w.id == id) return w;
  // The list must hold at least one sample, because front() on an empty container is undefined.
  return all.front();
}

ui::View designFrame(ui::View design) {
  return design.transformEnvironment([](ui::EnvironmentValues& e) {
    e.colorScheme = ui::ColorScheme::dark;
  });
}

ui::View linearTopBar(ui::Views children) {
  return ui::HStack(ui::VAlign::center, 16, std::move(children)).padding(ui::Edges::horizontal(), 20).frame(std::nullopt, 48);
}

std::optional<std::string> hoverChange(const std::optional<std::string>& hovered, const std::string& id, bool inside) {
  if (inside) return id;
  // An empty optional never equals an id, so a leave with nothing hovered falls through and stays
  // empty.
  if (hovered == id) return std::nullopt;
  return hovered;
}

ui::View currentBadge() {
  return ui::Text("CURRENT")
      .font(ui::Font::system(8, ui::FontWeight::bold, ui::FontDesign::monospaced))
      .tracking(0.8)
      .foreground(LinearPalette::accentHi);
}

}  // namespace skorvel::workspace_design
