#pragma once
// The sessions that exist only on this computer: the local preview session, the one demo mode
// signs in with at start-up, and the one a matching demo access entry opens. All carry the same
// placeholder tokens and the user "usr_local_preview"; the sign-in controller sends none of them
// over the network.
#include <cstddef>

#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/Auth/InvestorAccessController.h"

namespace skorvel {

inline constexpr const char* demoUserID = "usr_local_preview";
inline constexpr const char* demoWorkspaceID = "ws_demo_zolva_viewer";
inline constexpr const char* demoWorkspaceName = "Demo Workspace";
inline constexpr double demoSessionLifetime = 28'800;  // 8 hours
inline constexpr const char* localPreviewAccessToken = "sample_grant_value_x";
inline constexpr const char* localPreviewRefreshToken = "sample_renewal_grant1";
inline constexpr const char* localPreviewEmail = "preview@skorvel.invalid";
inline constexpr const char* localPreviewWorkspaceID = "ws_local_preview";

// The local preview session: one workspace "Personal Workspace", expiring 8 hours after `now`.
AppSessionSnapshot localPreviewSession(std::string email, Date now);
// The one workspace of the local preview session.
WorkspaceSummary localPreviewWorkspace();
// Whether a session exists only on this computer (local preview, demo mode, demo access).
bool isLocalSession(const AppSessionSnapshot& session);

// Demo mode's session: the one workspace "Demo Workspace", selected, expiring 8 hours after `now`.
AppSessionSnapshot demoWorkspaceSession(Date now);
// Every capability on, the Growth plan, active and paid; usage counts one device per demo trace.
WorkspaceEntitlements demoWorkspaceEntitlements(std::size_t demoTraceCount);

// The session a matching demo access entry opens: that entry's workspace only, selected.
AppSessionSnapshot makeDemoSession(const InvestorAccessCredential& entry, Date now);
// Whether a (restored) session opens the offline demo data (a local session other than the preview).
bool isDemoSession(const AppSessionSnapshot& session);

}  // namespace skorvel
