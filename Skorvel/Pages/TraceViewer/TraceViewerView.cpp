#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

#include <algorithm>

#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerSpanRow.h"

#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTreePanel.h"

namespace skorvel {

namespace ui = platform::ui;

TraceViewerPanelWidths TraceViewerPanelWidths::fitting(double rowWidth) {
  TraceViewerPanelWidths out;
  double shortfall = SpanColumns::allColumnsWidth - (rowWidth - dividers - traces - detail);
  if (!(shortfall > 0)) return out;
  const double fromDetail = std::min(shortfall, detail - detailMinimum);
  out.detailWidth -= fromDetail;
  shortfall -= fromDetail;
  out.tracesWidth -= std::min(shortfall, traces - tracesMinimum);
  return out;
}

ui::View TraceViewerView::body(ui::Context&) const {
  // Each panel paints its own opaque background; only the translucent hairlines between them
  // stand on the window's colour, so the whole window is not filled a second time under them.
  auto divider = [] { return TraceViewerVDivider().background(TraceViewerTokens::Color::windowBackground); };
  TraceViewerPlaygroundState* shared = state;
  return ui::GeometryReader([shared, divider](ui::Size size) -> ui::View {
           const TraceViewerPanelWidths widths = TraceViewerPanelWidths::fitting(size.width);
           return ui::HStack(ui::VAlign::center, 0,
                             {ui::View(TraceViewerTracesPanel{shared}).frame(widths.tracesWidth, std::nullopt), divider(),
                              ui::View(TraceViewerTreePanel{shared})
                                  .frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                              divider(), ui::View(TraceViewerDetailPanel{shared}).frame(widths.detailWidth, std::nullopt)})
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
         })
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

}  // namespace skorvel
