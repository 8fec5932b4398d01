#pragma once
// The local sessions that open the offline demo workspace without a network: the one demo mode
// signs in with at start-up, and the one a matching demo access entry opens. Both carry the same
// placeholder tokens, which no network client ever receives.
#include <cstddef>

#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/Auth/InvestorAccessController.h"

namespace skorvel {

inline constexpr const char* demoUserID = "usr_local_preview";
inline constexpr const char* demoWorkspaceID = "ws_demo_zolva_viewer";
inline constexpr const char* demoWorkspaceName = "Demo Workspace";
inline constexpr double demoSessionLifetime = 28'800;  // 8 hours

// Demo mode's session: the one workspace "Demo Workspace", selected, expiring 8 hours after `now`.
AppSessionSnapshot demoWorkspaceSession(Date now);
// Every capability on, the Growth plan, active and paid; usage counts one device per demo trace.
WorkspaceEntitlements demoWorkspaceEntitlements(std::size_t demoTraceCount);

// The session a matching demo access entry opens: that entry's workspace only, selected.
AppSessionSnapshot makeDemoSession(const InvestorAccessCredential& entry, Date now);
// Whether a (restored) session is one of the local demo sessions above.
bool isDemoSession(const AppSessionSnapshot& session);

}  // namespace skorvel
