#pragma once
// The sign-in client's answer bodies, read strictly: exchange and refresh give a session, /v1/me
// the user, /v1/workspaces the list and /v1/entitlements the flags beside plan, billing and usage.
// A body fails as a whole, with the key that was not as it must be; no value of it is quoted.
#include <expected>
#include <string_view>

#include "Skorvel/Auth/AppAuthAPIClient.h"
#include "Skorvel/ControlPlane/StrictJson.h"

namespace skorvel {

std::expected<AppSessionSnapshot, controlplane::JsonShapeError> decodeSessionReply(std::string_view body);
std::expected<AppAuthRemoteUser, controlplane::JsonShapeError> decodeUserReply(std::string_view body);
std::expected<AppAuthWorkspaceState, controlplane::JsonShapeError> decodeWorkspacesReply(std::string_view body);
std::expected<WorkspaceEntitlements, controlplane::JsonShapeError> decodeEntitlementsReply(std::string_view body);

}  // namespace skorvel
