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
ui::View traceList(TraceViewerPlaygroundState* state, bool collapsed) {
  return collapsed ? ui::View(TraceViewerTracesRail{state}).frame(TraceViewerTracesRail::width, std::nullopt)
                   : ui::View(TraceViewerTracesPanel{state, true}).frame(TraceViewerPanelWidths::traces, std::nullopt);
}

ui::View divider() { return TraceViewerVDivider().background(TraceViewerTokens::Color::windowBackground); }

// The divider and the detail at its width, right of the middle.
ui::View detailColumn(TraceViewerPlaygroundState* state) {
  return ui::HStack(0, {divider(), ui::View(TraceViewerDetailPanel{state}).frame(TraceViewerPanelWidths::detail, std::nullopt)});
}

TraceViewerPanelWidths::Columns columnsBeside(double rowWidth, bool collapsed, bool withDetail) {
  using W = TraceViewerPanelWidths;
  const double list = collapsed ? TraceViewerTracesRail::width : W::traces;
  return {collapsed, list, std::max(0.0, rowWidth - list - W::divider - (withDetail ? W::divider + W::detail : 0))};
}

}  // namespace

TraceViewerPanelWidths TraceViewerPanelWidths::fitting(double rowWidth, double wantedName, bool collapsedByUser) {
  TraceViewerPanelWidths out;
  // The list gives way before the tree's waterfall and its names below 240.
  auto namesCut = [wantedName](const Columns& c) {
    const SpanColumns columns = SpanColumns::fitting(c.treeWidth, wantedName);
    return !columns.showsWaterfall() || columns.nameWidth < SpanColumns::name;
  };
  out.withoutDetail = columnsBeside(rowWidth, collapsedByUser, false);
  if (!collapsedByUser && namesCut(out.withoutDetail)) out.withoutDetail = columnsBeside(rowWidth, true, false);
  const Columns beside = columnsBeside(rowWidth, out.withoutDetail.tracesCollapsed, true);
  out.detailCrowdsTree = !SpanColumns::fitting(beside.treeWidth, wantedName).showsNamesWhole(wantedName);
  out.withDetail = columnsBeside(rowWidth, collapsedByUser, true);
  if (!collapsedByUser && namesCut(out.withDetail)) out.withDetail = columnsBeside(rowWidth, true, true);
  return out;
}

ui::View TraceViewerView::body(ui::Context&) const {
  // Each panel paints its own opaque background; only the translucent hairlines between them
  // stand on the window's colour, so the whole window is not filled a second time under them.
  TraceViewerPlaygroundState* shared = state;
  const double wanted = wantedSpanNameWidth(shared->sharedVisibleSpans());
  const bool collapsedByUser = shared->traceListCollapsed.get();
  const bool showsWhenCrowded = shared->showsDetail(true), showsWhenRoomy = shared->showsDetail(false);
  return ui::GeometryReader([shared, wanted, collapsedByUser, showsWhenCrowded, showsWhenRoomy](ui::Size size) -> ui::View {
           const TraceViewerPanelWidths widths = TraceViewerPanelWidths::fitting(size.width, wanted, collapsedByUser);
           const bool shown = widths.detailCrowdsTree ? showsWhenCrowded : showsWhenRoomy;
           const TraceViewerPanelWidths::Columns& columns = widths.columns(shown);
           ui::View tree = ui::View(TraceViewerTreePanel{shared}).frame(columns.treeWidth, std::nullopt, ui::Alignment::topLeading());
           return ui::HStack(ui::VAlign::center, 0,
                             {traceList(shared, columns.tracesCollapsed), divider(),
                              withDetail(tree, shown ? std::optional(detailColumn(shared)) : std::nullopt)})
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
         })
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

ui::View traceSurfaceRow(TraceViewerPlaygroundState* state, ui::View middle, double middleMinimum) {
  const bool collapsedByUser = state->traceListCollapsed.get();
  const bool showsWhenCrowded = state->showsDetail(true), showsWhenRoomy = state->showsDetail(false);
  return ui::GeometryReader([=](ui::Size size) -> ui::View {
    const bool crowded = columnsBeside(size.width, collapsedByUser, true).treeWidth < middleMinimum;
    const bool shown = crowded ? showsWhenCrowded : showsWhenRoomy;
    TraceViewerPanelWidths::Columns columns = columnsBeside(size.width, collapsedByUser, shown);
    if (!collapsedByUser && shown && columns.treeWidth < middleMinimum) columns = columnsBeside(size.width, true, true);
    ui::View centre = middle.frame(ui::FrameBounds{.minWidth = columns.treeWidth, .maxWidth = columns.treeWidth, .maxHeight = ui::infinity})
                          // What does not fit the middle is cut at its edge, never drawn under the detail.
                          .clipped();
    return ui::HStack(0, {traceList(state, columns.tracesCollapsed), divider(),
                          withDetail(centre, shown ? std::optional(detailColumn(state)) : std::nullopt)})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
  });
}

}  // namespace skorvel
