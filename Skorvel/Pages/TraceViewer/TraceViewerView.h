#pragma once
// The tree surface of the trace workspace: the traces panel (290 wide), the span tree panel
// (takes the rest) and the span detail panel (440 wide), side by side over one shared state.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

// The widths of the two side panels in a row `rowWidth` wide. They keep 290 and 440 while the
// tree between them holds every column of its table; narrower, the detail panel gives way first
// (down to 390, where its blocks still fit) and then the traces panel (down to 220), and only then does the tree drop columns.
struct TraceViewerPanelWidths {
  static constexpr double traces = 290, detail = 440, tracesMinimum = 220, detailMinimum = 390, dividers = 2;
  double tracesWidth = traces;
  double detailWidth = detail;
  static TraceViewerPanelWidths fitting(double rowWidth);
  friend bool operator==(const TraceViewerPanelWidths&, const TraceViewerPanelWidths&) = default;
};

struct TraceViewerView {
  static constexpr double tracesPanelWidth = TraceViewerPanelWidths::traces;
  static constexpr double detailPanelWidth = TraceViewerPanelWidths::detail;
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerView&) const = default;
};

}  // namespace skorvel
