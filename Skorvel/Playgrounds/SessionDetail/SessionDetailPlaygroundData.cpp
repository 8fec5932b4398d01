#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"

#include <algorithm>

namespace skorvel {

namespace {

std::int64_t latencyPoints(std::optional<double> seconds, double warningMs, double criticalMs) {
  if (!seconds) return 0;
  const double ms = *seconds * 1000;
  if (ms >= criticalMs) return 6;
  if (ms >= warningMs) return 3;
  return 0;
}

}  // namespace

std::shared_ptr<const SessionDetailPlaygroundFleet> SessionDetailPlaygroundFleet::make(
    MissionControlMetrics metrics, std::vector<NotableSession> notable, std::vector<SessionSummary> sessions) {
  auto fleet = std::make_shared<SessionDetailPlaygroundFleet>();
  fleet->metrics = std::make_shared<const MissionControlMetrics>(std::move(metrics));
  fleet->notable = std::make_shared<const std::vector<NotableSession>>(std::move(notable));
  fleet->orderedSessions = std::make_shared<const std::vector<SessionSummary>>(SessionDetailPlaygroundData::ordered(sessions));
  fleet->allSessions = std::make_shared<const std::vector<SessionSummary>>(std::move(sessions));
  return fleet;
}

std::int64_t SessionDetailPlaygroundData::score(const SessionSummary& session) {
  return 10 * session.errorCount + latencyPoints(session.ttft, 200, 350) + latencyPoints(session.e2e, 600, 1200);
}

std::vector<SessionSummary> SessionDetailPlaygroundData::ordered(std::vector<SessionSummary> sessions) {
  std::stable_sort(sessions.begin(), sessions.end(), [](const SessionSummary& a, const SessionSummary& b) {
    const auto sa = score(a), sb = score(b);
    if (sa != sb) return sa > sb;
    return a.timestamp > b.timestamp;
  });
  return sessions;
}

}  // namespace skorvel
