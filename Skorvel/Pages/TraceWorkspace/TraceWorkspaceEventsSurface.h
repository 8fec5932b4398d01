#pragma once
// The Events surface: the trace list, the event stream of the active trace (header tiles,
// category chips, column header, rows) and the span detail panel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/TraceWorkspace/Model/TraceWorkspaceEventItems.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDetailPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerDividers.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTokens.h"
#include "Skorvel/TraceViewer/Views/TraceViewerTracesPanel.h"
#include "Skorvel/TraceViewer/Views/TraceViewerView.h"

namespace skorvel {

struct TraceWorkspaceEventsSurface {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceEventsHeader {
  std::string title;
  TraceViewerSample::SpanStatus status = TraceViewerSample::SpanStatus::ok;
  TraceWorkspaceEventSummary summary{{}};
  std::string selectedSource;
  platform::ui::View body(platform::ui::Context& ctx) const;
};

struct TraceWorkspaceEventsStreamPanel {
  std::shared_ptr<TraceViewerPlaygroundState> traceViewerState;

  struct State {
    std::optional<EventCategory> selectedCategory;
    std::optional<std::string> selectedEventId;
    // The rows of the shown trace, kept per trace id and traces generation.
    std::string traceId;
    std::uint64_t generation = 0;
    std::shared_ptr<const TraceWorkspaceEventItems> items;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
