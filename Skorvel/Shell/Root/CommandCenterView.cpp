#include "Skorvel/Shell/Root/CommandCenterView.h"

#include <algorithm>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/UnloadedTraceFilesBanner.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Components/LoadingOverlayView.h"
#include "Skorvel/Shell/CommandCenterTitlebarTabs.h"
#include "Skorvel/Shell/GroupedNavSidebar.h"
#include "Skorvel/Shell/PageLabels.h"
#include "Skorvel/Shell/Root/PageRoutes.h"
#include "Skorvel/Shell/ShellActions.h"
#include "Skorvel/Shell/ShellSettings.h"
#include "Skorvel/Pages/Login/FleetAuthShellView.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel::shell {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::VAlign;

QPainterPath contentFrameBorderPath(const ui::Rect& rc, bool drawsLeadingEdge) {
  const double minX = rc.x, minY = rc.y, maxX = rc.x + rc.width, maxY = rc.y + rc.height;
  const double r = std::max(0.0, std::min({12.0, rc.width / 2, rc.height / 2}));
  auto box = [r](double cx, double cy) { return QRectF(cx - r, cy - r, 2 * r, 2 * r); };
  QPainterPath p;
  if (drawsLeadingEdge) {
    p.moveTo(minX, maxY - r);
    p.arcTo(box(minX + r, maxY - r), 180, 90);
  } else {
    p.moveTo(minX + r, maxY);
  }
  p.lineTo(maxX - r, maxY);
  p.arcTo(box(maxX - r, maxY - r), 270, 90);
  p.lineTo(maxX, minY + r);
  p.arcTo(box(maxX - r, minY + r), 0, 90);
  p.lineTo(minX + r, minY);
  if (drawsLeadingEdge) {
    p.arcTo(box(minX + r, minY + r), 90, 90);
    p.lineTo(minX, maxY - r);
  }
  return p;
}

namespace {

ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

// The offline demo workspace: the built-in demo traces, demo mode on, the badge shown.
void openDemoWorkspace(AppState& app) {
  app.applyDemoData(ZolvaViewerDemoData::make(platform::foundation::currentDate()));
  app.setInvestorMode(true);
}

size_t routeBranch(AppPage page) {
  switch (page) {
    case AppPage::dashboard: return 0;
    case AppPage::sessions: return 1;
    case AppPage::traceTree:
    case AppPage::timeline:
    case AppPage::events: return 2;  // one branch: the trace workspace stays in place
    case AppPage::intelligence: return 3;
    case AppPage::evals: return 4;
    case AppPage::flywheel: return 5;
    case AppPage::workspace: return 6;
    case AppPage::apiKeys: return 7;
    case AppPage::debug: return 8;
    case AppPage::settings: return 9;
  }
  return 0;
}

ui::View routeFor(const PageRouteContext& route, AppPage page) {
  switch (page) {
    case AppPage::dashboard: return dashboardRoute(route);
    case AppPage::sessions: return sessionsRoute(route);
    case AppPage::traceTree:
    case AppPage::timeline:
    case AppPage::events: return traceWorkspaceRoute(route, page);
    case AppPage::intelligence: return intelligenceRoute(route);
    case AppPage::evals: return evalsRoute(route);
    case AppPage::flywheel: return flywheelRoute(route);
    case AppPage::workspace: return workspaceRoute(route);
    case AppPage::apiKeys: return apiKeysRoute(route);
    case AppPage::debug: return debugRoute(route);
    case AppPage::settings: return settingsRoute(route);
  }
  return pagePlaceholder(page);
}

// One branch per destination, so a page keeps its view state while it stays on show and the
// three trace pages share one workspace.
ui::View pageRouter(const PageRouteContext& route, AppPage active) {
  const AppPage byBranch[] = {AppPage::dashboard, AppPage::sessions, AppPage::traceTree, AppPage::intelligence,
                              AppPage::evals,     AppPage::flywheel, AppPage::workspace, AppPage::apiKeys,
                              AppPage::debug,     AppPage::settings};
  const size_t which = routeBranch(active);
  ui::Views branches;
  for (size_t i = 0; i < std::size(byBranch); ++i)
    branches.push_back(i == which ? routeFor(route, i == 2 ? active : byBranch[i]) : ui::EmptyView());
  return ui::Switch(which, std::move(branches));
}

ui::View askVorqDock(AppState* app, bool reduceMotion) {
  ui::View ask = plain(ui::Button(ui::HStack(VAlign::center, 7,
                                             {ui::Image("paperplane").font(ui::Font::system(12, FontWeight::semibold)),
                                              ui::Text("Ask Vorq").font(ui::Font::system(12, FontWeight::medium))})
                                      .foreground(Zolva::Linear::Color::textFaint),
                                  [app, reduceMotion] {
                                    setActivePage(*app, AppPage::dashboard, Zolva::Motion::micro(), reduceMotion);
                                  }))
                     .help("Ask Vorq")
                     .accessibilityLabel("Open Ask Vorq");
  ui::View history = plain(ui::Button(ui::Image("clock.arrow.circlepath")
                                          .font(ui::Font::system(13, FontWeight::semibold))
                                          .foreground(Zolva::Linear::Color::textFaint),
                                      [app] { app->activePage = AppPage::dashboard; }))
                         .help("Ask Vorq history")
                         .accessibilityLabel("Open Ask Vorq history");
  return ui::HStack(VAlign::center, 12, {ask, history}).frame(std::nullopt, 24);
}

constexpr double kUnloadedRowHeight = 22;

// The files of the last trace load that gave no traces, each beside its reason.
ui::View unloadedTraceFileList(const std::vector<UnloadedTraceFile>& files) {
  // The rows hold their own copy: the list may be replaced by the next load before they are laid out.
  ui::View rows = ui::ForEach(files, [](const UnloadedTraceFile& file) { return file.fileName + "\n" + file.reason; },
                              [](const UnloadedTraceFile& file) {
    return ui::HStack(VAlign::firstTextBaseline, 12,
                      {ui::Text(file.fileName)
                           .font(Zolva::Font::dataSm)
                           .foreground(Zolva::Color::text)
                           .lineLimit(1)
                           .frame(ui::FrameBounds{
                               .minWidth = 140, .maxWidth = 220, .alignment = ui::Alignment::leading()}),
                       ui::Text(file.reason)
                           .font(Zolva::Font::caption)
                           .foreground(Zolva::Color::textMuted)
                           .textSelection(true)
                           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})});
  });
  // As tall as its rows up to three of them (more, and a long reason that wraps, scroll). Part of
  // the banner, it pushes the sidebar and the page down rather than covering their tops, and stays
  // short so the sidebar keeps its footer (Settings) in view.
  const double height = std::min<double>(3, static_cast<double>(files.size())) * kUnloadedRowHeight + 10;
  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 6, {rows}).padding(ui::EdgeInsets{0, 42, 10, 16}))
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = height, .maxHeight = height})
      .background(Zolva::Color::error.opacity(0.12))
      .background(Zolva::Color::bg)
      .overlay(ui::Rectangle().fill(Zolva::Color::error.opacity(0.3)).frame(std::nullopt, 1), ui::Alignment::bottom())
      .transition(ui::Transition::opacity());
}

// Only the load's own banner lists its files; another error may have taken its place.
bool listsUnloadedFiles(AppState* app, const std::string& message) {
  const auto& files = app->unloadedTraceFiles();
  return !files.empty() && message == unloadedTraceFilesBanner(files.size());
}

// The open list of the banner's files, shown under the banner's row.
ui::View unloadedFilesPanel(AppState* app, const std::optional<std::string>& error) {
  const bool shown = error && listsUnloadedFiles(app, *error) && app->showsUnloadedTraceFiles.get();
  return ui::If(shown, unloadedTraceFileList(app->unloadedTraceFiles()), ui::EmptyView());
}

ui::View errorBanner(AppState* app, const std::string& message, bool reduceMotion) {
  const bool listable = listsUnloadedFiles(app, message);
  const bool listShown = listable && app->showsUnloadedTraceFiles.get();
  ui::View toggle = plain(ui::Button(ui::Text(listShown ? "Hide files" : "Show files")
                                         .font(Zolva::Font::caption)
                                         .foreground(Zolva::Color::accent),
                                     [app] { app->showsUnloadedTraceFiles = !app->showsUnloadedTraceFiles.peek(); }))
                        .accessibilityLabel(listShown ? "Hide the files that could not be loaded"
                                                      : "Show the files that could not be loaded");
  ui::View row = ui::HStack(
      VAlign::center, 10,
      {ui::Image("exclamationmark.triangle.fill").font(Zolva::Font::body).foreground(Zolva::Color::error),
       ui::Text(message).font(Zolva::Font::caption).foreground(Zolva::Color::text).lineLimit(2),
       ui::If(listable, toggle, ui::EmptyView()),
       ui::Spacer(),
       plain(ui::Button(ui::Image("xmark").font(Zolva::Font::labelXs).foreground(Zolva::Color::textFaint),
                        [app, reduceMotion] {
                          if (reduceMotion) app->dismissErrorMessage();
                          else ui::withAnimation(Zolva::Motion::standard(), [app] { app->dismissErrorMessage(); });
                        }))
           .accessibilityLabel("Dismiss error")});
  return ui::VStack(ui::HAlign::leading, 0, {row.padding(16, 10)})
      .background(Zolva::Color::error.opacity(0.12))
      .background(Zolva::Color::bg)
      .overlay(ui::Rectangle().fill(Zolva::Color::error.opacity(0.3)).frame(std::nullopt, 1), ui::Alignment::bottom())
      .transition(ui::Transition::move(ui::Edge::top).combined(ui::Transition::opacity()));
}

ui::View demoBadge(double belowBanner) {
  const ui::Color cyan = colorFromHex("22D3EE");
  return ui::Text("Investor Demo")
      .font(ui::Font::system(10, FontWeight::medium, ui::FontDesign::monospaced))
      .foreground(cyan)
      .padding(8, 4)
      .background(cyan.opacity(0.15))
      .overlay(ui::RoundedRectangle(4).strokeBorder(cyan.opacity(0.3), 1))
      .clipShape(ui::RoundedRectangle(4))
      .padding(ui::EdgeInsets{52 + belowBanner, 0, 0, 20})
      .transition(ui::Transition::opacity().combined(ui::Transition::scaleTo(0.00001)));
}

ui::View authenticatedShell(const PageRouteContext& route) {
  AppState* app = &route.app;
  AppAuthController* auth = &route.auth;
  const bool reduceMotion = route.reduceMotion;
  const bool collapsed = app->sidebarCollapsed;
  const AppPage active = app->activePage;

  ui::View frameBorder = ui::PathShape([collapsed](const ui::Rect& r) { return contentFrameBorderPath(r, collapsed); })
                             .stroke(Zolva::Linear::Color::hairline, ui::StrokeStyle{1});
  ui::View contentFrame = pageRouter(route, active)
                              .environment(*route.shell.flywheel)
                              .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                              .background(Zolva::Linear::Color::canvas)
                              .clipShape(ui::RoundedRectangle(12))
                              .overlay(frameBorder)
                              .padding(ui::EdgeInsets{0, collapsed ? CommandCenterView::pageInset : 0.0, 0, CommandCenterView::pageInset})
                              .layoutPriority(1);
  ui::View bottomFrameBar = ui::HStack(VAlign::center, 0, {ui::Spacer(0), askVorqDock(app, reduceMotion)})
                                .frame(std::nullopt, CommandCenterView::dockHeight)
                                .padding(ui::EdgeInsets{0, collapsed ? CommandCenterView::pageInset : 0.0, 0, 18});
  ui::View contentColumn = ui::VStack(0, {contentFrame, bottomFrameBar})
                               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  ui::View sidebar = ui::If(!collapsed,
                            ui::View(GroupedNavSidebar{})
                                .frame(CommandCenterView::sidebarWidth, std::nullopt)
                                .transition(ui::Transition::move(ui::Edge::leading).combined(ui::Transition::opacity())),
                            ui::EmptyView());
  const auto& error = app->errorMessage.get();
  const bool loading = app->isLoading() && app->traces().empty();
  // The banner sits under the tab row and pushes the shell down rather than covering the tabs,
  // the sidebar header or the page's own header.
  ui::View banner = ui::If(error.has_value(), errorBanner(app, error.value_or(""), reduceMotion), ui::EmptyView());
  ui::View badge = ui::If(app->isInvestorMode(), demoBadge(error.has_value() ? CommandCenterView::errorBannerHeight : 0), ui::EmptyView());

  ui::View content = ui::VStack(0, {ui::View(CommandCenterTitlebarTabs{})
                                        .frame(std::nullopt, CommandCenterView::tabRowHeight)
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                                        .background(Zolva::Color::bg),
                                    banner, unloadedFilesPanel(app, error),
                                    ui::HStack(VAlign::center, 0, {sidebar, contentColumn.layoutPriority(1)})
                                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                                        .layoutPriority(1)});

  return content.background(Zolva::Color::bg)
      .overlay(ui::View(LoadingOverlayView{"Loading traces\u2026", loading}))
      .overlay(badge, ui::Alignment::topTrailing())
      .onAppear([app, auth] {
        // A restored demo session goes back to the offline demo data; its placeholder tokens
        // never reach a network client.
        const AppSessionSnapshot* s = auth->session();
        if (s && isDemoSession(*s) && !app->isDemoMode()) openDemoWorkspace(*app);
      })
      .onKeyPress([app, reduceMotion](const ui::KeyPress& k) {
        if (k.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
        if (k.key == ui::KeyEquivalent('\\')) {
          if (!ui::has(k.modifiers, ui::EventModifiers::command)) return ui::KeyResult::ignored;
          bool next = !app->sidebarCollapsed.peek();
          if (reduceMotion) app->sidebarCollapsed = next;
          else ui::withAnimation(Zolva::Motion::smooth(), [app, next] { app->sidebarCollapsed = next; });
          return ui::KeyResult::handled;
        }
        if (k.key == ui::KeyEquivalent(ui::KeyEquivalent::escape)) {
          if (app->inspectedSession()) {
            app->setInspectedSession(std::nullopt);
            return ui::KeyResult::handled;
          }
          if (app->errorMessage.peek()) {
            if (reduceMotion) app->dismissErrorMessage();
            else ui::withAnimation(Zolva::Motion::standard(), [app] { app->dismissErrorMessage(); });
            return ui::KeyResult::handled;
          }
        }
        return ui::KeyResult::ignored;
      });
}

}  // namespace

std::optional<std::string> CommandCenterView::handleInvestorSignIn(const std::string& email, const std::string& password,
                                                                  const InvestorAccessController& controller, AppState& app,
                                                                  AppAuthController& auth) {
  auto match = controller.validate(email, password);
  if (!match) return std::string(invalidInvestorCredentialsMessage);
  auth.persist(makeDemoSession(*match, auth.now()));
  if (!auth.isAuthenticated()) return auth.lastErrorMessage().value_or(AppAuthController::saveFailedMessage);
  openDemoWorkspace(app);
  return std::nullopt;
}

ui::View CommandCenterView::body(State& s, ui::Context& ctx) const {
  if (!s.investorAccessController)
    s.investorAccessController = std::make_shared<InvestorAccessController>(
        credentials.empty() ? configuredInvestorCredentials() : credentials);
  AppState* app = &ctx.environment<AppState>();
  AppAuthController* auth = &ctx.environment<AppAuthController>();
  static const ShellSettings fallback;
  const ShellSettings* found = ctx.environmentIfPresent<ShellSettings>();
  const ShellSettings& settings = found ? *found : fallback;
  const bool reduceMotion = ctx.env().reduceMotion;

  // Text fields take the theme's surface, border and text colours.
  const ZolvaThemeManager* theme = ctx.environmentIfPresent<ZolvaThemeManager>();
  const ZolvaResolvedPalette& palette = theme ? theme->palette() : ZolvaThemeManager::glassPalette();
  const ui::EnvironmentValues::TextFieldColors fields{palette.surface1, palette.border, palette.textFaint, palette.text};
  auto themed = [fields](ui::View v) {
    return v.transformEnvironment([fields](ui::EnvironmentValues& e) { e.textFieldColors = fields; });
  };
  const bool gated = settings.isAccountGateEnabled() && !auth->isAuthenticated();
  if (gated) {
    auto controller = s.investorAccessController;
    return themed(ui::If(true,
                         ui::View(FleetAuthShellView{[controller, app, auth](std::string email, std::string password) {
                           return handleInvestorSignIn(email, password, *controller, *app, *auth);
                         }}),
                         ui::EmptyView()));
  }
  const PageRouteContext route{*app, *auth, s, ctx.state(s), ctx, reduceMotion};
  return themed(ui::If(false, ui::EmptyView(), authenticatedShell(route)));
}

std::shared_ptr<FlywheelWorkspaceState> CommandCenterView::makeInitialFlywheelState() {
  return std::make_shared<FlywheelWorkspaceState>(
      std::make_shared<FailingFlywheelAPIClient>(FlywheelAPIError::of(FlywheelAPIError::Kind::invalidBaseURL)), "");
}

}  // namespace skorvel::shell
