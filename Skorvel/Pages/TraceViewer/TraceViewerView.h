#pragma once
// The tree surface of the trace workspace: the traces panel (290 wide), the span tree panel
// (takes the rest) and the span detail panel (440 wide), side by side over one shared state.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

// How the three panels share a row `rowWidth` wide, so the span tree can show its names whole
// (`wantedName`, the widest name cell). What gives way, in order: the tree header's search
// narrows (the tree panel's own); the trace list collapses to the rail, by the user's choice
// (Ctrl+Shift+L) or when the tree beside it could not give names 240 points; the detail opens
// over the tree's right side when beside it the tree could not show the names whole with a
// 120-point waterfall (with the whole list, a window below about 1,700 points; with the rail,
// below about 1,450); then the tree's columns give way (SpanColumns).
struct TraceViewerPanelWidths {
  static constexpr double traces = 290, detail = 440, divider = 1;
  bool tracesCollapsed = false;
  bool detailOverTree = false;
  double tracesWidth = traces;  // the list's or the rail's
  // The tree panel's width while the detail shows, and while it does not.
  double treeWidth = 0, treeWidthWithoutDetail = 0;
  static TraceViewerPanelWidths fitting(double rowWidth, double wantedName, bool collapsedByUser);
  friend bool operator==(const TraceViewerPanelWidths&, const TraceViewerPanelWidths&) = default;
};

// The row of the other trace surfaces (timeline, events, agent trace): the trace list (or its
// rail), `middle`, and the detail beside it, or over the middle's right side where beside it the
// middle would be narrower than `middleMinimum`. The detail shows as on the tree surface.
platform::ui::View traceSurfaceRow(TraceViewerPlaygroundState* state, platform::ui::View middle, double middleMinimum = 480);

struct TraceViewerView {
  static constexpr double tracesPanelWidth = TraceViewerPanelWidths::traces;
  static constexpr double detailPanelWidth = TraceViewerPanelWidths::detail;
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerView&) const = default;
};

}  // namespace skorvel
