#pragma once
// The dashboard's trace navigation over the application state: an insight action selects the
// trace and lands on the trace tree page.
#include <optional>

#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class AppState;

class AppStateTraceNavigation final : public DashboardTraceNavigation {
 public:
  explicit AppStateTraceNavigation(AppState& state) : state_(state) {}

  void selectTrace(const std::optional<zolva::tracekit::Trace>& trace) override;
  bool isOnTraceTreePage() const override;
  void openTraceTreePage() override;
  bool showingMissionControl() const override;
  void setShowingMissionControl(bool showing) override;

 private:
  AppState& state_;
};

}  // namespace skorvel
