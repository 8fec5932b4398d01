#pragma once
// Puts the loaded application into the state the options name, through AppState's own selection:
// one step per option in table order (trace, span, surface, workspace layout, page, then the
// session detail), so a new option is a new row.
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "tools/snapshot/SnapshotOptions.h"

namespace skorvel {
class AppCoordinator;
class AppState;
}  // namespace skorvel

namespace skorvel::snapshot {

struct SnapshotTarget {
  AppCoordinator& coordinator;
  AppState& app;
};

struct SnapshotStep {
  std::string_view option;
  // The error names the value that matches nothing and the choices (exit status 2).
  std::expected<void, std::string> (*apply)(const SnapshotOptions& options, SnapshotTarget& target);
};

std::span<const SnapshotStep> snapshotSteps();
std::expected<void, std::string> applySnapshotSteps(const SnapshotOptions& options, SnapshotTarget& target);

}  // namespace skorvel::snapshot
