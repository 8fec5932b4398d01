#include "Skorvel/Pages/Intelligence/IntelligenceProductionRouteView.h"

#include "Skorvel/Models/Intelligence/IntelligenceProductionRoute.h"
#include "Skorvel/Pages/Intelligence/IntelligenceWorkspaceView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pc = platform::concurrency;

namespace {

// Its arguments live in its own frame: the view that started it may be rebuilt meanwhile.
pc::Task<void> configureAndLoad(IntelligenceWorkspaceState* state, AppAuthController* auth) {
  IntelligenceProductionRoute::configure(*state, *auth);
  co_await state->load();
}

}  // namespace

ui::View IntelligenceProductionRouteView::body(ui::Context&) const {
  const std::string identity = IntelligenceProductionRoute::routeIdentity(auth->phase());
  IntelligenceWorkspaceState* page = state;
  AppAuthController* session = auth;
  return ui::View(IntelligenceWorkspaceView{})
      .environment(*state)
      .task(ui::AnyValue(identity), [page, session] { return configureAndLoad(page, session); });
}

}  // namespace skorvel
