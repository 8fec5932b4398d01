#pragma once
// The waterfall of one trace: a row per lane, a rounded bar per span, dashed elbows from parents
// to children and the span events as markers, in a view that scrolls both ways. It paints only
// the part on show, highlights the bar under the pointer, outlines the selected span, zooms by
// pinch and Ctrl +/-/0, and offers each bar to accessibility as a button, made on demand.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/CachedCanvas.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/TraceWorkspace/TimelineEventMarkers.h"
#include "Skorvel/Models/TraceWorkspace/TimelineLayout.h"
#include "Skorvel/Pages/TraceWorkspace/TimelineCanvasDrawing.h"

namespace skorvel {

struct TraceTimelineCanvasView {
  std::shared_ptr<const TimelineViewModel> viewModel;
  std::optional<zolva::tracekit::TelemetrySpanId> selectedSpanId;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  std::int64_t maxEventMarkers = 1200;
  platform::ui::Binding<double> zoomScale;
  TimelineCanvasMetrics metrics;
  // What the canvas has done since it appeared, for tests that a frame did no more than it must.
  struct Counters {
    std::uint64_t bodies = 0;    // renders of the view
    std::uint64_t pictures = 0;  // drawings of the bars' kept picture
  };
  std::shared_ptr<Counters> counters;
  // Laid over the leading side, moved up and down with the bars (a lane's label stays beside its
  // lane) but not sideways; the marker badge lies over it. Made for how far from the leading edge
  // each lane's label may reach: to its lane's first bar's end (inside the canvas) where that bar
  // starts under the labels, so the label uses the bar's room, else to `laneLabelsReach`.
  using LaneLabelEnds = std::shared_ptr<const std::vector<double>>;
  std::function<platform::ui::View(LaneLabelEnds)> laneLabels;
  // The scroll of the bars, when views outside the canvas (the ruler above it) follow it; else
  // the canvas keeps its own.
  std::optional<platform::ui::ScrollProxy> scroll;
  // How far from the leading edge the lane labels reach. A lane's first bar that starts before
  // that leaves its name to the lane's label, which is that name: drawn too, it would show from
  // under the label, cut where the label ends.
  double laneLabelsReach = 0;

  // What the canvas built for its current inputs; rebuilt only when the trace (its view model),
  // the width, the zoom, the marker limit or the lane labels' reach changes. The connector index and the marker sources
  // do not depend on the width or the zoom: they are kept while the view model stays.
  struct Built {
    const TimelineViewModel* viewModel = nullptr;
    std::shared_ptr<const TimelineViewModel> keepAlive;
    double containerWidth = -1, zoom = -1;
    // The seconds the layout's axis stands for: a live run's grows with the clock.
    double axisLength = -1;
    std::int64_t limit = -1;
    double laneLabelsReach = 0;
    TimelineLayout layout;
    LaneLabelEnds laneLabelEnds;
    TimelineMarkerRendering markers;
    std::shared_ptr<const TimelineConnectorIndex> connectors;
    std::shared_ptr<const TimelineMarkerSources> markerSources;
    std::shared_ptr<TimelineDrawingCache> drawing = sharedTimelineDrawingCache();
    std::uint64_t rebuilds = 0;
  };
  // The bar under the pointer lives outside the view state: a change only repaints.
  struct State {
    std::shared_ptr<std::optional<std::uint64_t>> hoveredSpanId = std::make_shared<std::optional<std::uint64_t>>();
    std::shared_ptr<Built> built = std::make_shared<Built>();
    platform::ui::CanvasRepaint repaint;
    platform::ui::ScrollProxy scroll;
    // The bar the keys last selected, brought into view once per request.
    std::uint64_t revealRequest = 0;
    platform::ui::Rect revealedBar;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  static constexpr const char* accessibilityHint =
      "Displays span bars in a waterfall layout. Use VoiceOver to navigate individual spans.";
};

}  // namespace skorvel
