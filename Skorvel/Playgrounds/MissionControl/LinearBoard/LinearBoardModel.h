#pragma once
// What the Linear Board shows, as plain functions: the lane of each session (by errors and age),
// the lanes newest first, the KPI texts, the delta glyphs, card ages and latencies, and the card
// sparkline's synthetic bars.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel::linearboard {

using platform::foundation::Date;

enum class Lane { live, degraded, failed, resolved };
inline constexpr std::array<Lane, 4> kAllLanes{Lane::live, Lane::degraded, Lane::failed, Lane::resolved};
std::string_view rawValue(Lane lane);  // "Live"
std::string_view caption(Lane lane);   // "Active, no errors"

// 3+ errors fail, 1-2 degrade; without errors a session up to 300 s old is live, older resolved.
// A negative count is no errors.
Lane laneFor(const SessionSummary& session, Date now);
// Every lane, each newest first (a stable sort, so equal times keep the input order).
std::array<std::vector<SessionSummary>, 4> laneBuckets(const std::vector<SessionSummary>& sessions, Date now);

// 1.5 gives "1.50s", 0.2344 gives "234ms"; "—" when absent or not finite.
std::string formatSeconds(std::optional<double> seconds);

enum class DeltaTone { faint, good, bad };
struct BoardDeltaLook {
  std::string text;  // "▲1.5", "▼12.3%", "·0.0%"
  DeltaTone tone = DeltaTone::faint;
  std::string accessibilityLabel;  // "Delta up 1.5"
};
// The size of a delta as its chip reads it: "18ms" for a latency (`seconds`), "1.5" from one up,
// else a percentage ("12.0%").
std::string deltaMagnitude(double delta, bool seconds);
// A latency delta (`seconds`) reads in milliseconds, the unit the fleet model carries: "▼18ms".
BoardDeltaLook boardDelta(double delta, bool invert, bool seconds = false);

// "59s ago", "1m ago", "1h ago", "1d ago"; the future is "0s ago".
std::string ageString(Date timestamp, Date now);
// "—", "1.00s", "1000ms".
std::string latencyLabel(std::optional<double> e2e);
// Twelve bars from the id's byte sum and the latency, each in 0.15...1.
std::vector<double> makeSamples(std::string_view id, std::optional<double> e2e);
// "iOS", "iPad", "MBP", "Mac", "dev".
std::string_view deviceClassLabel(DeviceClass deviceClass);
// "0 ERR", "3 ERR".
std::string errorPillText(std::int64_t errorCount);

}  // namespace skorvel::linearboard
