#pragma once
// The Edge design's numbers and choices as plain functions: ages, change texts, the decorative
// wave, the sparkline's points, the coverage fraction and the newest sessions.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::vedge {

// "0s ago" for a future date, then whole seconds, minutes, hours or days, truncated.
std::string timeAgoLabel(Date date, Date now);
// printf's "%+.Nf": a sign always, "-" kept for negative values that round to zero.
std::string signedFixed(double value, int fractionDigits);
// "%.0f ms" of seconds × 1000, "—" when absent, not finite or beyond int64.
std::string edgeMsText(std::optional<double> seconds);
// value × scale as "%.Nf" plus a suffix, "—" when not finite.
std::string edgeScaled(double value, double scale, int fractionDigits, const char* suffix);

enum class ChipTone { neutral, good, bad };
ChipTone chipTone(double value, bool positiveIsGood);

// A decorative wave of `count` values around |base| (at least 0.01), never negative.
std::vector<double> trendValues(double base, int count, double amplitude);
// The sparkline's points in a W × H frame: the largest value at the top, 0 (or the smallest
// negative value) at the bottom. Fewer than two values give none.
std::vector<platform::ui::Point> sparklinePoints(const std::vector<double>& values, double width, double height);

// reporting ÷ deployed, 0 without deployed devices; not clamped.
double coverageFraction(const FleetCoverage& coverage);
// "%.0f%%" of a fraction, "—" when not finite.
std::string edgePercent(double fraction);

// The card grid's one adaptive column definition.
std::vector<platform::ui::GridItem> edgeGridColumns();
inline constexpr double kEdgeGridSpacing = 24;
inline constexpr double kEdgePagePadding = 24;

// Up to six sessions, newest first; equal timestamps keep their order.
std::vector<const SessionSummary*> recentSessions(const std::vector<SessionSummary>& sessions);

}  // namespace skorvel::vedge
