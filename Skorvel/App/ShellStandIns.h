#pragma once

// Smallest stand-ins for the application model, the sign-in controller and the root view, so the
// shell starts before those subsystems land. Each is replaced by the real type of the same role:
//   standin::AppState          → skorvel::AppState
//   standin::AppAuthController → skorvel::AppAuthController (with MemoryAppSessionStore)
//   standin::rootView(...)     → CommandCenterView
// Nothing outside the shell uses these.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Observable.h"
#include "Platform/UI/View.h"

namespace skorvel {
class ZolvaThemeManager;
}

namespace skorvel::standin {

// Loads the trace count of the traces folder and keeps the watch setting; no watcher, no receiver.
class AppState final : public platform::ui::Observable {
public:
  // With `demoTraceCount`, demo mode: nothing is loaded.
  explicit AppState(std::optional<std::size_t> demoTraceCount);

  bool isDemoMode() const { return isDemoMode_.get(); }
  std::size_t traceCount() const { return traceCount_.get(); }
  std::size_t reloadCount() const { return reloadCount_.get(); }
  const std::string& errorMessage() const { return errorMessage_.get(); }
  std::filesystem::path tracesDirectory() const { return tracesDirectory_.get(); }

  void requestReload(bool resetPagination);
  void configureTracesDirectory(const std::filesystem::path& folder);
  void startWatching();
  void stopWatching();

private:
  platform::ui::Tracked<bool> isDemoMode_{false};
  platform::ui::Tracked<std::size_t> traceCount_{0};
  platform::ui::Tracked<std::size_t> reloadCount_{0};
  platform::ui::Tracked<std::string> errorMessage_;
  platform::ui::Tracked<std::filesystem::path> tracesDirectory_;
};

struct WorkspaceSummary {
  enum class Tier { free, pro, enterprise };
  std::string id, name, slug;
  Tier tier = Tier::free;
};

struct AppSessionSnapshot {
  std::string userID, email, accessToken, refreshToken;
  double expiresAt = 0;  // seconds since the reference date
  std::vector<WorkspaceSummary> workspaces;
  std::string selectedWorkspaceID;
};

struct WorkspaceEntitlements {
  bool localTraceViewing = false, hostedIngest = false, teamWorkspaces = false, canUsePremiumWorkflows = false,
       canUseProductionMonitoring = false, canUseAdvancedQueues = false, canUseAdvancedEvaluators = false;
  std::string planKey, planDisplayName;
  std::string subscriptionStatus, paymentStatus;
  bool cancelAtPeriodEnd = false;
  std::int64_t activeDevicesLast30Days = 0, includedDeviceAllowance = 0, overageDevices = 0;
  std::string measurementState;
};

// Signed out unless a session is persisted into it; keeps everything in memory.
class AppAuthController final : public platform::ui::Observable {
public:
  enum class Phase { signedOut, authenticated };
  double now() const;
  void persist(AppSessionSnapshot snapshot);
  Phase phase() const { return phase_.get(); }
  const std::optional<AppSessionSnapshot>& session() const { return session_; }
  std::optional<WorkspaceEntitlements> currentEntitlements;

private:
  platform::ui::Tracked<Phase> phase_{Phase::signedOut};
  std::optional<AppSessionSnapshot> session_;
};

// Shows that the window is alive: the traces folder, the trace count and the signed-in workspace.
platform::ui::View rootView(const AppState& state, const AppAuthController& auth, const ZolvaThemeManager& theme);

}  // namespace skorvel::standin
