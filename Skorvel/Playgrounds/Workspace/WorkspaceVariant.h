#pragma once
// The eight designs of the workspace playground, in switcher order, with what the switcher shows
// of each.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel {

enum class WorkspaceVariant {
  vercelDeploy,
  vercelAnalytics,
  vercelCLI,
  linearInbox,
  linearCycle,
  linearProject,
  constellation,
  stackedCards,
};

inline constexpr std::array<WorkspaceVariant, 8> allWorkspaceVariants{
    WorkspaceVariant::vercelDeploy, WorkspaceVariant::vercelAnalytics, WorkspaceVariant::vercelCLI,
    WorkspaceVariant::linearInbox,  WorkspaceVariant::linearCycle,     WorkspaceVariant::linearProject,
    WorkspaceVariant::constellation, WorkspaceVariant::stackedCards};

// The case name: "vercelDeploy".
std::string_view rawValue(WorkspaceVariant variant);
std::optional<WorkspaceVariant> workspaceVariant(std::string_view rawValue);
// "Vercel · Deploy", "Deploy", "▲".
std::string_view switcherTitle(WorkspaceVariant variant);
std::string_view pillLabel(WorkspaceVariant variant);
std::string_view pillGlyph(WorkspaceVariant variant);
// The 0-based position in switcher order.
std::size_t position(WorkspaceVariant variant);

// The switcher's rows, in order.
const std::vector<playgrounds::PlaygroundVariantInfo>& workspaceVariantInfos();

}  // namespace skorvel
