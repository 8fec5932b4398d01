#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

#include <algorithm>
#include <optional>

#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"

#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTreePanel.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// The middle panel keeps its place in the tree whether the detail shows beside it or not, so
// that opening the detail keeps the panel's state and its keyboard focus.
ui::View withDetail(ui::View middle, std::optional<ui::View> detail) {
  ui::Views row{std::move(middle)};
  if (detail) row.push_back(std::move(*detail));
  return ui::HStack(0, std::move(row));
}

// The list, or its rail, at its width.
ui::View traceList(TraceViewerPlaygroundState* state, const TraceViewerPanelWidths::Columns& columns) {
  return columns.tracesCollapsed
             ? ui::View(TraceViewerTracesRail{state, columns.showingListClosesDetail}).frame(TraceViewerTracesRail::width, std::nullopt)
             : ui::View(TraceViewerTracesPanel{state, true}).frame(TraceViewerPanelWidths::traces, std::nullopt);
}

ui::View divider() { return TraceViewerVDivider().background(TraceViewerTokens::Color::windowBackground); }

// The divider and the detail at its width, right of the middle.
ui::View detailColumn(TraceViewerPlaygroundState* state) {
  return ui::HStack(0, {divider(), ui::View(TraceViewerDetailPanel{state}).frame(TraceViewerPanelWidths::detail, std::nullopt)});
}

using Columns = TraceViewerPanelWidths::Columns;
using Choice = TraceViewerPlaygroundState::TraceListChoice;

Columns columnsBeside(double rowWidth, bool collapsed, bool withDetail) {
  using W = TraceViewerPanelWidths;
  const double list = collapsed ? TraceViewerTracesRail::width : W::traces;
  return {collapsed, list, std::max(0.0, rowWidth - list - W::divider - (withDetail ? W::divider + W::detail : 0))};
}

// The list as the user chose it: collapsed, the rail; shown, the whole list, the middle giving
// way, unless beside the open detail the middle would get less than its narrowest width; no
// choice, the whole list unless `crowds` finds the middle beside it too narrow. A rail beside the
// open detail tells whether showing the list must close the detail to make room.
template <class Crowds>
Columns columnsFor(double rowWidth, Choice choice, bool withDetail, const Crowds& crowds) {
  const Columns whole = columnsBeside(rowWidth, false, withDetail);
  const bool noRoom = withDetail && whole.treeWidth < TraceViewerPanelWidths::narrowestMiddle;
  const bool collapse = choice == Choice::collapsed || noRoom || (choice == Choice::automatic && crowds(whole));
  if (!collapse) return whole;
  Columns rail = columnsBeside(rowWidth, true, withDetail);
  rail.showingListClosesDetail = noRoom;
  return rail;
}

}  // namespace

TraceViewerPanelWidths TraceViewerPanelWidths::fitting(double rowWidth, double wantedName, Choice choice) {
  TraceViewerPanelWidths out;
  // Unless the user chose, the list gives way before the tree's waterfall and its names below 240.
  auto namesCut = [wantedName](const Columns& c) {
    const SpanColumns columns = SpanColumns::fitting(c.treeWidth, wantedName);
    return !columns.showsWaterfall() || columns.nameWidth < SpanColumns::name;
  };
  out.withoutDetail = columnsFor(rowWidth, choice, false, namesCut);
  const Columns beside = columnsBeside(rowWidth, out.withoutDetail.tracesCollapsed, true);
  out.detailCrowdsTree = !SpanColumns::fitting(beside.treeWidth, wantedName).showsNamesWhole(wantedName);
  out.withDetail = columnsFor(rowWidth, choice, true, namesCut);
  return out;
}

TraceViewerPanelWidths::SurfaceRow TraceViewerPanelWidths::surfaceRow(double rowWidth, double middleMinimum, Choice choice,
                                                                      bool showsWhenCrowded, bool showsWhenRoomy) {
  // Without the detail the list stays as chosen: the middle has room enough beside it.
  const Columns without = columnsBeside(rowWidth, choice == Choice::collapsed, false);
  const bool crowded = columnsBeside(rowWidth, without.tracesCollapsed, true).treeWidth < middleMinimum;
  if (!(crowded ? showsWhenCrowded : showsWhenRoomy)) return {without, false};
  return {columnsFor(rowWidth, choice, true, [middleMinimum](const Columns& c) { return c.treeWidth < middleMinimum; }), true};
}

ui::View TraceViewerView::body(ui::Context&) const {
  // Each panel paints its own opaque background; only the translucent hairlines between them
  // stand on the window's colour, so the whole window is not filled a second time under them.
  TraceViewerPlaygroundState* shared = state;
  const double wanted = wantedSpanNameWidth(shared->sharedVisibleSpans());
  const Choice choice = shared->traceListChoice.get();
  const bool showsWhenCrowded = shared->showsDetail(true), showsWhenRoomy = shared->showsDetail(false);
  return ui::GeometryReader([shared, wanted, choice, showsWhenCrowded, showsWhenRoomy](ui::Size size) -> ui::View {
           const TraceViewerPanelWidths widths = TraceViewerPanelWidths::fitting(size.width, wanted, choice);
           const bool shown = widths.detailCrowdsTree ? showsWhenCrowded : showsWhenRoomy;
           const TraceViewerPanelWidths::Columns& columns = widths.columns(shown);
           ui::View tree = ui::View(TraceViewerTreePanel{shared}).frame(columns.treeWidth, std::nullopt, ui::Alignment::topLeading());
           return ui::HStack(ui::VAlign::center, 0,
                             {traceList(shared, columns), divider(),
                              withDetail(tree, shown ? std::optional(detailColumn(shared)) : std::nullopt)})
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
         })
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

ui::View traceSurfaceRow(TraceViewerPlaygroundState* state, ui::View middle, double middleMinimum) {
  const Choice choice = state->traceListChoice.get();
  const bool showsWhenCrowded = state->showsDetail(true), showsWhenRoomy = state->showsDetail(false);
  return ui::GeometryReader([=](ui::Size size) -> ui::View {
    const auto [columns, shown] = TraceViewerPanelWidths::surfaceRow(size.width, middleMinimum, choice, showsWhenCrowded, showsWhenRoomy);
    ui::View centre = middle.frame(ui::FrameBounds{.minWidth = columns.treeWidth, .maxWidth = columns.treeWidth, .maxHeight = ui::infinity})
                          // What does not fit the middle is cut at its edge, never drawn under the detail.
                          .clipped();
    return ui::HStack(0, {traceList(state, columns), divider(),
                          withDetail(centre, shown ? std::optional(detailColumn(state)) : std::nullopt)})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
  });
}

}  // namespace skorvel
