#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTreePanel.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View TraceViewerView::body(ui::Context&) const {
  // Each panel paints its own opaque background; only the translucent hairlines between them
  // stand on the window's colour, so the whole window is not filled a second time under them.
  auto divider = [] { return TraceViewerVDivider().background(TraceViewerTokens::Color::windowBackground); };
  return ui::HStack(ui::VAlign::center, 0,
                    {ui::View(TraceViewerTracesPanel{state}).frame(tracesPanelWidth, std::nullopt), divider(),
                     ui::View(TraceViewerTreePanel{state}).frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .maxHeight = ui::infinity}),
                     divider(), ui::View(TraceViewerDetailPanel{state}).frame(detailPanelWidth, std::nullopt)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

}  // namespace skorvel
