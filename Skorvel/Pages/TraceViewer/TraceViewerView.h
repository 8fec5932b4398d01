#pragma once
// The tree surface of the trace workspace: the traces panel (290 wide), the span tree panel
// (takes the rest) and the span detail panel (440 wide), side by side over one shared state.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

// How the three panels share a row `rowWidth` wide. The detail always lies beside the tree, never
// over it: the tree takes what the list and the detail leave. What gives way, in order: the tree
// header's search narrows (the tree panel's own); the trace list collapses to the rail when the
// tree beside it (and beside the detail, when that shows) could not give names 240 points beside
// the narrowest waterfall; then the tree's columns give way (SpanColumns), so that each row keeps
// its duration and status.
// The user's choice wins over the width: collapsed (Ctrl+Shift+L), the list is the rail; shown
// again, the list stays whole and the tree gives way further, as long as beside the open detail it
// keeps `narrowestMiddle`; where it would not, the list is the rail and showing it closes the
// detail (`showingListClosesDetail`).
// Unless the user opened it, the detail shows only where beside it the tree, with the list as it
// is without the detail, could show the names whole with a 120-point waterfall (`detailCrowdsTree`
// false: with the whole list, a window above about 1,700 points; with the rail, above about 1,450).
struct TraceViewerPanelWidths {
  using TraceListChoice = TraceViewerPlaygroundState::TraceListChoice;
  static constexpr double traces = 290, detail = 440, divider = 1;
  // The middle beside the rail and the detail in the smallest window (960 points): every surface
  // reads at this width, none is made for less.
  static constexpr double narrowestMiddle = 222;
  // The list (or its rail) and the tree, with the detail beside them or without it.
  struct Columns {
    bool tracesCollapsed = false;
    double tracesWidth = traces;
    double treeWidth = 0;
    bool showingListClosesDetail = false;  // the rail beside a detail that leaves no room for the list
    friend bool operator==(const Columns&, const Columns&) = default;
  };
  Columns withoutDetail, withDetail;
  bool detailCrowdsTree = false;
  const Columns& columns(bool showsDetail) const { return showsDetail ? withDetail : withoutDetail; }
  static TraceViewerPanelWidths fitting(double rowWidth, double wantedName, TraceListChoice choice);

  // The row of the other trace surfaces (timeline, events, agent trace): the columns, the middle
  // in the tree's place, and whether the detail shows. Unless the user chose, the list collapses to
  // the rail when beside the open detail the middle would be narrower than `middleMinimum`; unless
  // the user opened it, the detail shows only where the middle keeps that width beside it with the
  // list as it is.
  struct SurfaceRow {
    Columns columns;
    bool showsDetail = false;
    friend bool operator==(const SurfaceRow&, const SurfaceRow&) = default;
  };
  static SurfaceRow surfaceRow(double rowWidth, double middleMinimum, TraceListChoice choice, bool showsWhenCrowded, bool showsWhenRoomy);
  friend bool operator==(const TraceViewerPanelWidths&, const TraceViewerPanelWidths&) = default;
};

// The row of the other trace surfaces: the trace list (or its rail), `middle`, and the detail
// beside it, as `TraceViewerPanelWidths::surfaceRow` shares the width.
platform::ui::View traceSurfaceRow(TraceViewerPlaygroundState* state, platform::ui::View middle, double middleMinimum = 480);

struct TraceViewerView {
  static constexpr double tracesPanelWidth = TraceViewerPanelWidths::traces;
  static constexpr double detailPanelWidth = TraceViewerPanelWidths::detail;
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerView&) const = default;
};

}  // namespace skorvel
