#pragma once
// One request line of the Workspace page's log feed, and the fixed sample feed it shows (fourteen
// lines, newest first). Nothing generates or refreshes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

struct LiveEvent {
  std::string id;
  std::string timestamp;  // "14:23:12.847"
  std::string workspace;  // slug
  WorkspaceMemberPreview::AvatarTint workspaceTint = WorkspaceMemberPreview::AvatarTint::indigo;
  std::string method;
  std::string path;  // with its query
  std::string region;
  std::int64_t status = 0;
  std::int64_t latencyMs = 0;
  friend bool operator==(const LiveEvent&, const LiveEvent&) = default;

  static const std::vector<LiveEvent>& samples();
};

std::size_t hashValue(const LiveEvent& event);

}  // namespace skorvel

template <>
struct std::hash<skorvel::LiveEvent> {
  std::size_t operator()(const skorvel::LiveEvent& e) const { return skorvel::hashValue(e); }
};
