#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Models/Workspace/WorkspaceSummaryModel.h"
#include "Skorvel/Pages/Workspace/SummaryColumn.h"
#include "Skorvel/Pages/Workspace/WorkspacePlaygroundViews.h"
#include "Skorvel/Pages/Workspace/WorkspaceProductionViews.h"
#include "Skorvel/Pages/Workspace/WorkspaceStatusColors.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = WorkspaceVercelPalette;
namespace F = Zolva::Linear::Font;
using ui::HAlign;
using ui::VAlign;
using State = WorkspaceVercelDeployVariant::State;

namespace {

ui::View deployRule() { return ui::Rectangle().fill(P::hairline).frame(std::nullopt, 1); }

// The filter chips count `rows`: the session's workspaces, or the sample deployments.
ui::View controlsRow(State& s, ui::Context& ctx, const std::vector<DeployRow>& rows) {
  auto handle = ctx.state(s);
  ui::Views items;
  for (DeployStatusFilter filter : allDeployStatusFilters) {
    std::size_t count = 0;
    for (const auto& row : rows) count += keeps(filter, row) ? 1 : 0;
    ui::View pill = ui::View(LinearToolbarPill{
        s.statusFilter == filter,
        ui::HStack(VAlign::center, 6,
                   {ui::Circle().fill(workspaceStatusColor(filter)).frame(6, 6),
                    ui::Text(std::string(label(filter))).font(F::metaMedium),
                    ui::Text(std::to_string(count)).font(F::monoMeta).foreground(P::textGhost).monospacedDigit()})});
    items.push_back(ui::Button(pill, [handle, filter] { handle.update([filter](State& v) { v.statusFilter = filter; }); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .accessibilityLabel(std::string(label(filter)))
                        .fixedSize());
  }
  items.push_back(ui::Spacer());
  // A narrow page narrows the search field, never a chip's word.
  items.push_back(ui::TextField("Search workspaces", ctx.binding(s, &State::searchText))
                      .frame(ui::FrameBounds{.minWidth = 120, .maxWidth = 220}));
  ui::Views sorts;
  for (DeploySort sort : allDeploySorts) {
    sorts.push_back(ui::MenuItem(std::string(label(sort)), s.sort == sort,
                                 [handle, sort] { handle.update([sort](State& v) { v.sort = sort; }); }));
  }
  items.push_back(ui::Menu("Sort: " + std::string(label(s.sort)), std::move(sorts)).frame(140, std::nullopt));
  return ui::HStack(VAlign::center, 8, std::move(items))
      .padding(20, 10)
      .overlay(ui::Rectangle().fill(P::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

// The pulse swings forever with the page; with reduced motion it rests on.
void startPulse(ui::StateHandle<State> handle, bool reduceMotion) {
  if (reduceMotion) {
    handle.update([](State& v) { v.pulse = true; });
    return;
  }
  ui::withAnimation(ui::Animation::easeInOut(1.6).repeatForever(true),
                    [handle] { handle.update([](State& v) { v.pulse = true; }); });
}

ui::View playgroundPage(State& s, ui::Context& ctx, ui::View toolbar) {
  auto handle = ctx.state(s);
  std::vector<DeployRow> deployments;
  for (const auto& row : DeployRow::all())
    if (keeps(s.statusFilter, row)) deployments.push_back(row);
  const std::string selectedID = s.selectedID.value_or("");
  ui::View columns = ui::HStack(
      VAlign::top, 0,
      {ui::View(WorkspaceDeploymentsColumn{std::move(deployments), selectedID,
                                           [handle](const std::string& id) { handle.update([id](State& v) { v.selectedID = id; }); }})
           .frame(WorkspaceDeploymentsColumn::width, std::nullopt),
       ui::Rectangle().fill(P::hairline).frame(1, std::nullopt),
       ui::View(WorkspaceActivityColumn{LiveEvent::samples()}).layoutPriority(1),
       ui::Rectangle().fill(P::hairline).frame(1, std::nullopt),
       ui::View(SummaryColumn{WorkspaceSummaryModel::shownWorkspace(s.selectedID), s.pulse}).frame(SummaryColumn::width, std::nullopt)});
  return ui::VStack(0, {toolbar, deployRule(), controlsRow(s, ctx, DeployRow::all()),
                        columns.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                        deployRule(), ui::View(CommandBar{})});
}

}  // namespace

std::optional<DeployRow> WorkspaceVercelDeployVariant::productionCurrentRow(const WorkspaceProductionSnapshot& snapshot,
                                                                            const std::string& selectedID) {
  for (const auto& row : snapshot.rows)
    if (row.id == selectedID) return row;
  for (const auto& row : snapshot.rows)
    if (row.id == snapshot.selectedID) return row;
  if (snapshot.rows.empty()) return std::nullopt;
  return snapshot.rows.front();
}

std::vector<DeployRow> WorkspaceVercelDeployVariant::visibleRows(const WorkspaceProductionSnapshot& snapshot,
                                                                 const State& state) {
  std::vector<DeployRow> kept;
  for (const auto& row : snapshot.rows)
    if (keeps(state.statusFilter, row) && row.matches(state.searchText)) kept.push_back(row);
  return sortedRows(std::move(kept), state.sort);
}

ui::View WorkspaceVercelDeployVariant::body(State& s, ui::Context& ctx) const {
  const WorkspaceProductionSnapshot snapshot =
      WorkspaceProductionSnapshot::make(session ? &*session : nullptr, entitlements ? &*entitlements : nullptr);
  if (!s.selectedID) s.selectedID = session ? session->selectedWorkspaceID : std::string(fallbackWorkspaceID);
  auto handle = ctx.state(s);
  const std::string selectedID = *s.selectedID;
  auto select = onSelectWorkspace;

  // The session's own choice wins whenever it names one.
  auto syncProductionSelection = [handle, id = snapshot.selectedID] {
    if (!id.empty()) handle.update([id](State& v) { v.selectedID = id; });
  };
  const bool reduceMotion = ctx.env().reduceMotion;

  if (includesPlaygroundChrome) {
    const WorkspacePreview& sample = WorkspaceSummaryModel::shownWorkspace(s.selectedID);
    ui::View bar = ui::View(shell::CommandCenterTopToolbar{"rectangle.stack", "Workspace", sample.name, P::green, {}, std::nullopt});
    ui::View page = playgroundPage(s, ctx, bar)
                        .overlay(ui::View(DotGrid{}).opacity(dotGridOpacity).allowsHitTesting(false))
                        .onAppear([handle, reduceMotion] { startPulse(handle, reduceMotion); });
    return ui::View(LinearRouteCanvas{P::bg, false, 0.012, page});
  }

  ui::View table = ui::View(WorkspaceProductionTable{
      visibleRows(snapshot, s), selectedID, s.hoveredRowID,
      [handle, select](const std::string& id) {
        handle.update([id](State& v) { v.selectedID = id; });
        if (select) select(id);
      },
      [handle](std::optional<std::string> id) { handle.update([id](State& v) { v.hoveredRowID = id; }); },
      WorkspaceProductionEmptyState::of(snapshot)});
  ui::View inspector = ui::View(WorkspaceProductionInspector{snapshot, productionCurrentRow(snapshot, selectedID), s.pulse})
                           .frame(inspectorWidth, std::nullopt);
  const std::optional<std::string> currentName = snapshot.current ? std::optional(snapshot.current->name) : std::nullopt;
  ui::View bar = ui::View(shell::CommandCenterTopToolbar{"rectangle.stack", "Workspace",
                                                         currentName.value_or("No workspace selected"), P::green, {}, std::nullopt});
  ui::View page =
      ui::VStack(0, {bar, controlsRow(s, ctx, snapshot.rows),
                     ui::HStack(VAlign::top, 0,
                                {table.layoutPriority(1), ui::Rectangle().fill(P::hairline).frame(1, std::nullopt), inspector})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})
          .onAppear([syncProductionSelection, handle, reduceMotion] {
            syncProductionSelection();
            // The live dot's glow breathes with the page.
            startPulse(handle, reduceMotion);
          })
          .onChange(ui::AnyValue(snapshot.selectedID), syncProductionSelection);
  return ui::View(LinearRouteCanvas{P::bg, false, 0.012, page});
}

}  // namespace skorvel
