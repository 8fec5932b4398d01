#pragma once
// What the Workspace page's summary column shows of one sample workspace: the tier word, the
// hosted address, the six properties, the three usage meters and the members' overflow badge.
// Pure values.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

// One usage meter: the used amount of a limit.
struct WorkspaceUsageMeter {
  std::string label;
  double used = 0;
  double limit = 0;

  // used / limit; infinite or not a number for a limit of 0.
  double ratio() const { return used / limit; }
  // The part of the track the fill covers: min(ratio, 1), a full track when the ratio is not a number.
  double fillFraction() const;
  // The two amounts rounded to whole numbers (halves away from zero), grouped for the locale.
  std::string usedText() const;
  std::string limitText() const;
  // ratio × 100 without decimals and a per-cent sign, not capped ("37%", "120%"); "—" when the
  // limit is 0.
  std::string percentText() const;
};

struct WorkspaceSummaryModel {
  // The domain after the slug in the hosted address.
  static constexpr const char* hostedDomain = "skorvel.app";
  // The members the avatar row shows before the overflow badge.
  static constexpr std::size_t shownMembers = 7;

  // The sample workspace with `selectedID`, else the first sample.
  static const WorkspacePreview& shownWorkspace(const std::optional<std::string>& selectedID);
  // "FREE", "PRO", "ENTERPRISE".
  static std::string tierWord(WorkspaceTier tier);
  // "dava-ios.skorvel.app".
  static std::string hostedAddress(const WorkspacePreview& workspace);
  // Members beyond the seven shown, never negative.
  static std::int64_t overflowCount(std::int64_t memberCount);
  // "+17" for 24 members.
  static std::string overflowBadge(std::int64_t memberCount);
  // "24 total".
  static std::string memberTotal(std::int64_t memberCount);
  // (label, value) in order: members, projects, traces·30d, MAUs, region, commit.
  static std::vector<std::pair<std::string, std::string>> properties(const WorkspacePreview& workspace);
  // Traces, MAUs and the fixed Builds meter (8 of 100).
  static std::vector<WorkspaceUsageMeter> meters(const WorkspacePreview& workspace);
};

}  // namespace skorvel
