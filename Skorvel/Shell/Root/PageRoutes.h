#pragma once
// The page router's destinations: one function per page, so each page is wired in one place.
#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppPage.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Auth/AppAuthController.h"
#include "Skorvel/Shell/Root/CommandCenterView.h"

namespace skorvel::shell {

// What a page's route may read: the live state, the sign-in controller and the root view's own
// state (which keeps the page states that outlive a page switch). Valid while the root view builds:
// handlers keep `shellHandle` or the objects themselves, never this struct.
struct PageRouteContext {
  AppState& app;
  AppAuthController& auth;
  CommandCenterView::State& shell;
  platform::ui::StateHandle<CommandCenterView::State> shellHandle;
  platform::ui::Context& ctx;
  bool reduceMotion = false;
};

platform::ui::View dashboardRoute(const PageRouteContext& route);
platform::ui::View sessionsRoute(const PageRouteContext& route);
// Traces, Timeline and Events share one workspace; `page` says which of them is active.
platform::ui::View traceWorkspaceRoute(const PageRouteContext& route, AppPage page);
platform::ui::View intelligenceRoute(const PageRouteContext& route);
platform::ui::View evalsRoute(const PageRouteContext& route);
platform::ui::View flywheelRoute(const PageRouteContext& route);
platform::ui::View workspaceRoute(const PageRouteContext& route);
platform::ui::View apiKeysRoute(const PageRouteContext& route);
platform::ui::View debugRoute(const PageRouteContext& route);
platform::ui::View settingsRoute(const PageRouteContext& route);

// A page whose screen is not part of this window yet shows its symbol and title.
platform::ui::View pagePlaceholder(AppPage page);

}  // namespace skorvel::shell
