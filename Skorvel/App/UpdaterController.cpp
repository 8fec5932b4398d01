#include "Skorvel/App/UpdaterController.h"

#include "Skorvel/App/AppRuntime.h"
#include "Skorvel/App/AppSettings.h"

namespace skorvel {

UpdaterController::UpdaterController() {
  if (AppRuntime::isRunningAutomatedTests()) return;
  // No update back-end is linked: nothing to start. A back-end would be created here and given
  // AppSettings::isAutomaticUpdateChecksEnabled().
  if (updater_) updater_->setAutomaticallyChecksForUpdates(AppSettings::isAutomaticUpdateChecksEnabled());
}

void UpdaterController::checkForUpdates() {
  if (updater_) updater_->checkForUpdates();
}

}  // namespace skorvel
