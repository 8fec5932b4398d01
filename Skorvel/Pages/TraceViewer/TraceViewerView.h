#pragma once
// The tree surface of the trace workspace: the traces panel (290 wide), the span tree panel
// (takes the rest) and the span detail panel (440 wide), side by side over one shared state.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

// How the three panels share a row `rowWidth` wide. The detail always lies beside the tree, never
// over it: the tree takes what the list and the detail leave. What gives way, in order: the tree
// header's search narrows (the tree panel's own); the trace list collapses to the rail, by the
// user's choice (Ctrl+Shift+L) or when the tree beside it (and beside the detail, when that shows)
// could not give names 240 points beside the narrowest waterfall; then the tree's columns give way
// (SpanColumns), so that each row keeps its duration and status.
// Unless the user opened it, the detail shows only where beside it the tree, with the list as it
// is without the detail, could show the names whole with a 120-point waterfall (`detailCrowdsTree`
// false: with the whole list, a window above about 1,700 points; with the rail, above about 1,450).
struct TraceViewerPanelWidths {
  static constexpr double traces = 290, detail = 440, divider = 1;
  // The list (or its rail) and the tree, with the detail beside them or without it.
  struct Columns {
    bool tracesCollapsed = false;
    double tracesWidth = traces;
    double treeWidth = 0;
    friend bool operator==(const Columns&, const Columns&) = default;
  };
  Columns withoutDetail, withDetail;
  bool detailCrowdsTree = false;
  const Columns& columns(bool showsDetail) const { return showsDetail ? withDetail : withoutDetail; }
  static TraceViewerPanelWidths fitting(double rowWidth, double wantedName, bool collapsedByUser);
  friend bool operator==(const TraceViewerPanelWidths&, const TraceViewerPanelWidths&) = default;
};

// The row of the other trace surfaces (timeline, events, agent trace): the trace list (or its
// rail), `middle`, and the detail beside it; the middle takes the width the others leave. The
// list collapses to the rail when beside the open detail the middle would be narrower than
// `middleMinimum`; unless the user opened it, the detail shows only where the middle keeps that
// width beside it with the list as it is.
platform::ui::View traceSurfaceRow(TraceViewerPlaygroundState* state, platform::ui::View middle, double middleMinimum = 480);

struct TraceViewerView {
  static constexpr double tracesPanelWidth = TraceViewerPanelWidths::traces;
  static constexpr double detailPanelWidth = TraceViewerPanelWidths::detail;
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerView&) const = default;
};

}  // namespace skorvel
