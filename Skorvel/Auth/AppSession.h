#pragma once
// The values of a signed-in account: the session snapshot, its workspaces and the entitlements
// of the selected workspace. Plain values; times are dates (seconds since 2001-01-01 UTC).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace skorvel {

using platform::foundation::Date;

enum class WorkspaceEntitlementTier { free, pro, enterprise };

struct WorkspaceSummary {
  std::string id, name, slug;
  WorkspaceEntitlementTier tier = WorkspaceEntitlementTier::free;
  friend bool operator==(const WorkspaceSummary&, const WorkspaceSummary&) = default;
};

struct AppSessionSnapshot {
  std::string userID, email, accessToken, refreshToken;
  Date expiresAt = 0;
  std::vector<WorkspaceSummary> workspaces;
  std::string selectedWorkspaceID;
  friend bool operator==(const AppSessionSnapshot&, const AppSessionSnapshot&) = default;
};

enum class WorkspacePlanKey { free, starter, growth, enterprise };
enum class WorkspaceSubscriptionStatus { none, trialing, active, pastDue, canceled };

struct WorkspacePlanSummary {
  WorkspacePlanKey key = WorkspacePlanKey::free;
  std::string displayName;
  friend bool operator==(const WorkspacePlanSummary&, const WorkspacePlanSummary&) = default;
};

struct WorkspaceBillingSummary {
  WorkspaceSubscriptionStatus subscriptionStatus = WorkspaceSubscriptionStatus::none;
  std::string paymentStatus;
  bool cancelAtPeriodEnd = false;
  std::optional<Date> currentPeriodEndAt;
  std::optional<Date> canceledAt;
  friend bool operator==(const WorkspaceBillingSummary&, const WorkspaceBillingSummary&) = default;
};

struct WorkspaceUsageSummary {
  std::int64_t activeDevicesLast30Days = 0, includedDeviceAllowance = 0, overageDevices = 0;
  std::string measurementState;
  friend bool operator==(const WorkspaceUsageSummary&, const WorkspaceUsageSummary&) = default;
};

struct WorkspaceEntitlements {
  bool localTraceViewing = false, hostedIngest = false, teamWorkspaces = false, canUsePremiumWorkflows = false,
       canUseProductionMonitoring = false, canUseAdvancedQueues = false, canUseAdvancedEvaluators = false;
  WorkspacePlanSummary plan;
  WorkspaceBillingSummary billing;
  WorkspaceUsageSummary usage;
  friend bool operator==(const WorkspaceEntitlements&, const WorkspaceEntitlements&) = default;
};

}  // namespace skorvel
