/*
 * Builds the sessions and entitlements that need no server, and recognises such sessions later by
 * their fixed values. The session makers share one helper and differ only in email and workspace.
 * The predicates look at the user id, access token and selected workspace, so no separate flag has
 * to be kept in a session.
 */
#include "Skorvel/Auth/DemoSessions.h"

#include <algorithm>
#include <cstdint>

namespace skorvel {

namespace {

AppSessionSnapshot localSession(std::string email, WorkspaceSummary workspace, Date now) {
  AppSessionSnapshot s;
  s.userID = demoUserID;
  s.email = std::move(email);
  s.accessToken = localPreviewAccessToken;
  s.refreshToken = localPreviewRefreshToken;
  s.expiresAt = now + demoSessionLifetime;
  // Copied before the next statement moves the workspace away; in the other order the id would be
  // read from a moved-from string.
  s.selectedWorkspaceID = workspace.id;
  s.workspaces = {std::move(workspace)};
  return s;
}

}  // namespace

AppSessionSnapshot demoWorkspaceSession(Date now) {
  return localSession(localPreviewEmail, {demoWorkspaceID, demoWorkspaceName, "demo-workspace", WorkspaceEntitlementTier::pro},
                      now);
}

WorkspaceEntitlements demoWorkspaceEntitlements(std::size_t demoTraceCount) {
  WorkspaceEntitlements e;
  e.localTraceViewing = e.hostedIngest = e.teamWorkspaces = e.canUsePremiumWorkflows = true;
  e.canUseProductionMonitoring = e.canUseAdvancedQueues = e.canUseAdvancedEvaluators = true;
  e.plan = {WorkspacePlanKey::growth, "Growth"};
  e.billing.subscriptionStatus = WorkspaceSubscriptionStatus::active;
  e.billing.paymentStatus = "paid";
  // At least one device is reported: 0 traces give 1, and 5200 traces give 5200 with 200 over the
  // allowance.
  e.usage.activeDevicesLast30Days = std::max<std::int64_t>(1, static_cast<std::int64_t>(demoTraceCount));
  e.usage.includedDeviceAllowance = 5000;
  e.usage.overageDevices = std::max<std::int64_t>(0, e.usage.activeDevicesLast30Days - 5000);
  e.usage.measurementState = "demo";
  return e;
}

AppSessionSnapshot makeDemoSession(const InvestorAccessCredential& entry, Date now) {
  return localSession(entry.email, {entry.workspaceID, entry.workspaceName, entry.workspaceSlug, entry.tier}, now);
}

WorkspaceSummary localPreviewWorkspace() {
  return {localPreviewWorkspaceID, "Personal Workspace", "personal-workspace", WorkspaceEntitlementTier::free};
}

AppSessionSnapshot localPreviewSession(std::string email, Date now) {
  return localSession(std::move(email), localPreviewWorkspace(), now);
}

bool isLocalSession(const AppSessionSnapshot& session) { return session.userID == demoUserID; }

// Preview and demo sessions share user and tokens, so the selected workspace separates them:
// "ws_demo_zolva_viewer" gives true, "ws_local_preview" false.
bool isDemoSession(const AppSessionSnapshot& session) {
  return isLocalSession(session) && session.accessToken == localPreviewAccessToken &&
         session.selectedWorkspaceID != localPreviewWorkspaceID;
}

}  // namespace skorvel
