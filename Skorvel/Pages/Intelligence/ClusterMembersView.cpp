#include "Skorvel/Pages/Intelligence/ClusterMembersView.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/ColumnsGivingWay.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pf = platform::foundation;
namespace text = intelligencetext;
using ui::HAlign;
using ui::VAlign;

namespace {

using Members = std::vector<IntelligenceClusterMembership>;
using Cols = ClusterMemberColumns;

ui::View cell(ui::View content, double width, ui::Alignment alignment) {
  return content.frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = alignment});
}

ui::View headerCell(const char* title, double width, ui::Alignment alignment) {
  const std::string shown = pf::uppercased(title);
  return cell(ui::Text(shown).font(LinearType::monoMicro).tracking(0.9).foreground(LinearPalette::textFaint).lineLimit(1).help(shown),
              width, alignment);
}

// The shown cells of a row, in column order, `spacing` apart.
ui::View columnsRow(const Cols& c, ui::View (&cells)[Cols::count]) {
  ui::Views shown;
  for (std::size_t i = 0; i < Cols::count; ++i)
    if (c.shows(Cols::Column(i))) shown.push_back(std::move(cells[i]));
  return ui::HStack(VAlign::center, Cols::spacing, std::move(shown));
}

ui::View tableHeader(const Cols& c) {
  ui::View cells[Cols::count] = {headerCell("Trace", c.widths[Cols::trace], ui::Alignment::leading()),
                                 headerCell("Project / App / Env", c.widths[Cols::project], ui::Alignment::leading()),
                                 headerCell("Version / Platform", c.widths[Cols::version], ui::Alignment::leading()),
                                 headerCell("Signal", c.widths[Cols::signal], ui::Alignment::trailing()),
                                 headerCell("Joined", c.widths[Cols::joined], ui::Alignment::trailing()),
                                 ui::Color_(ui::Color::clear()).frame(c.widths[Cols::open], 1)};
  return columnsRow(c, cells)
      .padding(Cols::padding / 2, 8)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(LinearPalette::canvasLift);
}

// A cell's text; the row sets the mono font and the single line for all of its cells at once. The
// member columns are narrow: what a cell cuts reads whole on hover.
ui::View mono(const std::string& line, ui::Color color) { return ui::Text(line).foreground(color).help(line); }

ui::View memberRow(const IntelligenceClusterMembership& m, std::size_t index, pf::Date now,
                   const std::function<void(const std::string&)>& openTrace, const Cols& c) {
  auto open = [openTrace, id = m.traceID] {
    if (openTrace) openTrace(id);
  };
  ui::View openButton = ui::Button(ui::Image("arrow.up.right.square")
                                       .font(ui::Font::system(11, ui::FontWeight::medium))
                                       .foreground(LinearPalette::accentHi)
                                       .frame(Cols::minimumWidths[Cols::open], Cols::minimumWidths[Cols::open]),
                                   open)
                            .buttonStyle(ui::PlainButtonStyle{})
                            .help("Open trace in inspector")
                            .accessibilityLabel("Open trace in inspector");
  ui::View cells[Cols::count] = {
      cell(ui::Text(text::shortTraceID(m.traceID)).foreground(LinearPalette::text).help(m.traceID), c.widths[Cols::trace],
           ui::Alignment::leading()),
      cell(mono(text::projectAppEnv(m), LinearPalette::textMuted).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(), c.widths[Cols::project],
           ui::Alignment::leading()),
      cell(mono(text::versionPlatform(m), LinearPalette::textMuted), c.widths[Cols::version], ui::Alignment::leading()),
      cell(mono(text::fixed(m.signalScore, 2), ClusterMembersView::signalColor(m.signalScore)), c.widths[Cols::signal],
           ui::Alignment::trailing()),
      cell(mono(pf::formatRelative(m.joinedAt, now, pf::RelativeUnitsStyle::abbreviated), LinearPalette::textFaint),
           c.widths[Cols::joined], ui::Alignment::trailing()),
      openButton};
  ui::View row =
      columnsRow(c, cells)
          .font(LinearType::monoSm)
          .lineLimit(1)
          .padding(Cols::padding / 2, 9)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
  row = row.background(index % 2 == 0 ? LinearPalette::canvasLift.opacity(0.48) : LinearPalette::canvas)
            .overlay(ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairline}), ui::Alignment::bottom())
          .contentShape(ui::Rectangle())
          .onTapGesture(open);
  return row.accessibilityIdentifier(m.traceID);
}

ui::View centred(ui::View v) { return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}); }

}  // namespace

ClusterMemberColumns ClusterMemberColumns::fitting(double tableWidth) {
  // The row's padding, less the gap its last cell does not bring along.
  const ColumnsGivingWay giving{minimumWidths, giveWayOrder, spacing, padding - spacing};
  const std::vector<bool> shown = giving.shownIn(tableWidth);
  ClusterMemberColumns c;
  for (std::size_t i = 0; i < count; ++i)
    if (shown[i]) c.widths[i] = minimumWidths[i];
  double spare = std::max(0.0, tableWidth - giving.neededFor(shown));
  if (c.shows(version)) {
    const double widened = std::min(spare, versionWidth - minimumWidths[version]);
    c.widths[version] += widened;
    spare -= widened;
  }
  c.widths[c.shows(project) ? project : trace] += spare;
  return c;
}

ui::Color ClusterMembersView::signalColor(double score) {
  if (score >= 0.75) return LinearPalette::danger;
  if (score >= 0.5) return LinearPalette::warning;
  if (score >= 0.25) return LinearPalette::info;
  return LinearPalette::textMuted;
}

ui::View ClusterMembersView::body(ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  const auto& selectedID = state.selectedClusterID();
  std::shared_ptr<const Members> members = state.memberValues(selectedID.value_or(""));
  if (!selectedID) members = std::make_shared<const Members>();
  const IntelligenceLoadPhase& phase = state.membersPhase();

  ui::Views headerRow{ui::Text("MEMBER TRACES · " + std::to_string(members->size()))
                          .font(LinearType::eyebrow)
                          .tracking(1.2)
                          .foreground(LinearPalette::textFaint),
                      ui::Spacer()};
  if (phase.isLoading()) headerRow.push_back(ui::ProgressView().scaleEffect(0.6).frame(14, 14));
  ui::View panelHeader = ui::HStack(VAlign::center, std::move(headerRow))
                             .padding(16, 12)
                             .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                             .background(LinearPalette::canvasLift);

  ui::View content;
  if (!selectedID) {
    content = ui::View(LinearRouteEmptyState{"list.bullet.rectangle", "Member traces", "No cluster selected",
                                             "Select a cluster to inspect the traces contributing to its production signal.",
                                             std::nullopt,
                                             {}});
  } else if (phase.isLoading() && members->empty()) {
    content = centred(ui::VStack(HAlign::center, 8,
                                 {ui::ProgressView(), ui::Text("Loading members…").font(LinearType::meta).foreground(LinearPalette::textMuted)}));
  } else if (phase.isFailed()) {
    IntelligenceWorkspaceState* target = &state;
    const std::string id = *selectedID;
    content = ui::View(LinearRouteEmptyState{"exclamationmark.triangle", "Member traces", "Could not load members",
                                             phase.message, std::string("Retry"), [target, id] {
                                               platform::concurrency::spawnOnMain(target->loadClusterMembers(id));
                                             }});
  } else if (!members->empty()) {
    const pf::Date now = pf::currentDate();
    auto open = openTrace;
    // The table scrolls up and down only; its columns share out the width it is given.
    content = ui::GeometryReader([members, now, open](ui::Size size) -> ui::View {
                const Cols c = Cols::fitting(size.width);
                ui::View rows = ui::LazyVStack(
                    HAlign::leading, 0, kRowHeight, members->size(),
                    [members](std::size_t i) { return std::hash<std::string>()((*members)[i].id()); },
                    [members, now, open, c](std::size_t i) { return memberRow((*members)[i], i, now, open, c); });
                return ui::ScrollView(ui::VStack(HAlign::leading, 0,
                                                 {tableHeader(c), ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairlineMd}), rows})
                                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                                      ui::ScrollAxes::vertical, true);
              }).background(LinearPalette::canvas);
  } else {
    content = ui::View(LinearRouteEmptyState{"list.bullet.rectangle", "Member traces", "No members",
                                             "The selected cluster does not have any trace memberships yet.", std::nullopt,
                                             {}});
  }
  return ui::VStack(HAlign::leading, 0,
                    {panelHeader, ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairlineMd}),
                     content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                   .alignment = ui::Alignment::topLeading()})})
      .background(LinearPalette::canvas);
}

}  // namespace skorvel
