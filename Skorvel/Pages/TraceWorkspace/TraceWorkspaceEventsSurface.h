#pragma once
// The Events surface: the trace list, the event stream of the active trace (header tiles,
// category chips, column header, rows) and the span detail panel.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceEventTable.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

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
  std::optional<SpanRun> run;  // while the trace's root runs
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
    TraceWorkspaceEventTextWidths textWidths;  // of `items`
    // The table's scroll, and the row the keys last selected (each new request brings it in).
    platform::ui::ScrollProxy scroll;
    std::uint64_t revealRequest = 0;
    std::size_t revealRow = 0;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
