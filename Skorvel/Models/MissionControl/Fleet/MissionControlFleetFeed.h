#pragma once

// What one computed state of Mission Control carries to the fleet screen, the merged feed of
// incidents and notable sessions that the incident rail lists, and the model label of a session row.

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skorvel {

struct MissionControlProductionData {
  MissionControlMetrics metrics;
  std::vector<SessionSummary> sessions;
  std::vector<NotableSession> notable;
  bool isSkeleton = false;
  std::string timeWindowLabel = "Last 24h";
  std::string comparisonWindowLabel = "Previous 24h";

  // The data of one computation; `isSkeleton` while traces load and none exist yet.
  static MissionControlProductionData from(MissionControlMetrics metrics, bool isSkeleton);
};

struct MissionControlFleetFeedItem {
  // The raw value orders the feed: lower first.
  enum class Severity { critical = 0, warning = 1, info = 2 };
  static std::optional<Severity> severityFromRaw(int raw);

  std::string id;
  Date timestamp = 0;
  Severity severity = Severity::info;
  std::string description;
  std::string device;

  bool operator==(const MissionControlFleetFeedItem&) const = default;
};

struct MissionControlFleetFeedBuilder {
  MissionControlFleetFeedBuilder() = delete;
  // By severity, then newest first; ties keep incidents before notable sessions, in given order.
  static std::vector<MissionControlFleetFeedItem> build(std::span<const Incident> incidents,
                                                        std::span<const NotableSession> notable);
};

struct MissionControlSessionPresentation {
  MissionControlSessionPresentation() = delete;
  // "<model> · <runtime title>", or "Model unavailable · <runtime title>".
  static std::string modelLabel(const SessionSummary& session);
};

// Number texts of the fleet screens, in one checked place.
struct MissionControlNumberText {
  MissionControlNumberText() = delete;
  // A millisecond figure rounded to a whole number (halves away from zero), as a decimal integer;
  // "—" for a figure that is not finite or that no 64-bit integer can hold.
  static std::string wholeMilliseconds(double milliseconds);
  // Seconds shown as whole milliseconds followed by "ms" (0.0345 gives "35ms"); "—" when absent or
  // not representable.
  static std::string formatTTFT(std::optional<double> seconds);
};

}  // namespace skorvel
