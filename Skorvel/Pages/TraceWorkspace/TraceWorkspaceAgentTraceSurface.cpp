#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceAgentTraceSurface.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// The graph's steps stand at their full width in this much: beside the open detail the list
// collapses only where the middle would be narrower.
constexpr double graphWidth = AgentTraceLayoutEngine::rowWidth + 2 * AgentTraceLayoutEngine::margin;

}  // namespace

ui::View TraceWorkspaceAgentTraceSurface::body(ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  std::optional<zolva::tracekit::Trace> trace;
  if (traceViewerState->backing().isLive()) trace = traceViewerState->activeLiveTrace();
  ui::View middle;
  if (trace) {
    auto state = traceViewerState;
    middle = ui::View(AgentTraceView{*trace, [state](const zolva::tracekit::TelemetrySpan& span) { state->openSpan(span.spanId.text()); },
                                     [app, shown = *trace] {
                                       app->selectTrace(shown);
                                       (void)app->evaluations().createEvalSetFromSelectedTrace();
                                     },
                                     {}, false, AgentTracePerformanceMode::full})
                 .id(trace->id());
  } else if (app->isReceiverRunning()) {
    middle = ui::View(LinearRouteEmptyState{"antenna.radiowaves.left.and.right", "Agent trace", "Waiting for spans",
                                            "The OTLP receiver is listening. Instrument an agent run to stream the execution graph into this view.",
                                            std::nullopt, {}});
  } else {
    middle = ui::View(LinearRouteEmptyState{"point.3.filled.connected.trianglepath.dotted", "Agent trace", "Select a trace",
                                            "Choose a trace from the workspace list to inspect its agent execution graph.", std::nullopt, {}});
  }
  return traceSurfaceRow(traceViewerState.get(), middle, graphWidth)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(TraceViewerTokens::Color::windowBackground);
}

}  // namespace skorvel
