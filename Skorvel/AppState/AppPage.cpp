/*
 * Turns pages into text and back, using one switch for both directions so that they cannot
 * disagree.
 */
#include "Skorvel/AppState/AppPage.h"

namespace skorvel {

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
  // Reached only by a value outside the enumeration.
  return "dashboard";
}

std::optional<AppPage> appPageFromRawValue(std::string_view raw) {
  // A page absent from allAppPages would have a text but never be found by it.
  for (AppPage page : allAppPages) {
    if (rawValue(page) == raw) return page;
  }
  return std::nullopt;
}

}  // namespace skorvel
