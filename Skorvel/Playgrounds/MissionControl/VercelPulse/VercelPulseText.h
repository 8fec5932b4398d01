#pragma once
// The Pulse design's texts and choices as plain functions: hero values and trends, the decorative
// sparkline walk, ages, latency texts, the activity feed, the count subtitle, keyboard focus and
// the spoken row description.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::vpulse {

enum class PulseTone { neutral, favourable, unfavourable };

// The hero trend under a figure: glyph, magnitude text (no sign) and tone; below 0.05 a dash.
struct PulseTrend {
  std::string glyph, magnitude;
  PulseTone tone = PulseTone::neutral;
};
PulseTrend deltaSubtext(double delta, const std::string& suffix, bool invert);
// The footer's trend of a fraction: "↑ 12%", "↓ 30%", "— 0%" below 0.005.
PulseTrend footerTrend(double delta, bool positiveIsGood);

// 14 heights in [0.08, 0.92], a walk seeded by the value truncated to an integer.
std::vector<double> sparklinePoints(double seed);

// Seconds × 1000 rounded half away from zero, digits only; "—" when not finite or beyond int64.
std::string roundedMilliseconds(double seconds);
// The same with "ms", "—" when absent: "234ms".
std::string formatLatency(std::optional<double> seconds);
// Seconds × 1000 truncated toward zero, then "ms".
std::string truncatedMilliseconds(std::optional<double> seconds);
// printf "%.Nf" of value × scale, "—" when not finite.
std::string pulseFixed(double value, double scale, int digits, const char* suffix = "");
// Grouped with ",": "1,234,567".
std::string pulseGrouped(std::int64_t value);

// "59s", "1m", "3h", "2d"; a future date reads "-30s".
std::string absoluteTime(Date date, Date now);

struct FeedItem {
  enum class Severity { critical, warning, info };
  Date timestamp = 0;
  Severity severity = Severity::info;
  std::string description;
  std::string device;
  std::optional<std::string> linkedSessionID;
};
// Incidents, then notable sessions, stably sorted newest first.
std::vector<FeedItem> feedItems(const MissionControlMetrics& metrics, const std::vector<NotableSession>& notable);

// "3 of 12 · Ctrl+F to focus search" while a filter hides sessions, else "12 active · click to inspect".
std::string sessionsCountSubtitle(std::size_t visible, std::size_t total, bool hasActiveFilter, const std::string& keyHint);

// The model cell: a fixed text per runtime, the trace's display name for `all` and `other`.
std::string modelCellText(const SessionSummary& session);
std::string rowAccessibilityLabel(const SessionSummary& session);

// The focus after an arrow key (step −1 or +1) over the visible ids: wraps; without a listed
// focus the down arrow lands on the first row and the up arrow on the last. None when empty.
std::optional<std::string> movedFocus(const std::vector<std::string>& visibleIDs, const std::optional<std::string>& focused,
                                      int step);

}  // namespace skorvel::vpulse
