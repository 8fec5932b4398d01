#include "Skorvel/Playgrounds/TraceViewer/TraceViewerEventsPlaygroundView.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Playgrounds/FairShareRow.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerLeftRail.h"
#include "Skorvel/Playgrounds/TraceViewer/TraceViewerTopBar.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace F = TraceViewerTokens::Font;
using TraceViewerSample::EventCategory;
using TraceViewerSample::EventItem;
using TraceViewerSample::SpanStatus;
using Tab = TraceViewerPlaygroundState::DetailTab;
using ui::VAlign;

namespace {

enum class MetricTone { neutral, accent, warning };

constexpr double rowHeight = 44;

const EventItem* eventWithId(const std::optional<std::string>& id) {
  if (!id) return nullptr;
  const auto& events = TraceViewerSample::events();
  auto found = std::ranges::find(events, *id, &EventItem::id);
  return found == events.end() ? nullptr : &*found;
}

// The three steps of selecting an event: the row, its span, then the events tab (selecting a
// new span resets the tab to input, so the tab comes last).
void selectEvent(TraceViewerPlaygroundState& state, const ui::Binding<std::optional<std::string>>& selectedEventId,
                 const EventItem& event) {
  selectedEventId.set(event.id);
  state.selectSpan(event.spanId);
  if (state.selectedTab.get() != Tab::events) state.selectedTab = Tab::events;
}

std::int64_t count(EventCategory category) {
  return std::ranges::count(TraceViewerSample::events(), category, &EventItem::category);
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return out;
}

ui::Color severityColor(SpanStatus severity) {
  switch (severity) {
    case SpanStatus::ok: return C::success;
    case SpanStatus::warn: return C::warning;
    case SpanStatus::error: return C::danger;
    case SpanStatus::running: return C::accent;
  }
  return C::success;
}

ui::View statusBadge() {
  return ui::Text("Warn")
      .font(F::micro)
      .foreground(C::warning)
      .padding(ui::EdgeInsets{4, 8, 4, 8})
      .background(C::warningSoft)
      .clipShape(ui::RoundedRectangle(6));
}

ui::View modeChip(const char* title, bool selected) {
  return ui::Text(title)
      .font(F::caption)
      .foreground(selected ? C::textPrimary : C::textTertiary)
      .padding(ui::EdgeInsets{6, 10, 6, 10})
      .background(selected ? C::accentSoft : C::codeBackground)
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(selected ? C::accent.opacity(0.45) : C::border, 1));
}

ui::View metricTile(const char* label, const std::string& value, MetricTone tone) {
  const ui::Color valueColor = tone == MetricTone::accent ? C::accent : tone == MetricTone::warning ? C::warning : C::textPrimary;
  return ui::VStack(ui::HAlign::leading, 3,
                    {ui::Text(label).font(F::caption).foreground(C::textTertiary),
                     ui::Text(value).font(F::mono).foreground(valueColor).lineLimit(1)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::EdgeInsets{9, 12, 9, 12})
      .background(ui::RoundedRectangle(8).fill(C::surfaceRaised))
      .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 1));
}

std::string selectedSource(const std::optional<std::string>& selectedEventId) {
  const EventItem* event = eventWithId(selectedEventId);
  return event ? event->source : "-";
}

ui::View header(TraceViewerPlaygroundState& state, const std::optional<std::string>& selectedEventId) {
  const std::string title = state.backing().isLive() ? state.agentTitle() : std::string("Email Agent");
  ui::View titleColumn =
      ui::VStack(ui::HAlign::leading, 4,
                 {ui::HStack(VAlign::center, 8,
                             {ui::Text(title).font(F::titleLarge).foreground(C::textPrimary).lineLimit(1), statusBadge()}),
                  // Shown upper-cased with wide tracking, as the design's section labels are.
                  ui::Text("EVENT STREAM").font(F::caption).foreground(C::textTertiary).tracking(1.2)});
  ui::View modes = ui::HStack(VAlign::center, 8,
                              {modeChip("Tree", false), modeChip("Timeline", false), modeChip("Events", true),
                               modeChip("Agent Trace", false), modeChip("Diagnostics", false)});
  const auto& events = TraceViewerSample::events();
  // The tiles share the row, but the selected span's name keeps the room it needs on its line.
  ui::View metrics =
      playgrounds::FairShareRow(VAlign::center, 8,
                 {metricTile("Events", std::to_string(events.size()), MetricTone::neutral),
                  metricTile("Anomalies", std::to_string(count(EventCategory::anomalies)), MetricTone::warning),
                  metricTile("Hardware", std::to_string(count(EventCategory::hardware)), MetricTone::neutral),
                  metricTile("Policy", std::to_string(count(EventCategory::policy)), MetricTone::neutral),
                  metricTile("Selected span", selectedSource(selectedEventId), MetricTone::accent)});
  return ui::VStack(ui::HAlign::leading, 14,
                    {ui::HStack(VAlign::center, 12, {titleColumn.layoutPriority(1), ui::Spacer(16), modes}), metrics})
      .padding(ui::EdgeInsets{18, 18, 14, 18})
      .background(C::windowBackground);
}

ui::View filterPill(std::string_view title, std::int64_t n, bool selected) {
  char shown[24];
  std::snprintf(shown, sizeof shown, "%lld", static_cast<long long>(n));
  return ui::HStack(VAlign::center, 6,
                    {ui::Text(std::string(title)).foreground(selected ? C::textPrimary : C::textSecondary).lineLimit(1),
                     ui::Text(shown).foreground(C::textTertiary)})
      .fixedSize()
      .font(F::caption)
      .padding(ui::EdgeInsets{5, 9, 5, 9})
      .background(selected ? C::surfaceSelected : C::codeBackground)
      .clipShape(ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(selected ? C::borderStrong : C::border, 1));
}

// Display only: "All" stays selected and the list is never filtered.
ui::View filterBar() {
  ui::Views items{filterPill("All", std::int64_t(TraceViewerSample::events().size()), true)};
  for (EventCategory category : {EventCategory::lifecycle, EventCategory::hardware, EventCategory::policy,
                                 EventCategory::anomalies, EventCategory::recommendations})
    items.push_back(filterPill(TraceViewerSample::text(category), count(category), false));
  items.push_back(ui::Spacer());
  const std::string hint = "Click an event to select its source span";
  // Beside the pills in a narrow panel the hint takes more lines rather than lose its words.
  items.push_back(ui::Text(hint).font(F::monoSmall).foreground(C::textTertiary));
  return ui::HStack(VAlign::center, 8, std::move(items)).padding(ui::EdgeInsets{10, 18, 10, 18}).background(C::surfaceRaised);
}

ui::View cell(ui::View content, std::optional<double> width, ui::Alignment alignment) {
  if (width) return content.frame(*width, std::nullopt, alignment);
  return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = alignment});
}

ui::View headerCell(const char* title) { return ui::Text(title).font(F::micro).foreground(C::textMuted).tracking(0.8).lineLimit(1); }

ui::View tableHeader(const TraceViewerEventsGrid& columns) {
  return ui::HStack(VAlign::center, TraceViewerEventsGrid::spacing,
                    {cell(headerCell("TIME"), columns.time, ui::Alignment::trailing()),
                     cell(headerCell("TYPE"), columns.type, ui::Alignment::leading()),
                     cell(headerCell("EVENT"), std::nullopt, ui::Alignment::leading()),
                     cell(headerCell("SOURCE"), columns.source, ui::Alignment::leading()),
                     cell(headerCell("ATTRIBUTE"), columns.attribute, ui::Alignment::trailing()),
                     ui::EmptyView().frame(columns.action, std::nullopt)})
      .padding(ui::EdgeInsets{8, TraceViewerEventsGrid::padding, 8, TraceViewerEventsGrid::padding})
      .background(C::windowBackground)
      .overlay(TraceViewerHDivider(), ui::Alignment::bottom());
}

ui::View categoryBadge(EventCategory category, SpanStatus severity) {
  const ui::Color color = severityColor(severity);
  return ui::Text(upper(TraceViewerSample::text(category)))
      .font(F::micro)
      .foreground(color)
      .lineLimit(1)
      .padding(ui::EdgeInsets{3, 7, 3, 7})
      .background(color.opacity(0.13))
      .clipShape(ui::RoundedRectangle(6));
}

ui::View rowBackground(bool selected) {
  if (!selected) return ui::Rectangle().fill(C::windowBackground);
  return ui::ZStack({ui::RoundedRectangle(6).fill(C::surfaceSelected),
                     ui::RoundedRectangle(6).strokeBorder(C::borderStrong, 1).padding(ui::EdgeInsets{4, 8, 4, 8})});
}

// A name a narrow column cuts keeps both its ends and shows whole on hover.
ui::View identifier(const std::string& text, const ui::Font& font, ui::Color color) {
  return ui::Text(text).font(font).foreground(color).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose().help(text);
}

ui::View eventRowContent(const EventItem& event, bool selected, const TraceViewerEventsGrid& columns) {
  return ui::HStack(VAlign::center, TraceViewerEventsGrid::spacing,
                    {cell(ui::Text(event.time).font(F::monoSmall).foreground(C::textTertiary), columns.time, ui::Alignment::trailing()),
                     cell(categoryBadge(event.category, event.severity), columns.type, ui::Alignment::leading()),
                     cell(identifier(event.name, F::mono, selected ? C::textPrimary : C::textSecondary), std::nullopt,
                          ui::Alignment::leading()),
                     cell(identifier(event.source, F::monoSmall, selected ? C::textPrimary : C::textTertiary), columns.source,
                          ui::Alignment::leading()),
                     cell(identifier(event.attribute, F::monoSmall, selected ? C::accent : C::textMuted), columns.attribute,
                          ui::Alignment::trailing()),
                     cell(ui::Image(selected ? "target" : "arrow.right")
                              .font(ui::Font::system(11, ui::FontWeight::semibold))
                              .foreground(selected ? C::accent : C::textMuted),
                          columns.action, ui::Alignment::trailing())})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = rowHeight})
      .padding(ui::EdgeInsets{0, TraceViewerEventsGrid::padding, 0, TraceViewerEventsGrid::padding})
      .background(rowBackground(selected))
      .overlay(ui::Rectangle().fill(selected ? C::accent : ui::Color::clear()).frame(2, std::nullopt), ui::Alignment::leading())
      .overlay(TraceViewerHDivider(), ui::Alignment::bottom())
      .contentShape(ui::Rectangle());
}

}  // namespace

std::optional<std::string> initialTraceViewerEventId() {
  const auto& events = TraceViewerSample::events();
  if (eventWithId(std::string("evt-token-stall"))) return std::string("evt-token-stall");
  if (!events.empty()) return events.front().id;
  return std::nullopt;
}

TraceViewerEventsGrid TraceViewerEventsGrid::fitted(double width) const {
  TraceViewerEventsGrid out = *this;
  const double fixed = time + type + source + attribute + action + 5 * spacing + 2 * padding;
  double missing = minimumEvent - (width - fixed);
  if (missing <= 0) return out;
  // The attribute gives way first, then the source.
  const double fromAttribute = std::min(missing, std::max(0.0, attribute - minimumAttribute));
  out.attribute -= fromAttribute;
  missing -= fromAttribute;
  out.source -= std::min(missing, std::max(0.0, source - minimumSource));
  return out;
}

ui::View TraceViewerEventsStreamPanel::body(ui::Context&) const {
  return ui::GeometryReader([panel = *this](ui::Size size) { return panel.table(size.width); });
}

ui::View TraceViewerEventsStreamPanel::table(double width) const {
  TraceViewerPlaygroundState* st = state;
  const auto selected = selectedEventId.get();
  const auto& events = TraceViewerSample::events();
  const auto binding = selectedEventId;
  const TraceViewerEventsGrid grid = columns.fitted(width);
  ui::View list = ui::LazyVStack(
      ui::HAlign::center, 0, rowHeight, events.size(),
      [](size_t i) -> uint64_t { return std::hash<std::string>()(TraceViewerSample::events()[i].id); },
      [st, binding, selected, grid](size_t i) {
        const EventItem& event = TraceViewerSample::events()[i];
        return ui::Button(eventRowContent(event, selected == event.id, grid), [st, binding, &event] { selectEvent(*st, binding, event); })
            .buttonStyle(ui::PlainButtonStyle{});
      });
  return ui::VStack(0, {header(*st, selected), TraceViewerHDivider(), filterBar(), tableHeader(grid), ui::ScrollView(list)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
      .background(C::windowBackground);
}

TraceViewerEventsPlaygroundView::State TraceViewerEventsPlaygroundView::makeState() const {
  return State{.state = sharedState ? sharedState
                                    : std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::sample()),
               .selectedEventId = initialTraceViewerEventId()};
}

ui::View TraceViewerEventsPlaygroundView::body(State& s, ui::Context& ctx) const {
  TraceViewerPlaygroundState* st = s.state.get();
  auto handle = ctx.state(s);
  const ui::Binding<std::optional<std::string>> selectedEventId = ctx.binding(s, &State::selectedEventId);
  ui::View row = ui::HStack(
      VAlign::center, 0,
      {ui::View(TraceViewerLeftRail{}).frame(56, std::nullopt), TraceViewerVDivider(),
       ui::View(TraceViewerTracesPanel{st}).frame(290, std::nullopt), TraceViewerVDivider(),
       ui::View(TraceViewerEventsStreamPanel{st, selectedEventId, {}}).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}),
       TraceViewerVDivider(), ui::View(TraceViewerDetailPanel{st}).frame(440, std::nullopt)});
  return ui::VStack(ui::HAlign::center, 0, {ui::View(TraceViewerTopBar{}).frame(std::nullopt, 56), row})
      .background(C::windowBackground)
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; })
      .onAppear([st, handle, selectedEventId] {
        const auto& traces = TraceViewerSample::traces();
        if (auto found = std::ranges::find(traces, std::string("Email Agent"), &TraceViewerSample::TraceItem::title);
            found != traces.end())
          st->selectTrace(found->id);
        const auto* current = handle.get();
        if (!current) return;
        if (const EventItem* event = eventWithId(current->selectedEventId)) selectEvent(*st, selectedEventId, *event);
      });
}

}  // namespace skorvel
