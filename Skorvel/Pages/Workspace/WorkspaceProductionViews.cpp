#include "Skorvel/Pages/Workspace/WorkspaceProductionViews.h"

#include <algorithm>
#include <array>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/ColumnsGivingWay.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Pages/Workspace/WorkspaceStatusColors.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelPalette.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = WorkspaceVercelPalette;
namespace F = Zolva::Linear::Font;
using ui::HAlign;
using ui::VAlign;
using Status = DeployRow::DeployStatus;

namespace {

ui::Color branchColor(DeployRow::BranchTone tone) {
  switch (tone) {
    case DeployRow::BranchTone::green: return P::green;
    case DeployRow::BranchTone::violet: return P::violet;
    case DeployRow::BranchTone::amber: return P::amber;
    case DeployRow::BranchTone::red: return P::red;
    case DeployRow::BranchTone::textMuted: break;
  }
  return P::textMuted;
}

struct ColumnSpec {
  const char* title;
  double width;  // 0: the remaining width
  bool trailing;
  double compactWidth = 0;  // in a narrow table: as wide as the title and its cells need
};
constexpr ColumnSpec kColumns[] = {{"Name", 0, false},          {"Environment", 126, false, 84}, {"Region", 92, false},
                                   {"Traces", 86, true, 48},    {"Status", 96, false, 64},       {"Updated", 92, true}};
constexpr double kColumnSpacing = 14;
// A row: two lines of text, 10 points above and below, 2 points of space on each side.
constexpr double kRowHeight = 58;
// The name cell's least: the cube, a name and the "Current" badge beside it.
constexpr double kNameMinimumWidth = 190;
// The header's and the rows' insets, 30 points on each side, less the gap the first column brings.
constexpr double kTableInsets = 60 - kColumnSpacing;

ui::View columnCell(ui::View content, const ColumnSpec& column, bool compact) {
  const ui::Alignment alignment = column.trailing ? ui::Alignment::trailing() : ui::Alignment::leading();
  if (column.width == 0) return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = alignment});
  // A narrow table gives the name the room its other columns do not need.
  return content.frame(compact && column.compactWidth > 0 ? column.compactWidth : column.width, std::nullopt, alignment);
}

ui::View tableHeader(const WorkspaceTableColumns& columns) {
  ui::Views cells;
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    if (!columns.shows(i)) continue;
    const auto& column = kColumns[i];
    // The same widths as the rows' cells, so each title stands above its column.
    cells.push_back(columnCell(ui::Text(column.title).font(F::metaMedium), column, columns.compact));
  }
  return ui::HStack(VAlign::center, kColumnSpacing, std::move(cells)).foreground(P::textFaint).padding(30, 9);
}

ui::View sectionTitle(const std::string& title) { return ui::Text(title).font(F::title).foreground(P::textMuted); }

ui::View property(const std::string& label, const std::string& value, std::optional<std::string> detail = std::nullopt) {
  ui::Views lines{ui::HStack(VAlign::center, 8,
                             {ui::Text(label).font(F::meta).foreground(P::textFaint).fixedSize(), ui::Spacer(),
                              ui::Text(value)
                                  .font(F::metaMedium)
                                  .foreground(P::text)
                                  .monospacedDigit()
                                  .lineLimit(1)
                                  .truncationMode(ui::TruncationMode::middle).cutsOnPurpose()
                                  .layoutPriority(1)})};
  if (detail) lines.push_back(ui::Text(*detail).font(F::meta).foreground(P::textGhost));
  return ui::VStack(HAlign::leading, 3, std::move(lines));
}

ui::View card(ui::View content) { return ui::View(LinearInspectorCard{16, std::move(content)}); }

// The status line's dot and word take the colour of the status they name, as the rows do; muted when
// there is no row, so "Unavailable" is never drawn as a success.
ui::Color statusLineColor(const std::optional<DeployRow>& selectedRow) {
  return selectedRow ? workspaceStatusColor(selectedRow->status) : P::textMuted;
}

}  // namespace

ui::View WorkspaceProductionRow::body(ui::Context&) const {
  const ui::Color accent = workspaceStatusColor(row.status);
  ui::Views nameLine{ui::Text(row.workspaceName).font(F::bodyMedium).foreground(P::text)};
  if (isCurrent) {
    nameLine.push_back(ui::Text("Current")
                           .font(ui::Font::system(10, ui::FontWeight::semibold))
                           .foreground(P::green)
                           .padding(5, 1)
                           .background(ui::Capsule().fill(P::green.opacity(0.11))));
  }
  ui::View nameCell = ui::HStack(VAlign::center, 10,
                                 {ui::Image("cube.transparent")
                                      .font(ui::Font::system(15, ui::FontWeight::medium))
                                      .foreground(P::textMuted)
                                      .frame(22, std::nullopt),
                                  ui::VStack(HAlign::leading, 3,
                                             {ui::HStack(VAlign::center, 7, std::move(nameLine)),
                                              ui::Text(row.commit).font(F::meta).foreground(P::textFaint).lineLimit(1)})});
  ui::View environmentCell = ui::HStack(VAlign::center, 6,
                                        {ui::Circle().fill(branchColor(row.branchColor)).frame(5, 5),
                                         ui::Text(row.branch).font(F::meta).foreground(P::textMuted).lineLimit(1)});
  ui::View statusCell = ui::HStack(VAlign::center, 6,
                                   {ui::Circle().strokeBorder(accent.opacity(0.85), 1.4).frame(12, 12),
                                    ui::Text(std::string(label(row.status)))
                                        .font(F::metaMedium)
                                        .foreground(row.status == Status::error ? P::red : P::textMuted)});
  ui::View contents[] = {
      nameCell, environmentCell, ui::Text(row.region).font(F::meta).foreground(P::textMuted),
      ui::Text(WorkspaceNumberFormat::compact(row.traceCount)).font(F::monoMeta).foreground(P::text).monospacedDigit(),
      statusCell, ui::Text(row.age).font(F::meta).foreground(P::textFaint)};
  ui::Views shown;
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    if (columns.shows(i)) shown.push_back(columnCell(contents[i], kColumns[i], columns.compact));
  ui::View cells = ui::HStack(VAlign::center, kColumnSpacing, std::move(shown));
  return ui::View(LinearTableRow{isSelected, isHovered, accent, cells.padding(12, 10)}).padding(0, 2);
}

WorkspaceTableColumns WorkspaceTableColumns::forWidth(double width) {
  WorkspaceTableColumns columns;
  columns.compact = width < WorkspaceProductionTable::fullWidth;
  if (!columns.compact) return columns;
  static constexpr std::size_t kGiveWayOrder[] = {2, 5, 1, 3};  // Region, Updated, Environment, Traces
  static constexpr auto kMinimumWidths = [] {
    std::array<double, std::size(kColumns)> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i)
      widths[i] = kColumns[i].width == 0 ? kNameMinimumWidth : kColumns[i].compactWidth > 0 ? kColumns[i].compactWidth : kColumns[i].width;
    return widths;
  }();
  columns.shown = ColumnsGivingWay{kMinimumWidths, kGiveWayOrder, kColumnSpacing, kTableInsets}.shownIn(width);
  // A narrow table has no room for Region and Updated beside a name worth reading.
  columns.shown[2] = columns.shown[5] = false;
  return columns;
}

ui::View WorkspaceProductionTable::body(ui::Context&) const {
  return ui::GeometryReader([table = *this](ui::Size size) { return table.content(WorkspaceTableColumns::forWidth(size.width)); });
}

ui::View WorkspaceProductionTable::content(const WorkspaceTableColumns& columns) const {
  ui::View titleStrip = ui::HStack(VAlign::center, 8,
                                   {ui::Text("Deployments").font(F::title).foreground(P::text),
                                    ui::Text(std::to_string(rows.size())).font(F::monoMeta).foreground(P::textGhost).monospacedDigit(),
                                    ui::Spacer(), ui::Text("production").font(F::metaMedium).foreground(P::textFaint)})
                            .padding(ui::EdgeInsets{18, 24, 14, 24});
  ui::View bodyView;
  if (rows.empty()) {
    bodyView = ui::VStack(HAlign::center, 8,
                          {ui::Image("magnifyingglass").font(ui::Font::system(16, ui::FontWeight::medium)).foreground(P::textGhost),
                           ui::Text(empty.title).font(F::bodyMedium).foreground(P::textMuted),
                           ui::Text(empty.detail).font(F::meta).foreground(P::textFaint)})
                   .padding(ui::Edge::top, 80)
                   .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
  } else {
    // Rows are found by arithmetic, so only those on show are built, however many workspaces.
    auto shared = std::make_shared<const std::vector<DeployRow>>(rows);
    auto select = onSelect;
    auto hover = onHover;
    const std::string selected = selectedID;
    const std::optional<std::string> hoveredRow = hoveredID;
    auto rowView = [shared, select, hover, selected, hoveredRow, columns](size_t i) {
      const DeployRow& row = (*shared)[i];
      const bool isSelected = row.id == selected;
      const bool isHovered = hoveredRow && *hoveredRow == row.id;
      return ui::View(WorkspaceProductionRow{row, isSelected, isHovered, isSelected, columns})
          .contentShape(ui::Rectangle())
          .onTapGesture([select, id = row.id] {
            if (select) select(id);
          })
          .onHover([hover, id = row.id](bool inside) {
            if (hover) hover(inside ? std::optional<std::string>(id) : std::nullopt);
          });
    };
    auto key = [shared](size_t i) { return uint64_t(std::hash<std::string>{}((*shared)[i].id)); };
    bodyView = ui::ScrollView(
        ui::LazyVStack(HAlign::leading, 0, kRowHeight, shared->size(), key, rowView).padding(ui::EdgeInsets{0, 18, 22, 18}),
        ui::ScrollAxes::vertical, false);
  }
  return ui::VStack(HAlign::leading, 0, {titleStrip, tableHeader(columns), bodyView})
      // On the page's canvas, which is already `bg`: a second fill of the same colour would only
      // cost a full-pane paint per frame.
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

std::string WorkspaceProductionInspector::workspaceInitial(const std::optional<WorkspaceSummary>& current) {
  if (!current || current->name.empty()) return "?";
  return std::string(platform::foundation::prefixGraphemes(current->name, 1));
}

ui::ShadowStyle WorkspaceProductionInspector::liveDotGlow(bool pulse, ui::Color colour) {
  return {colour.opacity(pulse ? 0.55 : 0.2), pulse ? 3.0 : 1.0, 0, 0};
}

ui::View WorkspaceProductionInspector::body(ui::Context&) const {
  const auto& current = snapshot.current;
  std::string tierWord = "NONE";
  ui::Color tierColor = P::textMuted;
  if (current) {
    tierWord = platform::foundation::uppercased(word(current->tier));
    tierColor = current->tier == WorkspaceEntitlementTier::free ? P::amber
                : current->tier == WorkspaceEntitlementTier::pro ? P::green
                                                                 : P::violet;
  }
  const std::string statusLabel = selectedRow ? std::string(label(selectedRow->status)) : std::string("Unavailable");
  ui::View chip = ui::Text(tierWord)
                      .font(ui::Font::system(9, ui::FontWeight::bold, ui::FontDesign::monospaced))
                      .tracking(0.7)
                      .foreground(tierColor)
                      .padding(5, 1)
                      .overlay(ui::RoundedRectangle(4).strokeBorder(tierColor.opacity(0.5), 1));
  const ui::Color statusColor = statusLineColor(selectedRow);
  ui::View liveDot = ui::Circle()
                         .fill(statusColor)
                         .frame(5, 5)
                         .shadow(liveDotGlow(pulse, statusColor))
                         .accessibilityHidden();
  ui::View identity = ui::HStack(
      VAlign::top, 12,
      {ui::View(WorkspaceMark{workspaceInitial(current), WorkspaceMemberPreview::AvatarTint::indigo, 42, 10}),
       ui::VStack(HAlign::leading, 3,
                  {ui::HStack(VAlign::center, 6,
                              {ui::Text(current ? current->name : std::string("No workspace selected")).font(F::title).foreground(P::text),
                               chip}),
                   ui::Text(current ? current->slug : std::string("missing workspace")).font(F::meta).foreground(P::textMuted),
                   ui::HStack(VAlign::center, 6,
                              {liveDot, ui::Text(statusLabel).font(F::metaMedium).foreground(statusColor),
                               ui::Text("\u00B7").font(F::meta).foreground(P::textGhost),
                               ui::Text(selectedRow ? selectedRow->age : std::string("not synced")).font(F::meta).foreground(P::textFaint)})})
           .layoutPriority(1),
       ui::Spacer(0)});
  ui::View properties = ui::VStack(9, {property("Workspace ID", current ? current->id : std::string("none")),
                                       property("Plan", snapshot.planName),
                                       property("Region", selectedRow ? selectedRow->region : std::string("not synced")),
                                       property("Status", statusLabel)});
  ui::View first = card(ui::VStack(HAlign::leading, 0,
                                   {identity, ui::Rectangle().fill(P::hairline).frame(std::nullopt, 1).padding(0, 10), properties}));

  ui::Views usage{sectionTitle("Usage")};
  for (const auto& row : snapshot.usageRows) usage.push_back(property(row.label, row.value, row.detail));

  ui::Views members{ui::HStack(VAlign::center, 8,
                               {sectionTitle("Members"), ui::Spacer(),
                                ui::Text(std::to_string(snapshot.memberLabels.size()) + " visible").font(F::meta).foreground(P::textGhost)})};
  if (snapshot.memberLabels.empty()) {
    // With a session there is always its own member; without one nobody is signed in.
    members.push_back(ui::Text(snapshot.signedIn ? "No member roster is available in the local desktop session."
                                                 : "Nobody is signed in, so no member roster is shown.")
                          .font(F::meta)
                          .foreground(P::textMuted)
                          .fixedSize(false, true));
  } else {
    for (const auto& member : snapshot.memberLabels)
      members.push_back(ui::Text(member).font(F::metaMedium).foreground(P::text).lineLimit(1));
  }

  ui::Views activity{ui::HStack(VAlign::center, 8,
                                {sectionTitle("Activity"), ui::Spacer(), ui::Text("Session scoped").font(F::meta).foreground(P::textMuted)})};
  if (snapshot.activityRows.empty()) {
    activity.push_back(ui::Text("No remote workspace activity has been loaded by this desktop route.")
                           .font(F::meta)
                           .foreground(P::textMuted)
                           .fixedSize(false, true));
  } else {
    for (const auto& line : snapshot.activityRows)
      activity.push_back(ui::Text(line).font(F::meta).foreground(P::textMuted).lineLimit(1));
  }

  ui::View cards = ui::VStack(HAlign::leading, 12,
                              {first, card(ui::VStack(HAlign::leading, 12, std::move(usage))),
                               card(ui::VStack(HAlign::leading, 12, std::move(members))),
                               card(ui::VStack(HAlign::leading, 12, std::move(activity)))})
                       .padding(16);
  return ui::ScrollView(cards, ui::ScrollAxes::vertical, false).frame(ui::FrameBounds{.maxHeight = ui::infinity});
}

}  // namespace skorvel
