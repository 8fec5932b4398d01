#pragma once
// JSON forms of the account values. The stored session is camel case with "expiresAt" as seconds
// since 2001-01-01; the entitlements are snake case with ISO-8601 dates, as the control plane
// writes them. Reading fails as a whole: no partial value is ever produced.
#include <expected>
#include <string>
#include <string_view>

#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/ControlPlane/StrictJson.h"

namespace skorvel {

using controlplane::JsonShapeError;

// Fails only for an expiry that JSON cannot hold (not finite).
std::expected<std::string, JsonShapeError> encodeSessionSnapshot(const AppSessionSnapshot& snapshot);
std::expected<AppSessionSnapshot, JsonShapeError> decodeSessionSnapshot(std::string_view json);

// The record's own form: the seven flags at the top level beside "plan", "billing" and "usage".
std::string encodeEntitlements(const WorkspaceEntitlements& entitlements);
std::expected<WorkspaceEntitlements, JsonShapeError> decodeEntitlements(std::string_view json);

// Readers of one object, shared with the control-plane client.
controlplane::Read<WorkspaceSummary> readWorkspaceSummary(controlplane::JsonElement object);
// `flags` holds the seven flags (the record itself, or the response's "features"); `parts` holds
// "plan", "billing" and "usage".
controlplane::Read<WorkspaceEntitlements> readEntitlements(controlplane::JsonElement flags,
                                                           controlplane::JsonElement parts);

}  // namespace skorvel
