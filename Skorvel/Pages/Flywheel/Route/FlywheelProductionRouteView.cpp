#include "Skorvel/Pages/Flywheel/Route/FlywheelProductionRouteView.h"

#include "Skorvel/Pages/Flywheel/Route/FlywheelProductionRoute.h"
#include "Skorvel/Pages/Flywheel/FlywheelWorkspaceView.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View FlywheelProductionRouteView::body(ui::Context&) const {
  // Read while the body is built, so a new phase builds it again and restarts the task.
  const std::string identity = FlywheelProductionRoute::routeIdentity(auth->phase());
  return ui::View(FlywheelWorkspaceView{})
      .environment(*state)
      .task(ui::AnyValue(identity), [state = state, auth = auth] {
        return FlywheelProductionRoute::configureAndLoad(*state, *auth);
      });
}

}  // namespace skorvel
