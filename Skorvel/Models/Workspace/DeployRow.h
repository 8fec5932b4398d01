#pragma once
// The rows of the Workspace page: one per workspace of the session (or six samples), their short
// hash, the status filter chips, the sort orders, the environment switcher's values and the
// production snapshot (rows, current workspace, plan, members, usage) the page derives from the
// session and the entitlements. Pure values.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Color.h"
#include "Skorvel/Auth/AppSession.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

struct DeployRow {
  enum class DeployStatus { ready, building, error, queued };
  // Which colour token of the page a row's branch label takes.
  enum class BranchTone { green, violet, amber, red, textMuted };

  std::string id, workspaceName, workspaceSlug, hash, branch;
  BranchTone branchColor = BranchTone::textMuted;
  std::string commit, author;
  WorkspaceMemberPreview::AvatarTint authorTint = WorkspaceMemberPreview::AvatarTint::indigo;
  std::string region;
  std::int64_t traceCount = 0;
  std::string age, buildDuration;
  DeployStatus status = DeployStatus::queued;
  friend bool operator==(const DeployRow&, const DeployRow&) = default;

  // 64-bit FNV-1a over the id's Unicode scalars, low 28 bits as seven hex digits.
  static std::string hashFromID(std::string_view id);
  static DeployRow production(const WorkspaceSummary& workspace, std::size_t index, bool isSelected);
  static const std::vector<DeployRow>& all();
  // The trimmed query in the name, the slug or the status label, case-insensitively; empty matches all.
  bool matches(std::string_view query) const;
};

std::string_view label(DeployRow::DeployStatus status);  // "Ready", "Building", "Error", "Queued"

enum class DeployStatusFilter { all, ready, building, error };
inline constexpr std::array<DeployStatusFilter, 4> allDeployStatusFilters{
    DeployStatusFilter::all, DeployStatusFilter::ready, DeployStatusFilter::building, DeployStatusFilter::error};
std::string_view label(DeployStatusFilter filter);  // "All", "Ready", "Building", "Error"
bool keeps(DeployStatusFilter filter, const DeployRow& row);

enum class DeploySort { recent, oldest, name, members };
inline constexpr std::array<DeploySort, 4> allDeploySorts{DeploySort::recent, DeploySort::oldest, DeploySort::name,
                                                          DeploySort::members};
std::string_view label(DeploySort sort);  // "Recent", "Oldest", "Name", "Members"
// recent: as given; oldest: reversed; name / members: stable, case-insensitive in the locale, by
// name / by slug.
std::vector<DeployRow> sortedRows(std::vector<DeployRow> rows, DeploySort sort);

enum class DeployEnvironment { production, preview, development };
std::string_view rawValue(DeployEnvironment environment);  // "Production", "Preview", "Development"
std::optional<DeployEnvironment> deployEnvironmentFromRawValue(std::string_view raw);

struct WorkspaceProductionUsageRow {
  std::string label, value, detail;
  friend bool operator==(const WorkspaceProductionUsageRow&, const WorkspaceProductionUsageRow&) = default;
};

struct WorkspaceProductionSnapshot {
  std::vector<DeployRow> rows;
  std::string selectedID;
  std::optional<WorkspaceSummary> current;
  std::string planName;
  std::vector<std::string> memberLabels;
  std::vector<WorkspaceProductionUsageRow> usageRows;
  std::vector<std::string> activityRows;
  // Made from a session: somebody is signed in.
  bool signedIn = false;
  friend bool operator==(const WorkspaceProductionSnapshot&, const WorkspaceProductionSnapshot&) = default;

  // Without entitlements the device count is not known and shows as "—", not as 0.
  static WorkspaceProductionSnapshot make(const AppSessionSnapshot* session, const WorkspaceEntitlements* entitlements);
};

// What the workspace table says when it shows no row. Only when the session has workspaces that
// the filter or the search hides does it speak of them; with none to list it says why.
struct WorkspaceProductionEmptyState {
  std::string title = "No workspaces match this filter.";
  std::string detail = "Clear the search or switch back to All.";
  friend bool operator==(const WorkspaceProductionEmptyState&, const WorkspaceProductionEmptyState&) = default;

  static WorkspaceProductionEmptyState of(const WorkspaceProductionSnapshot& snapshot);
};

// The word of a tier: "free", "pro", "enterprise".
std::string_view word(WorkspaceEntitlementTier tier);

}  // namespace skorvel
