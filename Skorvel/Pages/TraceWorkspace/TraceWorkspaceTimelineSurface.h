#pragma once
// The Timeline surface: the trace list, the runway of the active trace (header, metric tiles,
// legend, ruler, waterfall with lane labels) and the span detail panel.
#include <memory>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/TraceWorkspace/Model/TimelineRunwaySummary.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDetailPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDividers.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTokens.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTracesPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerView.h"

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
