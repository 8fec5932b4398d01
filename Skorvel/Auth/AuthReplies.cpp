/*
 * Turns answer bodies into the sign-in value types, or into the first shape error met. Each public
 * decoder parses the text, takes the root element and passes parts of it to the small readers,
 * which stop at their first failed read. The parsed document stays a local of the decoder until
 * the reads are done.
 */
#include "Skorvel/Auth/AuthReplies.h"

#include <utility>
#include <vector>

#include "Skorvel/Auth/AccountJson.h"

namespace skorvel {

namespace cp = controlplane;

namespace {

// Expands to two statements that declare `name` in the enclosing scope and return from the
// enclosing function on failure. It therefore cannot be the body of an unbraced `if`, and a name
// serves once per scope. Afterwards `*name` is the value read.
#define SKORVEL_TRY_READ(name, expression)                 \
  auto name = (expression);                                \
  if (!name) return std::unexpected(std::move(name.error()))

cp::Read<std::vector<WorkspaceSummary>> readWorkspaces(cp::JsonElement root) {
  SKORVEL_TRY_READ(array, cp::requiredArray(root, "workspaces"));
  std::vector<WorkspaceSummary> out;
  for (cp::JsonElement element : *array) {
    // One unreadable workspace fails the whole list, while an empty array gives an empty list.
    SKORVEL_TRY_READ(workspace, readWorkspaceSummary(element));
    out.push_back(std::move(*workspace));
  }
  return out;
}

cp::Read<AppAuthRemoteUser> readUser(cp::JsonElement root) {
  SKORVEL_TRY_READ(user, cp::requiredObject(root, "user"));
  SKORVEL_TRY_READ(id, cp::requiredString(*user, "id"));
  SKORVEL_TRY_READ(email, cp::requiredString(*user, "email"));
  return AppAuthRemoteUser{std::move(*id), std::move(*email)};
}

}  // namespace

std::expected<AppSessionSnapshot, cp::JsonShapeError> decodeSessionReply(std::string_view body) {
  SKORVEL_TRY_READ(document, cp::parseObject(body));
  const cp::JsonElement root = document->root();
  SKORVEL_TRY_READ(user, readUser(root));
  SKORVEL_TRY_READ(session, cp::requiredObject(root, "session"));
  SKORVEL_TRY_READ(access, cp::requiredString(*session, "access_token"));
  SKORVEL_TRY_READ(refresh, cp::requiredString(*session, "refresh_token"));
  SKORVEL_TRY_READ(expires, cp::requiredDate(*session, "expires_at"));
  SKORVEL_TRY_READ(workspaces, readWorkspaces(root));
  // Taken as sent: it is not compared with the ids in `workspaces`.
  SKORVEL_TRY_READ(selected, cp::requiredString(root, "selected_workspace_id"));
  AppSessionSnapshot s;
  s.userID = std::move(user->id);
  s.email = std::move(user->email);
  s.accessToken = std::move(*access);
  s.refreshToken = std::move(*refresh);
  s.expiresAt = *expires;
  s.workspaces = std::move(*workspaces);
  s.selectedWorkspaceID = std::move(*selected);
  return s;
}

std::expected<AppAuthRemoteUser, cp::JsonShapeError> decodeUserReply(std::string_view body) {
  SKORVEL_TRY_READ(document, cp::parseObject(body));
  return readUser(document->root());
}

std::expected<AppAuthWorkspaceState, cp::JsonShapeError> decodeWorkspacesReply(std::string_view body) {
  SKORVEL_TRY_READ(document, cp::parseObject(body));
  SKORVEL_TRY_READ(list, readWorkspaces(document->root()));
  return AppAuthWorkspaceState{std::move(*list)};
}

std::expected<WorkspaceEntitlements, cp::JsonShapeError> decodeEntitlementsReply(std::string_view body) {
  SKORVEL_TRY_READ(document, cp::parseObject(body));
  const cp::JsonElement root = document->root();
  SKORVEL_TRY_READ(features, cp::requiredObject(root, "features"));
  // The flags are read from the nested object; the root goes along for what lies beside it.
  return readEntitlements(*features, root);
}

#undef SKORVEL_TRY_READ

}  // namespace skorvel
