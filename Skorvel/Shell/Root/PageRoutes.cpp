/*
 * Builds the view for each page from the route context. State that must outlive a page switch sits
 * behind shared pointers in `route.shell`: the trace and intelligence states are made here on the
 * first visit and reused on later builds, while the flywheel state already exists when the shell
 * state is made. Views receive the controller, and most of these states, as raw pointers, so the
 * owners must outlive the views. The workspace route differs by copying the session on each build.
 */
#include "Skorvel/Shell/Root/PageRoutes.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Dashboard/ZolvaDashboardView.h"
#include "Skorvel/Shell/PageLabels.h"
#include "Skorvel/Pages/Evals/EvalLinearProductionRoute.h"
#include "Skorvel/Pages/Flywheel/Route/FlywheelProductionRouteView.h"
#include "Skorvel/Models/Intelligence/FailingIntelligenceAPIClient.h"
#include "Skorvel/Pages/Intelligence/IntelligenceProductionRouteView.h"
#include "Skorvel/Pages/ProjectManagement/APIKeysProductionRouteView.h"
#include "Skorvel/Pages/Settings/SettingsLinearVariant.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Pages/TraceWorkspace/TraceViewerSelectionSync.h"
#include "Skorvel/Pages/TraceWorkspace/TraceWorkspaceRouteView.h"
#include "Skorvel/Pages/TraceWorkspace/TraceDiagnosticsView.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"

namespace skorvel::shell {

namespace ui = platform::ui;

ui::View pagePlaceholder(AppPage page) {
  return ui::VStack(10,
                    {ui::Image(std::string(iconName(page)))
                         .font(ui::Font::system(28, ui::FontWeight::medium))
                         .foreground(domainColor(page)),
                     ui::Text(std::string(label(page))).font(Zolva::Font::displayMd).foreground(Zolva::Linear::Color::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// Each route below is the one place its page is wired into the window.

ui::View dashboardRoute(const PageRouteContext&) { return ui::View(ZolvaDashboardView{.focusSessions = false}); }

// Same view as the dashboard; only `focusSessions` tells the two pages apart.
ui::View sessionsRoute(const PageRouteContext&) { return ui::View(ZolvaDashboardView{.focusSessions = true}); }

// The workspace keeps one live trace viewer state and copies the application's selection into it.
ui::View traceWorkspaceRoute(const PageRouteContext& route, AppPage) {
  // Made once, since a new state on each build would drop whatever the viewer had built up.
  if (!route.shell.traceViewer) {
    route.shell.traceViewer =
        std::make_shared<TraceViewerPlaygroundState>(TraceViewerPlaygroundState::Backing::live(route.app));
    route.shell.traceViewerCreated = true;
  }
  // Runs on every build, not just the first, so a selection made on another page reaches a viewer
  // that already exists. It must follow the creation above, because the pointer is dereferenced
  // here.
  syncTraceViewerSelection(route.app, *route.shell.traceViewer);
  return ui::View(TraceWorkspaceRouteView{route.shell.traceViewer, {}});
}

// Nothing is fetched until the route configures the state for the sign-in and loads it.
ui::View intelligenceRoute(const PageRouteContext& route) {
  if (!route.shell.intelligenceWorkspaceState)
    route.shell.intelligenceWorkspaceState = std::make_shared<IntelligenceWorkspaceState>(
        std::make_shared<FailingIntelligenceAPIClient>(IntelligenceAPIError::of(IntelligenceAPIError::Kind::invalidBaseURL)),
        "");
  // The view gets a raw pointer; the shared pointer in `route.shell` keeps the state alive.
  return ui::View(IntelligenceProductionRouteView{route.shell.intelligenceWorkspaceState.get(), &route.auth});
}

ui::View evalsRoute(const PageRouteContext&) { return ui::View(EvalLinearProductionRoute{}); }

ui::View flywheelRoute(const PageRouteContext& route) {
  return ui::View(FlywheelProductionRouteView{route.shell.flywheel.get(), &route.auth});
}

ui::View workspaceRoute(const PageRouteContext& route) {
  // The handler below captures this pointer by value, because it can run after the build, when the
  // route context is no longer valid.
  AppAuthController* auth = &route.auth;
  std::optional<AppSessionSnapshot> session;
  // A null session leaves the optional empty; otherwise the view gets its own copy, not a pointer
  // into the controller.
  if (const AppSessionSnapshot* current = auth->session()) session = *current;
  return ui::View(WorkspaceVercelDeployVariant{route.app.workspacePlaygroundLayout.get(), std::move(session), auth->currentEntitlements(),
                                               [auth](const std::string& id) { auth->selectWorkspace(id); }});
}

ui::View apiKeysRoute(const PageRouteContext& route) { return ui::View(APIKeysProductionRouteView{&route.auth}); }

ui::View debugRoute(const PageRouteContext&) { return ui::View(TraceDiagnosticsView{}); }

ui::View settingsRoute(const PageRouteContext&) {
  return ui::View(SettingsLinearVariant{SettingsLinearVariant::Mode::production()});
}

}  // namespace skorvel::shell
