// Device discovery, the traces-folder dialog and what the dashboard reads of the application state.
#include "Skorvel/AppState/AppState.h"

#include "Skorvel/App/AppSettings.h"

namespace skorvel {

namespace tk = zolva::tracekit;

// Creates the browser on the first call and reuses it afterwards. Both callbacks are attached
// before start(), so the first report already has a receiver. A call while the browser runs does
// nothing, and a call after it has stopped starts the same browser again with the same callbacks.
void AppState::startDeviceDiscovery() {
  if (!deviceBrowser_) {
    ZolvaDeviceBrowserEnvironment browserEnvironment;
    browserEnvironment.makeBrowser = environment_.makeDnsSdBrowser;
    deviceBrowser_ = std::make_unique<ZolvaDeviceBrowser>(std::move(browserEnvironment));
    // The callbacks capture a raw this, so they check this token first and do nothing once
    // lifetime_ has been released.
    std::weak_ptr<int> alive = lifetime_;
    deviceBrowser_->onUpdate = [this, alive](const std::vector<ZolvaDiscoveredDevice>& roster) {
      if (!alive.expired()) handleDeviceRoster(roster);
    };
    deviceBrowser_->onError = [this, alive](const std::optional<std::string>& text) {
      if (!alive.expired()) deviceDiscoveryErrorMessage_.set(text);
    };
  }
  if (deviceBrowser_->isRunning()) return;
  deviceBrowser_->start();
}

void AppState::handleDeviceRoster(const std::vector<ZolvaDiscoveredDevice>& roster) {
  discoveredDevices_.set(roster);
  // Every report counts, changed or not (wrapping at 2^64).
  deviceRosterGeneration_.set(deviceRosterGeneration_.peek() + 1);
  // A device in the roster shows that discovery works, so an earlier error is dropped. An empty
  // roster proves nothing and leaves the message standing.
  if (!roster.empty()) deviceDiscoveryErrorMessage_.set(std::nullopt);
}

std::vector<MissionControlDeviceRosterEntry> AppState::missionControlDeployedDevices() const {
  std::vector<MissionControlDeviceRosterEntry> entries;
  const auto& devices = discoveredDevices_.get();
  entries.reserve(devices.size());
  for (const auto& device : devices) entries.push_back({device.id, device.deviceName, device.hostName});
  return entries;
}

void AppState::chooseTracesFolder() {
  platform::host::OpenFolderOptions options;
  options.title = "Choose Traces Folder";
  options.prompt = "Use This Folder";
  options.directory = AppSettings::tracesDirectoryURL();
  std::weak_ptr<int> alive = lifetime_;
  // A cancelled dialog arrives as an empty path and leaves the configured directory as it was.
  platform::host::PathCompletion completion = [this, alive](std::optional<std::filesystem::path> chosen) {
    if (alive.expired() || !chosen) return;
    configureTracesDirectory(*chosen);
  };
  // A chooser supplied by the environment takes precedence over the host's panel. Both get the
  // same completion, so the result is handled alike either way.
  if (environment_.chooseFolder) {
    environment_.chooseFolder(options, std::move(completion));
  } else {
    platform::host::panelPresenter().chooseFolder(options, nullptr, std::move(completion));
  }
}

DashboardSnapshotInputs AppState::dashboardSnapshotInputs() const {
  DashboardSnapshotInputs inputs;
  inputs.traces = traces_.get();
  inputs.dashboardSelectedSessionID = dashboardSelectedSessionID.get();
  inputs.selectedTrace = selectedTrace_.get();
  inputs.discoveredDeviceCount = discoveredDevices_.get().size();
  const auto& receiver = otlpReceiver_.get();
  // The null test comes first, so a missing receiver counts as not running and isRunning() is not
  // called on it.
  inputs.receiverRunning = receiver && receiver->isRunning();
  return inputs;
}

// Dereferences without a check, so traceNavigation_ must be set before the first call.
DashboardTraceNavigation& AppState::dashboardTraceNavigation() { return *traceNavigation_; }

// ---- Trace navigation ----------------------------------------------------------------------------

void AppStateTraceNavigation::selectTrace(const std::optional<tk::Trace>& trace) { state_.selectTrace(trace); }

bool AppStateTraceNavigation::isOnTraceTreePage() const { return state_.activePage.get() == AppPage::traceTree; }

void AppStateTraceNavigation::openTraceTreePage() { state_.activePage = AppPage::traceTree; }

bool AppStateTraceNavigation::showingMissionControl() const { return state_.showingMissionControl.get(); }

void AppStateTraceNavigation::setShowingMissionControl(bool showing) { state_.showingMissionControl = showing; }

}  // namespace skorvel
