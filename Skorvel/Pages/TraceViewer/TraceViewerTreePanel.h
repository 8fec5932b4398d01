#pragma once
// The middle panel: the active trace's agent block, the span search and the indented span table
// with tree guides and waterfall bars. Rows are built only while they show.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

struct TraceViewerTreePanel {
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerTreePanel&) const = default;
};

}  // namespace skorvel
