#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceSurfaceTitle.h"

#include "Platform/UI/Text.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View traceWorkspaceSurfaceTitle(const std::string& name) {
  return ui::Text(name)
      .font(TraceViewerTokens::Font::titleLarge)
      .foreground(TraceViewerTokens::Color::textPrimary)
      .lineLimit(1)
      .truncationMode(ui::TruncationMode::middle)
      .cutsOnPurpose()
      .help(name);
}

}  // namespace skorvel
