#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"

#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Components/CommandCenterTopToolbar.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Pages/TraceWorkspace/TraceDiagnosticsView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceAgentTraceSurface.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceEventsSurface.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceTimelineSurface.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View TraceWorkspaceRouteView::body(ui::Context& ctx) const {
  AppState* app = &ctx.environment<AppState>();
  const TraceWorkspaceSurface surface = app->traceWorkspaceSurface;
  ui::Binding<TraceWorkspaceSurface> selectedSurface{[app] { return app->traceWorkspaceSurface.get(); },
                                                     [app](TraceWorkspaceSurface v) { app->traceWorkspaceSurface = v; }};
  ui::View content;
  switch (surface) {
    case TraceWorkspaceSurface::tree: content = ui::View(TraceViewerView{traceViewerState.get()}); break;
    case TraceWorkspaceSurface::timeline: content = ui::View(TraceWorkspaceTimelineSurface{traceViewerState}); break;
    case TraceWorkspaceSurface::events: content = ui::View(TraceWorkspaceEventsSurface{traceViewerState}); break;
    case TraceWorkspaceSurface::agentTrace: content = ui::View(TraceWorkspaceAgentTraceSurface{traceViewerState}); break;
    case TraceWorkspaceSurface::diagnostics: content = ui::View(TraceDiagnosticsView{}); break;
  }
  const std::string surfaceTitle(title(surface));
  ui::View header(shell::CommandCenterTopToolbar{
      std::string(systemImage(surface)), "Traces", surfaceTitle, TraceViewerTokens::Color::accent,
      {ui::View(shell::CommandCenterToolbarMetric{"Traces", std::to_string(traceViewerState->traceItems().size())}),
       ui::View(shell::CommandCenterToolbarMetric{"Mode", surfaceTitle})},
      std::nullopt});
  ui::View page = ui::VStack(ui::HAlign::center, 0,
                             {header, ui::View(TraceWorkspaceCommandHeader{traceViewerState, selectedSurface, clock}),
                              ui::View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairline}),
                              // Each surface is its own branch, so its view state starts afresh when chosen.
                              ui::Switch(std::size_t(surface), {std::size_t(surface) == 0 ? content : ui::EmptyView(),
                                                                 std::size_t(surface) == 1 ? content : ui::EmptyView(),
                                                                 std::size_t(surface) == 2 ? content : ui::EmptyView(),
                                                                 std::size_t(surface) == 3 ? content : ui::EmptyView(),
                                                                 std::size_t(surface) == 4 ? content : ui::EmptyView()})});
  // Ctrl+F: the span search while the span tree has focus, else the trace search.
  TraceViewerPlaygroundState* st = traceViewerState.get();
  ui::View focusSearch = ui::Button("", [st] { st->focusSearch(); })
                             .keyboardShortcut(ui::KeyEquivalent('f'), ui::EventModifiers::command)
                             .frame(0, 0)
                             .opacity(0)
                             .accessibilityHidden();
  page = ui::ZStack(ui::Alignment::topLeading(), {page, focusSearch});
  return ui::View(LinearRouteCanvas{TraceViewerTokens::Color::windowBackground, true, 0.012, page})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(TraceViewerTokens::Color::panelBackground);
}

}  // namespace skorvel
