// libFuzzer target: the sign-in answers as the sign-in client reads them (session from exchange and
// refresh, the user, the workspace list, the entitlements) and the two stored forms the session
// store reads back (the session snapshot and the entitlements). The first byte picks the body.
// Beyond not crashing: an error names a key path and quotes no value; decoding is deterministic;
// lists hold no more records than the body has objects; what decodes is stored and read back the
// same (the store writes every session and entitlements the control plane sends).
#include "FuzzSupport.h"
#include "Skorvel/Auth/AccountJson.h"
#include "Skorvel/Auth/AuthReplies.h"

namespace {

using skorvel::fuzz::decodeTwice;
using skorvel::fuzz::require;

void checkStoredSession(const skorvel::AppSessionSnapshot& session) {
  auto stored = skorvel::encodeSessionSnapshot(session);
  if (!stored) return;  // an expiry JSON cannot hold
  auto again = skorvel::decodeSessionSnapshot(*stored);
  require(again.has_value(), "a stored session reads back");
  require(*again == session, "a stored session reads back the same");
}

void checkStoredEntitlements(const skorvel::WorkspaceEntitlements& entitlements) {
  auto again = skorvel::decodeEntitlements(skorvel::encodeEntitlements(entitlements));
  require(again.has_value(), "stored entitlements read back");
  require(*again == entitlements, "stored entitlements read back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace skorvel;
  if (size == 0) return 0;
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  const std::size_t objects = fuzz::objectBound(body);
  switch (data[0] % 6) {
    case 0: {
      auto session = decodeTwice(body, decodeSessionReply);
      if (!session) break;
      require(session->workspaces.size() <= objects, "no more workspaces than objects");
      checkStoredSession(*session);
      break;
    }
    case 1: (void)decodeTwice(body, decodeUserReply); break;
    case 2: {
      auto list = decodeTwice(body, decodeWorkspacesReply);
      if (list) require(list->workspaces.size() <= objects, "no more workspaces than objects");
      break;
    }
    case 3: {
      auto entitlements = decodeTwice(body, decodeEntitlementsReply);
      if (entitlements) checkStoredEntitlements(*entitlements);
      break;
    }
    case 4: {
      auto session = decodeTwice(body, decodeSessionSnapshot);
      if (!session) break;
      require(session->workspaces.size() <= objects, "no more workspaces than objects");
      checkStoredSession(*session);
      break;
    }
    default: {
      auto entitlements = decodeTwice(body, decodeEntitlements);
      if (entitlements) checkStoredEntitlements(*entitlements);
      break;
    }
  }
  return 0;
}
