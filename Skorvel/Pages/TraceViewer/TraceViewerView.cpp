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

// The main panel keeps its place in the tree whether the detail shows beside it, over it or not
// at all, so that opening the detail keeps the panel's state and its keyboard focus.
ui::View withDetail(ui::View main, ui::Views beside, std::optional<ui::View> over) {
  beside.insert(beside.begin(), std::move(main));
  ui::Views layers{ui::HStack(0, std::move(beside))};
  if (over) layers.push_back(std::move(*over));
  return ui::ZStack(ui::Alignment::trailing(), std::move(layers));
}

}  // namespace

TraceViewerPanelWidths TraceViewerPanelWidths::fitting(double rowWidth, double wantedName, bool collapsedByUser) {
  TraceViewerPanelWidths out;
  out.tracesCollapsed =
      collapsedByUser || SpanColumns::fitting(rowWidth - traces - divider, wantedName).nameWidth < SpanColumns::name;
  out.tracesWidth = out.tracesCollapsed ? TraceViewerTracesRail::width : traces;
  out.treeWidthWithoutDetail = std::max(0.0, rowWidth - out.tracesWidth - divider);
  const double beside = out.treeWidthWithoutDetail - divider - detail;
  out.detailOverTree = !SpanColumns::fitting(beside, wantedName).showsNamesWhole(wantedName);
  out.treeWidth = out.detailOverTree ? out.treeWidthWithoutDetail : std::max(0.0, beside);
  return out;
}

ui::View TraceViewerView::body(ui::Context&) const {
  // Each panel paints its own opaque background; only the translucent hairlines between them
  // stand on the window's colour, so the whole window is not filled a second time under them.
  auto divider = [] { return TraceViewerVDivider().background(TraceViewerTokens::Color::windowBackground); };
  TraceViewerPlaygroundState* shared = state;
  const double wanted = wantedSpanNameWidth(shared->sharedVisibleSpans());
  const bool collapsedByUser = shared->traceListCollapsed.get();
  const bool showsBeside = shared->showsDetail(false), showsOver = shared->showsDetail(true);
  return ui::GeometryReader([shared, divider, wanted, collapsedByUser, showsBeside, showsOver](ui::Size size) -> ui::View {
           const TraceViewerPanelWidths widths = TraceViewerPanelWidths::fitting(size.width, wanted, collapsedByUser);
           const bool shown = widths.detailOverTree ? showsOver : showsBeside;
           ui::View list = widths.tracesCollapsed ? ui::View(TraceViewerTracesRail{shared}) : ui::View(TraceViewerTracesPanel{shared, true});
           ui::View tree = ui::View(TraceViewerTreePanel{shared})
                               .frame(shown ? widths.treeWidth : widths.treeWidthWithoutDetail, std::nullopt, ui::Alignment::topLeading());
           ui::View detail = ui::View(TraceViewerDetailPanel{shared}).frame(TraceViewerPanelWidths::detail, std::nullopt);
           // Over the tree's right side the rows under it stay where they are.
           ui::View over = ui::HStack(0, {divider(), detail})
                               .frame(TraceViewerPanelWidths::detail + TraceViewerPanelWidths::divider, std::nullopt)
                               .laysOverOnPurpose();
           ui::Views besideTree;
           if (shown && !widths.detailOverTree) besideTree = {divider(), detail};
           return ui::HStack(ui::VAlign::center, 0,
                             {list.frame(widths.tracesWidth, std::nullopt), divider(),
                              withDetail(tree, std::move(besideTree), shown && widths.detailOverTree ? std::optional(over) : std::nullopt)})
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
         })
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

ui::View traceSurfaceRow(TraceViewerPlaygroundState* state, ui::View middle, double middleMinimum) {
  auto divider = [] { return TraceViewerVDivider().background(TraceViewerTokens::Color::windowBackground); };
  const bool collapsed = state->traceListCollapsed.get();
  const bool showsBeside = state->showsDetail(false), showsOver = state->showsDetail(true);
  return ui::GeometryReader([=](ui::Size size) -> ui::View {
    const double listWidth = collapsed ? TraceViewerTracesRail::width : TraceViewerPanelWidths::traces;
    const double rest = size.width - listWidth - TraceViewerPanelWidths::divider;
    const bool over = rest - TraceViewerPanelWidths::divider - TraceViewerPanelWidths::detail < middleMinimum;
    const bool shown = over ? showsOver : showsBeside;
    ui::View list = collapsed ? ui::View(TraceViewerTracesRail{state}) : ui::View(TraceViewerTracesPanel{state, true});
    ui::View detail = ui::HStack(0, {divider(), ui::View(TraceViewerDetailPanel{state}).frame(TraceViewerPanelWidths::detail, std::nullopt)});
    ui::View centre = middle.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    ui::Views besideCentre;
    if (shown && !over) besideCentre.push_back(detail);
    ui::View rightSide = withDetail(centre, std::move(besideCentre), shown && over ? std::optional(detail.laysOverOnPurpose()) : std::nullopt);
    return ui::HStack(0, {list.frame(listWidth, std::nullopt), divider(), rightSide.frame(std::max(0.0, rest), std::nullopt)})
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
  });
}

}  // namespace skorvel
