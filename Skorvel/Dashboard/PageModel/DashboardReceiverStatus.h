#pragma once
// What the Dashboard page reads of the local receiver, in one place.
#include <optional>
#include <string>

#include "Skorvel/App/AppSettings.h"
#include "Skorvel/AppState/AppState.h"

namespace skorvel::dashboardreceiver {

inline bool isRunning(const AppState& app) {
  const auto& receiver = app.otlpReceiver();
  return receiver && receiver->isRunning();
}
inline std::optional<std::string> startError(const AppState& app) { return app.errorMessage.get(); }
inline bool stoppedByUser() { return false; }
inline void userStart(AppState& app) { app.startOTLPReceiver(); }

}  // namespace skorvel::dashboardreceiver
