/*
 * Supplies the text name of each page and the switch into the demo workspace.
 */
#include "Skorvel/Dashboard/Shell/StandInAppState.h"

namespace skorvel::shell {

std::string_view rawValue(AppPage page) {
  switch (page) {
    case AppPage::dashboard: return "dashboard";
    case AppPage::sessions: return "sessions";
    case AppPage::traceTree: return "traceTree";
    case AppPage::intelligence: return "intelligence";
    case AppPage::timeline: return "timeline";
    case AppPage::events: return "events";
    case AppPage::evals: return "evals";
    case AppPage::flywheel: return "flywheel";
    case AppPage::workspace: return "workspace";
    case AppPage::apiKeys: return "apiKeys";
    case AppPage::debug: return "debug";
    case AppPage::settings: return "settings";
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so compilers
  // can warn when a new page lacks a case.
  return "dashboard";
}

void AppState::applyDemoData() {
  // Replaces the loaded trace ids rather than adding to them.
  traces = std::vector<std::string>{"demo-trace-1", "demo-trace-2", "demo-trace-3", "demo-trace-4"};
  isDemoMode = true;
  isLoading = false;
  errorMessage = std::nullopt;
}

}  // namespace skorvel::shell
