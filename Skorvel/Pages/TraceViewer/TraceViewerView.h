#pragma once
// The tree surface of the trace workspace: the traces panel (290 wide), the span tree panel
// (takes the rest) and the span detail panel (440 wide), side by side over one shared state.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

struct TraceViewerView {
  static constexpr double tracesPanelWidth = 290;
  static constexpr double detailPanelWidth = 440;
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerView&) const = default;
};

}  // namespace skorvel
