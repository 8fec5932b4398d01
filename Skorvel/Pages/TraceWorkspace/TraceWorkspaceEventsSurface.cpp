#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceEventsSurface.h"

#include <algorithm>
#include <cmath>

#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

#include "Platform/UI/ListKeys.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/ScrollReveal.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextWidth.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerRunning.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceSurfaceTitle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace F = TraceViewerTokens::Font;
using ui::VAlign;

ui::View TraceWorkspaceEventsSurface::body(ui::Context&) const {
  return traceSurfaceRow(traceViewerState.get(), ui::View(TraceWorkspaceEventsStreamPanel{traceViewerState}))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(C::windowBackground);
}

namespace {
enum class Tone { neutral, accent, warning };

enum class TileWidth { share, value };

constexpr double labelScale = 0.75;  // how far a tile's label may shrink to stay whole

// A tile takes its share of the row, or (`value`) the width its value wants. A shared tile asks
// only for its label's width, so its value is what gives way (cut in the middle).
ui::View metricTile(const std::string& label, const std::string& value, Tone tone, TileWidth width = TileWidth::share) {
  const ui::Color color = tone == Tone::accent ? C::accent : tone == Tone::warning ? C::warning : C::textPrimary;
  ui::View valueText = ui::Text(value).font(F::mono).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose().foreground(color).help(value);
  if (width == TileWidth::share) valueText = valueText.frame(ui::FrameBounds{.minWidth = 0, .idealWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  ui::View tile = ui::VStack(ui::HAlign::leading, 3,
                             {ui::Text(label).font(F::caption).foreground(C::textTertiary).lineLimit(1).minimumScaleFactor(labelScale), valueText});
  // Sharing the row, a tile still keeps its label whole (at the smallest scale).
  tile = width == TileWidth::value ? tile.fixedSize(true, false)
                                   : tile.frame(ui::FrameBounds{.minWidth = std::ceil(labelScale * ui::oneLineTextWidth(label, F::caption)), .maxWidth = ui::infinity,
                                                                .alignment = ui::Alignment::leading()});
  return tile.padding(10, 9)
      .background(ui::RoundedRectangle(8).fill(C::surfaceRaised))
      .overlay(ui::RoundedRectangle(8).strokeBorder(C::border, 1));
}
}  // namespace

ui::View TraceWorkspaceEventsHeader::body(ui::Context&) const {
  using S = TraceViewerSample::SpanStatus;
  const ui::Color color = status == S::error ? C::danger : status == S::warn ? C::warning : C::success;
  const char* word = status == S::error ? "Error" : status == S::warn ? "Warn" : "OK";
  ui::View badge = status == S::running && run
                      ? runningStatusPill(*run)
                      : ui::Text(word).font(F::micro).foreground(color).padding(8, 4).background(color.opacity(0.13)).clipShape(ui::RoundedRectangle(6));
  auto tile = [this](std::size_t i, TileWidth width) {
    switch (i) {
      case 0: return metricTile("Events", std::to_string(summary.eventCount), Tone::neutral);
      case 1: return metricTile("Anomalies", std::to_string(summary.anomalyCount), Tone::warning);
      case 2: return metricTile("Hardware", std::to_string(summary.hardwareCount), Tone::neutral);
      case 3: return metricTile("Policy", std::to_string(summary.policyCount), Tone::neutral);
      default: return metricTile("Selected span", selectedSource, Tone::accent, width);
    }
  };
  auto tiles = [&tile](TileWidth selected) {
    ui::Views row;
    for (std::size_t i = 0; i < 5; ++i) row.push_back(tile(i, selected));
    return ui::HStack(VAlign::center, 8, std::move(row));
  };
  ui::View title = traceWorkspaceSurfaceTitle(this->title);
  ui::View caption = ui::Text("Trace event stream").font(F::monoSmall).foreground(C::textTertiary).lineLimit(1);
  return ui::VStack(ui::HAlign::leading, 14,
                    {// Where the name leaves no room beside it, the caption moves under the title.
                     ui::ViewThatFits({ui::HStack(VAlign::center, 8, {title, badge, ui::Spacer(16), caption}),
                                       ui::VStack(ui::HAlign::leading, 6, {ui::HStack(VAlign::center, 8, {title, badge}), caption})},
                                      ui::ScrollAxes::horizontal),
                     // The selected span's source (a model or tool name) reads whole where the
                     // row holds every tile whole; otherwise it takes its share, cut in the middle;
                     // where even the labels run short, the tiles keep their widths and the row
                     // scrolls sideways (the stream below keeps the height).
                     ui::ViewThatFits({tiles(TileWidth::value), tiles(TileWidth::share),
                                       ui::ScrollView(tiles(TileWidth::value), ui::ScrollAxes::horizontal, false).fixedSize(false, true)},
                                      ui::ScrollAxes::horizontal)})
      .padding(ui::EdgeInsets{18, 18, 14, 18})
      .background(C::windowBackground);
}

ui::View TraceWorkspaceEventsStreamPanel::body(State& s, ui::Context& ctx) const {
  auto column = [](ui::View v) {
    return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
        .background(C::windowBackground);
  };
  std::optional<zolva::tracekit::Trace> trace;
  AppState* app = ctx.environmentIfPresent<AppState>();
  if (traceViewerState->backing().isLive() && app) trace = traceViewerState->activeLiveTrace();
  if (!trace)
    return column(ui::View(LinearRouteEmptyState{"list.dash", "Events", "Select a trace",
                                                 "Lifecycle, policy, hardware, recommendation, and anomaly events appear here.", std::nullopt, {}}));

  const std::uint64_t generation = app->tracesGeneration();
  if (!s.items || s.traceId != trace->id() || s.generation != generation) {
    s.traceId = trace->id();
    s.generation = generation;
    s.items = std::make_shared<const TraceWorkspaceEventItems>(TraceWorkspaceEventItem::makeItems(*trace));
    s.textWidths = TraceWorkspaceEventTextWidths::of(*s.items);
  }
  auto items = s.items;
  const TraceWorkspaceEventSummary summary(*items);
  const std::optional<std::string> selectedID = eventstream::selectedEventID(*items, s.selectedEventId, traceViewerState->selectedSpanId.get());
  auto filtered = std::make_shared<const std::vector<std::size_t>>(eventstream::filter(*items, s.selectedCategory));
  auto st = ctx.state(s);
  ui::Binding<std::optional<EventCategory>> category{[st] { return st.get() ? st.get()->selectedCategory : std::nullopt; },
                                                     [st](std::optional<EventCategory> c) {
                                                       st.update([c](State& v) { v.selectedCategory = c; });
                                                     }};

  // A row chosen by a click or the keys: selects its event and opens its span on the Events tab.
  auto viewer = traceViewerState;
  auto choose = [st, viewer, items, filtered](std::size_t row, bool reveal) {
    const TraceWorkspaceEventItem& item = (*items)[(*filtered)[row]];
    st.update([&](State& v) {
      v.selectedEventId = std::string(item.id);
      if (reveal) ++v.revealRequest, v.revealRow = row;
    });
    viewer->openSpan(std::string(item.spanId));
    if (viewer->selectedTab.peek() != TraceViewerPlaygroundState::DetailTab::events)
      viewer->selectedTab = TraceViewerPlaygroundState::DetailTab::events;
  };
  const ui::Rect revealed(0, double(s.revealRow) * TraceWorkspaceEventRow::height, 1, TraceWorkspaceEventRow::height);
  const std::uint64_t revealRequest = s.revealRequest;
  auto scroll = s.scroll;

  const std::int64_t total = summary.eventCount;
  auto chips = eventstream::categories(*items);
  const std::optional<EventCategory> chosen = s.selectedCategory;
  // The table's columns follow the panel's width, so header and rows always line up.
  ui::View table = ui::GeometryReader([=, textWidths = s.textWidths](ui::Size size) -> ui::View {
    const auto columns = TraceWorkspaceEventColumns::fitting(size.width, textWidths);
    ui::View rows;
    if (items->empty())
      rows = ui::View(LinearRouteEmptyState{"list.bullet.rectangle.portrait", "Event stream", "No events in this trace",
                                            "Lifecycle, hardware, policy, anomaly, and recommendation events appear here when spans include telemetry data.",
                                            std::nullopt, {}});
    else if (filtered->empty())
      rows = ui::View(LinearRouteEmptyState{"line.3.horizontal.decrease.circle", "Event stream", "No events match this filter",
                                            "No rows in the selected category for this trace.", std::nullopt, {}});
    else
      rows = ui::ScrollView(ui::scrollRevealing(ui::LazyVStack(
                                                    ui::HAlign::center, 0, TraceWorkspaceEventRow::height, filtered->size(),
                                                    [items, filtered](std::size_t i) { return std::hash<std::string_view>()((*items)[(*filtered)[i]].id); },
                                                    [items, filtered, selectedID, choose, columns](std::size_t i) -> ui::View {
                                                      const TraceWorkspaceEventItem& item = (*items)[(*filtered)[i]];
                                                      return ui::View(TraceWorkspaceEventRow{item, items, selectedID == item.id,
                                                                                             [choose, i] { choose(i, false); }, columns});
                                                    }),
                                                scroll, revealed, revealRequest),
                            ui::ScrollAxes::vertical, true, scroll);
    return ui::VStack(0, {ui::View(TraceWorkspaceEventFilterBar{chips, category, total}),
                          ui::View(TraceWorkspaceEventTableHeader{columns}),
                          rows.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})});
  });
  (void)chosen;
  // Focused by a click on it, the stream takes the arrows, Home and End: they move the selection
  // through the listed rows.
  auto onKey = [choose, items, filtered, selectedID](const ui::KeyPress& k) {
    std::optional<std::size_t> selectedRow;
    for (std::size_t i = 0; selectedID && i < filtered->size() && !selectedRow; ++i)
      if ((*items)[(*filtered)[i]].id == *selectedID) selectedRow = i;
    const auto row = ui::listRowForKey(k, selectedRow, filtered->size());
    if (!row) return ui::KeyResult::ignored;
    choose(*row, true);
    return ui::KeyResult::handled;
  };
  return column(ui::VStack(0, {ui::View(TraceWorkspaceEventsHeader{traceViewerState->agentTitle(), traceViewerState->agentStatus().value_or(TraceViewerSample::SpanStatus::ok), summary,
                                                                   eventstream::selectedSource(*items, selectedID), traceViewerState->agentRun()}),
                               TraceViewerHDivider(), table}))
      .focusable()
      .onKeyPress(onKey);
}

}  // namespace skorvel
