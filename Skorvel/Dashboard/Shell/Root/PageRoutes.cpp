/*
 * Builds the view shown for each page of the window. Most routes return the same centred
 * placeholder, which differs only by the page's icon, colour and label. The trace workspace and
 * debug routes return real views instead. No route reads its context argument here, so these views
 * depend on nothing passed in through it.
 */
#include "Skorvel/Dashboard/Shell/Root/PageRoutes.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Dashboard/Shell/PageLabels.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/TraceWorkspace/Views/TraceDiagnosticsView.h"
#include "Skorvel/TraceWorkspace/Views/TraceWorkspaceHost.h"

namespace skorvel::shell {

namespace ui = platform::ui;

// Icon, tint and title are all looked up from the page value, so a new page needs entries in those
// lookups before it can be shown here. The unbounded maximum size lets the stack fill the page
// area.
ui::View pagePlaceholder(AppPage page) {
  return ui::VStack(10,
                    {ui::Image(std::string(iconName(page)))
                         .font(ui::Font::system(28, ui::FontWeight::medium))
                         .foreground(domainColor(page)),
                     ui::Text(std::string(label(page))).font(Zolva::Font::displayMd).foreground(Zolva::Linear::Color::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// Each route below is the one place its page is wired into the window.

ui::View dashboardRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::dashboard); }

ui::View sessionsRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::sessions); }

// The three pages share one workspace, whose surface AppState holds: the page does not choose it.
ui::View traceWorkspaceRoute(const PageRouteContext&, AppPage) { return ui::View(TraceWorkspaceHost{}); }

ui::View intelligenceRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::intelligence); }

ui::View evalsRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::evals); }

ui::View flywheelRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::flywheel); }

ui::View workspaceRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::workspace); }

ui::View apiKeysRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::apiKeys); }

// The diagnostics view is created without arguments, so the route hands it no data.
ui::View debugRoute(const PageRouteContext&) { return ui::View(TraceDiagnosticsView{}); }

ui::View settingsRoute(const PageRouteContext&) { return pagePlaceholder(AppPage::settings); }

}  // namespace skorvel::shell
