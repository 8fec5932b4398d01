#include "Skorvel/Models/Workspace/WorkspaceSummaryModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace pf = platform::foundation;

namespace {

std::string wholeNumber(double amount) {
  const double rounded = std::round(amount);  // halves away from zero
  if (!std::isfinite(rounded) || std::abs(rounded) >= 9.2e18) return "\u2014";
  return pf::formatGrouped(static_cast<std::int64_t>(rounded));
}

}  // namespace

double WorkspaceUsageMeter::fillFraction() const {
  const double r = ratio();
  if (std::isnan(r)) return 1;
  return std::clamp(r, 0.0, 1.0);
}

std::string WorkspaceUsageMeter::usedText() const { return wholeNumber(used); }
std::string WorkspaceUsageMeter::limitText() const { return wholeNumber(limit); }

std::string WorkspaceUsageMeter::percentText() const {
  const double r = ratio();
  if (!std::isfinite(r)) return "\u2014";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f%%", r * 100);
  return buffer;
}

const WorkspacePreview& WorkspaceSummaryModel::shownWorkspace(const std::optional<std::string>& selectedID) {
  const auto& samples = WorkspacePreviewData::workspaces();
  if (selectedID)
    for (const auto& workspace : samples)
      if (workspace.id == *selectedID) return workspace;
  // A copy of its own, so the column never depends on the list's length.
  static const WorkspacePreview fallback = samples.front();
  return fallback;
}

std::string WorkspaceSummaryModel::tierWord(WorkspaceTier tier) { return pf::uppercased(rawValue(tier)); }

std::string WorkspaceSummaryModel::hostedAddress(const WorkspacePreview& workspace) {
  return workspace.slug + "." + hostedDomain;
}

std::int64_t WorkspaceSummaryModel::overflowCount(std::int64_t memberCount) {
  return memberCount > std::int64_t(shownMembers) ? memberCount - std::int64_t(shownMembers) : 0;
}

std::string WorkspaceSummaryModel::overflowBadge(std::int64_t memberCount) {
  return "+" + pf::formatGrouped(overflowCount(memberCount));
}

std::string WorkspaceSummaryModel::memberTotal(std::int64_t memberCount) {
  return pf::formatGrouped(memberCount) + " total";
}

std::vector<std::pair<std::string, std::string>> WorkspaceSummaryModel::properties(const WorkspacePreview& w) {
  return {{"members", std::to_string(w.memberCount)},
          {"projects", std::to_string(w.projectCount)},
          {"traces\u00B730d", WorkspaceNumberFormat::compact(w.monthTraces)},
          {"MAUs", WorkspaceNumberFormat::compact(w.mauUsed)},
          {"region", "fra1 \u00B7 iad1 \u00B7 sfo1"},
          {"commit", "feat: harden workspace \u2026"}};
}

std::vector<WorkspaceUsageMeter> WorkspaceSummaryModel::meters(const WorkspacePreview& w) {
  return {{"Traces", double(w.monthTraces), double(w.monthTraceLimit)},
          {"MAUs", double(w.mauUsed), double(w.mauLimit)},
          {"Builds", 8, 100}};
}

}  // namespace skorvel
