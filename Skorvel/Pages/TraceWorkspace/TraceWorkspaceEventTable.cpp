#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceEventTable.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace F = TraceViewerTokens::Font;
using ui::VAlign;

namespace {

ui::Color severityColor(TraceWorkspaceEventSeverity s) {
  switch (s) {
    case TraceWorkspaceEventSeverity::normal: return C::success;
    case TraceWorkspaceEventSeverity::warning: return C::warning;
    case TraceWorkspaceEventSeverity::error: return C::danger;
  }
  return C::success;
}

ui::View filterButton(const std::string& label, std::int64_t count, std::optional<EventCategory> category,
                      ui::Binding<std::optional<EventCategory>> selected) {
  const bool on = selected() == category;
  ui::View chip = ui::HStack(VAlign::center, 6,
                             {ui::Text(label), ui::Text(std::to_string(count)).foreground(C::textTertiary)})
                      .font(F::caption)
                      .foreground(on ? C::textPrimary : C::textSecondary)
                      .padding(9, 5)
                      .background(ui::RoundedRectangle(6).fill(on ? C::surfaceSelected : C::codeBackground))
                      .overlay(ui::RoundedRectangle(6).strokeBorder(on ? C::borderStrong : C::border, 1));
  return ui::Button(chip, [selected, category] { selected.set(category); })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(label + ", " + std::to_string(count) + " events");
}

ui::View identifier(ui::View text, std::string_view whole) {
  return text.lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose().help(std::string(whole));
}

}  // namespace

namespace {

constexpr double badgePadding = 7;

}  // namespace

TraceWorkspaceEventTextWidths TraceWorkspaceEventTextWidths::of(std::span<const TraceWorkspaceEventItem> items) {
  // The columns' fonts are monospaced: the longest text of each is its widest.
  std::string_view event, source, attribute;
  std::set<EventCategory> categories;
  for (const auto& item : items) {
    if (item.name.size() > event.size()) event = item.name;
    if (item.source.size() > source.size()) source = item.source;
    if (item.attribute.size() > attribute.size()) attribute = item.attribute;
    categories.insert(item.category);
  }
  TraceWorkspaceEventTextWidths w;
  for (EventCategory c : categories) w.type = std::max(w.type, ui::oneLineTextWidth(eventstream::badgeText(c), F::micro) + 2 * badgePadding);
  // A long value (a prompt as an attribute's preview) wants no more than a wide column: beyond
  // that it is cut in the middle rather than pushing the other columns out.
  w.event = event.empty() ? 0 : std::min(ui::oneLineTextWidth(event, F::mono), maximumEvent);
  w.source = source.empty() ? 0 : std::min(ui::oneLineTextWidth(source, F::monoSmall), maximumSource);
  w.attribute = attribute.empty() ? 0 : std::min(ui::oneLineTextWidth(attribute, F::monoSmall), maximumAttribute);
  return w;
}

TraceWorkspaceEventColumns TraceWorkspaceEventColumns::fitting(double panelWidth, const TraceWorkspaceEventTextWidths& wanted) {
  const TraceWorkspaceEventColumns standard;
  auto eventRoom = [panelWidth](const TraceWorkspaceEventColumns& c) {
    const double gaps = 2 + (c.type > 0) + (c.source > 0) + (c.attribute > 0);
    return panelWidth - 2 * 18 - gaps * 12 - c.time - c.type - c.source - c.attribute - c.symbol;
  };
  const double event = wanted.event > 0 ? wanted.event : 200;
  auto orStandard = [](double want, double fallback) { return want > 0 ? want : fallback; };
  TraceWorkspaceEventColumns widened = standard;
  widened.source = std::max(standard.source, wanted.source);
  widened.attribute = std::max(standard.attribute, wanted.attribute);
  TraceWorkspaceEventColumns narrowType = widened;
  narrowType.type = std::min(standard.type, orStandard(wanted.type, standard.type));
  TraceWorkspaceEventColumns toTexts = narrowType;
  toTexts.source = orStandard(wanted.source, standard.source);
  toTexts.attribute = orStandard(wanted.attribute, standard.attribute);
  TraceWorkspaceEventColumns noAttribute = toTexts;
  noAttribute.attribute = 0;
  for (const auto& c : {widened, narrowType, toTexts, noAttribute})
    if (eventRoom(c) >= event) return c;
  // Nothing holds every text: SOURCE gives way down to 80 before EVENT is cut.
  auto tightened = [&](TraceWorkspaceEventColumns c) {
    c.source = std::clamp(eventRoom(c) + c.source - event, 80.0, c.source);
    return c;
  };
  const TraceWorkspaceEventColumns tight = tightened(noAttribute);
  if (eventRoom(tight) >= minimumEvent) return tight;
  // EVENT keeps its minimum: TYPE steps aside, then SOURCE.
  TraceWorkspaceEventColumns noType = noAttribute;
  noType.type = 0;
  noType = tightened(noType);
  if (eventRoom(noType) >= minimumEvent) return noType;
  noType.source = 0;
  return noType;
}

ui::View TraceWorkspaceEventFilterBar::body(ui::Context&) const {
  ui::Views chips{filterButton("All", totalCount, std::nullopt, selectedCategory)};
  for (const auto& c : categories)
    chips.push_back(filterButton(eventstream::chipLabel(c.category), c.count, c.category, selectedCategory).id(EventCategories::rawValue(c.category)));
  chips.push_back(ui::Spacer());
  return ui::HStack(VAlign::center, 8, std::move(chips)).padding(18, 10).background(C::surfaceRaised);
}

ui::View TraceWorkspaceEventTableHeader::body(ui::Context&) const {
  auto title = [](const char* t, std::optional<double> width, ui::Alignment a) {
    ui::View v = ui::Text(t).font(F::micro).foreground(C::textMuted).tracking(0.8).lineLimit(1);
    return width ? v.frame(*width, std::nullopt, a) : v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
  };
  const auto& c = columns;
  return ui::HStack(VAlign::center, 12,
                    {title("TIME", c.time, ui::Alignment::trailing()), c.type > 0 ? title("TYPE", c.type, ui::Alignment::leading()) : ui::EmptyView(),
                     title("EVENT", std::nullopt, ui::Alignment::leading()), c.source > 0 ? title("SOURCE", c.source, ui::Alignment::leading()) : ui::EmptyView(),
                     c.attribute > 0 ? title("ATTRIBUTE", c.attribute, ui::Alignment::trailing()) : ui::EmptyView(),
                     ui::Spacer().frame(c.symbol, 0)})
      .padding(18, 8)
      .background(C::windowBackground)
      .overlay(TraceViewerHDivider(), ui::Alignment::bottom());
}

ui::View TraceWorkspaceEventRow::body(ui::Context&) const {
  const ui::Color sev = severityColor(event.severity);
  ui::View badge = ui::Text(eventstream::badgeText(event.category))
                       .font(F::micro)
                       .lineLimit(1)
                       .foreground(sev)
                       .padding(badgePadding, 3)
                       .background(sev.opacity(0.13))
                       .clipShape(ui::RoundedRectangle(6));
  ui::View cells = ui::HStack(
      VAlign::center, 12,
      {ui::Text(std::string(event.time)).font(F::monoSmall).foreground(C::textTertiary).lineLimit(1).frame(columns.time, std::nullopt, ui::Alignment::trailing()),
       columns.type > 0 ? badge.frame(columns.type, std::nullopt, ui::Alignment::leading()) : ui::EmptyView(),
       // Identifiers: cut in the middle, so both ends read, and whole in the tooltip.
       identifier(ui::Text(std::string(event.name)).font(F::mono).foreground(isSelected ? C::textPrimary : C::textSecondary), event.name)
           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
       columns.source > 0 ? identifier(ui::Text(std::string(event.source)).font(F::monoSmall).foreground(isSelected ? C::textPrimary : C::textTertiary), event.source)
                                .frame(columns.source, std::nullopt, ui::Alignment::leading())
                          : ui::EmptyView(),
       columns.attribute > 0
           ? identifier(ui::Text(std::string(event.attribute)).font(F::monoSmall).foreground(isSelected ? C::accent : C::textMuted), event.attribute)
                 .frame(columns.attribute, std::nullopt, ui::Alignment::trailing())
           : ui::EmptyView(),
       ui::Image(isSelected ? "target" : "arrow.right")
           .font(ui::Font::system(11, ui::FontWeight::semibold))
           .foreground(isSelected ? C::accent : C::textMuted)
           .frame(columns.symbol, std::nullopt, ui::Alignment::trailing())
           .accessibilityHidden()})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = height})
                        .padding(18, 0);
  ui::View background = isSelected ? ui::ZStack({ui::RoundedRectangle(6).fill(C::surfaceSelected),
                                                 ui::RoundedRectangle(6).strokeBorder(C::borderStrong, 1).padding(8, 4)})
                                   : ui::View(ui::Rectangle().fill(C::windowBackground));
  ui::View row = cells.background(background)
                     .overlay(ui::Rectangle().fill(isSelected ? C::accent : ui::Color::clear()).frame(2, std::nullopt), ui::Alignment::leading())
                     .overlay(TraceViewerHDivider(), ui::Alignment::bottom())
                     .contentShape(ui::Rectangle());
  return ui::Button(row, action)
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel(std::string(event.name) + ", " + eventstream::chipLabel(event.category) + ", source " + std::string(event.source));
}

}  // namespace skorvel
