#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"

#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View TraceViewerVDivider() {
  return ui::Rectangle().fill(TraceViewerTokens::Color::divider).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity});
}

ui::View TraceViewerHDivider() {
  return ui::Rectangle().fill(TraceViewerTokens::Color::divider).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1});
}

}  // namespace skorvel
