#pragma once
// Stand-in for the application state until its module lands: only the members the shell reads
// and writes. Replace with the real AppState (same member names).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Observable.h"

namespace skorvel::shell {

enum class AppPage { dashboard, sessions, traceTree, intelligence, timeline, events, evals, flywheel, workspace, apiKeys, debug, settings };
inline constexpr AppPage allPages[] = {AppPage::dashboard, AppPage::sessions, AppPage::traceTree, AppPage::intelligence,
                                       AppPage::timeline,  AppPage::events,   AppPage::evals,     AppPage::flywheel,
                                       AppPage::workspace, AppPage::apiKeys,  AppPage::debug,     AppPage::settings};
std::string_view rawValue(AppPage page);

struct OTLPReceiverStatus {
  bool isRunning = false;
  friend bool operator==(const OTLPReceiverStatus&, const OTLPReceiverStatus&) = default;
};

class AppState : public platform::ui::Observable {
 public:
  platform::ui::Tracked<AppPage> activePage{AppPage::dashboard};
  platform::ui::Tracked<bool> sidebarCollapsed{false};
  platform::ui::Tracked<std::optional<std::string>> errorMessage;
  platform::ui::Tracked<bool> isLoading{false};
  platform::ui::Tracked<std::vector<std::string>> traces;  // trace ids of the current load
  platform::ui::Tracked<bool> isDemoMode{false};
  platform::ui::Tracked<bool> isInvestorMode{false};
  platform::ui::Tracked<std::optional<std::string>> inspectedSession;
  platform::ui::Tracked<std::optional<OTLPReceiverStatus>> otlpReceiver;
  int tracesFolderRequests = 0;

  // Loads the built-in demo workspace: demo traces, demo mode on, loading flag and error cleared.
  void applyDemoData();
  void chooseTracesFolder() { ++tracesFolderRequests; }
};

}  // namespace skorvel::shell
