/*
 * Prepares computed metrics for display: it bundles them with their session lists, merges
 * incidents and notable sessions into one sorted feed, and formats labels and numbers. The feed
 * builder first maps both sources to a common item with a severity, then sorts, so the order
 * depends on that mapping. Figures that cannot be shown become a dash, which formatTTFT also uses
 * as its sign of failure.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlFleetFeed.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skorvel {

namespace {

constexpr std::string_view kEmDash = "\xE2\x80\x94";

struct NotableMapping {
  std::string_view suffix;
  MissionControlFleetFeedItem::Severity severity;
};

// The suffix becomes part of the feed item's id and the severity decides its place, so a change
// here alters both.
NotableMapping mapping(NotableReason::Kind kind) {
  using S = MissionControlFleetFeedItem::Severity;
  switch (kind) {
    case NotableReason::Kind::error: return {"error", S::critical};
    case NotableReason::Kind::highLatency: return {"latency", S::warning};
    case NotableReason::Kind::thermal: return {"thermal", S::warning};
    case NotableReason::Kind::anomaly: return {"anomaly", S::info};
  }
  return {"anomaly", S::info};
}

}  // namespace

MissionControlProductionData MissionControlProductionData::from(MissionControlMetrics metrics, bool isSkeleton) {
  MissionControlProductionData data;
  // The two lists are copied out before the metrics are moved; after the move they could no longer
  // be relied on.
  data.sessions = metrics.allSessions;
  data.notable = metrics.notableSessions;
  data.metrics = std::move(metrics);
  data.isSkeleton = isSkeleton;
  return data;
}

std::optional<MissionControlFleetFeedItem::Severity> MissionControlFleetFeedItem::severityFromRaw(int raw) {
  // The bounds mirror the enum's values 0 to 2 and must follow it if a severity is added.
  if (raw >= 0 && raw <= 2) return static_cast<Severity>(raw);
  return std::nullopt;
}

std::vector<MissionControlFleetFeedItem> MissionControlFleetFeedBuilder::build(
    std::span<const Incident> incidents, std::span<const NotableSession> notable) {
  using S = MissionControlFleetFeedItem::Severity;
  std::vector<MissionControlFleetFeedItem> items;
  items.reserve(incidents.size() + notable.size());
  for (const auto& incident : incidents) {
    // The prefixes keep an incident and a session with equal ids apart. An incident that is not
    // critical enters as a warning.
    items.push_back({"incident-" + incident.id, incident.timeAgo,
                     incident.severity == Incident::IncidentSeverity::critical ? S::critical : S::warning,
                     incident.description, incident.deviceName});
  }
  for (const auto& session : notable) {
    const auto map = mapping(session.reason.kind);
    // The suffix separates items of one session listed for different reasons, such as latency and
    // thermal.
    items.push_back({"notable-" + session.id() + "-" + std::string(map.suffix), session.timestamp,
                     map.severity, session.reason.description, session.deviceName});
  }
  // A critical item at time 10 comes before warnings at 90 and 50, in that order. Stability
  // matters because the comparison leaves items of equal severity and time unordered.
  std::stable_sort(items.begin(), items.end(),
                   [](const MissionControlFleetFeedItem& a, const MissionControlFleetFeedItem& b) {
                     if (a.severity != b.severity) return static_cast<int>(a.severity) < static_cast<int>(b.severity);
                     return a.timestamp > b.timestamp;
                   });
  return items;
}

std::string MissionControlSessionPresentation::modelLabel(const SessionSummary& session) {
  const std::string title(fleetRuntimeTitle(session.runtime));
  if (session.modelName) {
    // A name of nothing but whitespace is treated like a missing one.
    const auto trimmed = platform::foundation::trimWhitespace(*session.modelName);
    if (!trimmed.empty()) return std::string(trimmed) + " \xC2\xB7 " + title;
  }
  return "Model unavailable \xC2\xB7 " + title;
}

std::string MissionControlNumberText::wholeMilliseconds(double milliseconds) {
  if (!std::isfinite(milliseconds)) return std::string(kEmDash);
  // Rounding precedes the range test because the cast below is undefined for values outside the
  // range. The lower bound itself, -2^63, fits and is let through.
  const double rounded = std::round(milliseconds);  // halves away from zero
  // 2^63 is the first double outside the int64 range.
  if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return std::string(kEmDash);
  return std::to_string(static_cast<std::int64_t>(rounded));
}

std::string MissionControlNumberText::formatTTFT(std::optional<double> seconds) {
  if (!seconds) return std::string(kEmDash);
  auto text = wholeMilliseconds(*seconds * 1000.0);
  // Returns the dash bare, without the unit; 1.2 seconds would go on to give "1200ms".
  if (text == kEmDash) return text;
  return text + "ms";
}

}  // namespace skorvel
