#pragma once
// The Timeline surface: the trace list, the runway of the active trace (header, metric tiles,
// legend, ruler, waterfall with lane labels) and the span detail panel.
#include <memory>

#include "Platform/UI/Component.h"
#include "Skorvel/TraceWorkspace/Model/TimelineRunwaySummary.h"
#include "Skorvel/TraceWorkspace/Views/StandIn/TraceViewerStandIn.h"

namespace skorvel {

struct TraceWorkspaceTimelineSurface {
  std::shared_ptr<workspace_standin::TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The middle column. Its lane model and summary are kept per trace id and traces generation, so
// hovering, zooming and selecting never rebuild them.
struct TraceWorkspaceTimelineRunway {
  std::shared_ptr<workspace_standin::TraceViewerPlaygroundState> traceViewerState;
  std::int64_t markerLimit = 1200;
  platform::ui::Binding<double> zoomScale;

  struct State {
    std::string traceId;
    std::uint64_t generation = 0;
    std::shared_ptr<const TimelineViewModel> viewModel;
    TraceWorkspaceTimelineSummary summary;
    std::int64_t summaryLimit = -1;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
