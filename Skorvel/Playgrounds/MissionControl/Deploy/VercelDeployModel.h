#pragma once
// What the Deploy design derives from the fleet, as plain functions: each session's status (by
// errors and age), the timeline order, the deploy id, the branch word, ages, and the sidebar's texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::deploy {

using platform::foundation::Date;

enum class DeployStatus { ready, building, error, canceled };
inline constexpr DeployStatus kAllDeployStatuses[] = {DeployStatus::ready, DeployStatus::building, DeployStatus::error,
                                                      DeployStatus::canceled};
std::string_view label(DeployStatus status);    // "READY"
std::string_view meaning(DeployStatus status);  // "no errors"

// 3+ errors are ERROR, 1-2 BUILDING; without errors BUILDING up to 120 s old (the future
// included), READY after. The timeline never derives CANCELED.
DeployStatus deployStatus(const SessionSummary& session, Date now);
// Latest first; equal times keep their input order.
std::vector<const SessionSummary*> sortedSessions(const std::vector<SessionSummary>& sessions);
// "4F2A9C1E-77B0…" gives "4f2a-9c1"; six characters or fewer (hyphens dropped) show whole.
std::string deployID(std::string_view traceID);
// A device name holding "simulator", "qa", "ci" or "remote" (any case) is a preview branch.
bool isPreview(std::string_view deviceName);
// "59s ago", "1m ago", "23h ago", "1d ago"; the future is "0s ago"; "—" when not finite.
std::string timeAgoLabel(Date time, Date now);
// "842 ms" ("%.0f ms" of seconds × 1000), "—" when absent or not finite.
std::string millisecondsText(std::optional<double> seconds);

// Sidebar texts.
std::string errorRateText(double rate);      // "2.80%"
std::string errorRateDeltaText(double delta);  // "-0.40pt"
std::string latencyDeltaText(double delta);    // "-18 ms", "+0 ms"
// Reporting over deployed devices as a whole percent, 0 without deployed devices, not clamped.
std::string coverageText(const FleetCoverage& coverage);

enum class DeltaTone { faint, good, bad };
// Exactly 0 is faint; otherwise a rise is bad unless positive is good.
DeltaTone deltaTone(double delta, bool positiveIsGood);

}  // namespace skorvel::deploy
