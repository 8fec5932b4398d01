// The one-step OpenClaw setup and the plugin installation, over OpenClawIntegration.
#include "Skorvel/AppState/AppState.h"

#include "Skorvel/App/AppSettings.h"

namespace skorvel {

// A missing folder does not stop the setup: the traces folder setting is left alone, but the
// plugin installation, gateway capture and the receiver are still started. The installation runs
// in the background, so the later steps do not wait for its result.
void AppState::setupOpenClawTracing() {
  const auto folder = openClaw_->diagnosticsDirectory();
  if (folder) configureTracesDirectory(*folder);
  installOpenClawDiagnosticsPlugin();
  if (!isOpenClawGatewayCaptureEnabled_.peek()) setOpenClawGatewayCaptureEnabled(true);
  const auto& receiver = otlpReceiver_.peek();
  if (!receiver || !receiver->isStarted()) startOTLPReceiver();
  if (!folder) {
    // After the receiver start, which clears the banner.
    errorMessage = std::string("OpenClaw diagnostics folder is unavailable: no per-user state folder was found.");
    return;
  }
  // Reached only with a diagnostics folder. The application is opened when that folder is the
  // configured one and holds no diagnostics file yet.
  if (isUsingOpenClawDiagnosticsDirectory() && openClaw_->traceFiles().empty()) openOpenClawApp();
}

void AppState::installOpenClawDiagnosticsPlugin() { openClaw_->installPlugin(); }

bool AppState::isUsingOpenClawDiagnosticsDirectory() const {
  return openClaw_->isUsingDiagnosticsDirectory(AppSettings::tracesDirectoryURL());
}

void AppState::openOpenClawApp() { openClaw_->openApplication(); }

std::optional<std::string> AppState::openClawGatewayBearerTokenForRequests() const {
  return OpenClawIntegration::bearerTokenForRequests(openClawGatewayEndpoint_.peek(), openClawGatewayAuthMode_.peek(),
                                                     openClawGatewayBearerToken_.peek());
}

}  // namespace skorvel
