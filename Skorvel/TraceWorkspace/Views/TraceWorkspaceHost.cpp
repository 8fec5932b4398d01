#include "Skorvel/TraceWorkspace/Views/TraceWorkspaceHost.h"

#include "Skorvel/TraceWorkspace/Views/TraceWorkspaceRouteView.h"

namespace skorvel {

namespace ui = platform::ui;

void TraceWorkspaceHost::syncSelection(AppState& app, TraceViewerPlaygroundState& state) {
  const auto& trace = app.selectedTrace();
  if (trace && trace->id() != state.selectedTraceId.peek()) state.selectTrace(trace->id());
  const auto& span = app.selectedSpan();
  if (span && span->spanId.text() != state.selectedSpanId.peek()) state.selectSpan(span->spanId.text());
}

ui::View TraceWorkspaceHost::body(State& s, ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  if (!s.traceViewerState) {
    s.traceViewerState = std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(*app));
    syncSelection(*app, *s.traceViewerState);
  }
  auto state = s.traceViewerState;
  const std::string traceId = app->selectedTrace() ? app->selectedTrace()->id() : std::string();
  const std::string spanId = app->selectedSpan() ? app->selectedSpan()->spanId.text() : std::string();
  auto sync = [app, state] { syncSelection(*app, *state); };
  return ui::View(TraceWorkspaceRouteView{state, {}})
      .onAppear(sync)
      .onChange(ui::AnyValue(traceId), sync)
      .onChange(ui::AnyValue(spanId), sync);
}

}  // namespace skorvel
