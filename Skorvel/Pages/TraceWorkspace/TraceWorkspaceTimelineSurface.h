#pragma once
// The Timeline surface: the trace list, the runway of the active trace (header, metric tiles,
// legend, ruler, waterfall with lane labels) and the span detail panel.
#include <memory>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/TraceWorkspace/TimelineRunwaySummary.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

namespace skorvel {

struct TraceWorkspaceTimelineSurface {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

// The middle column. Its lane model and summary are kept per trace id and traces generation, so
// hovering, zooming and selecting never rebuild them.
struct TraceWorkspaceTimelineRunway {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  std::int64_t markerLimit = 1200;
  platform::ui::Binding<double> zoomScale;

  struct State {
    std::string traceId;
    std::uint64_t generation = 0;
    std::shared_ptr<const TimelineViewModel> viewModel;
    TraceWorkspaceTimelineSummary summary;
    std::int64_t summaryLimit = -1;
    platform::ui::ScrollProxy canvasScroll;  // followed by the ruler
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
