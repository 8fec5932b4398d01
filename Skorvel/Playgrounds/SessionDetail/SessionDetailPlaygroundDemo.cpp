#include <algorithm>
#include <vector>

#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlPlaygroundData.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundData.h"

namespace skorvel {

namespace {

// A demo seed names how many child spans fail, and its root fails with them. A session here
// carries the failed spans its trace holds, as the application's fleet counts them, so that a
// design's header and its trace panels read one figure.
std::vector<SessionSummary> countedFromTheirTraces(std::vector<SessionSummary> sessions) {
  for (auto& session : sessions) {
    const auto& spans = session.trace.spanVector();
    session.errorCount = std::count_if(spans.begin(), spans.end(), [](const auto& span) { return span.status.isError(); });
  }
  return sessions;
}

}  // namespace

const std::shared_ptr<const SessionDetailPlaygroundFleet>& SessionDetailPlaygroundData::fleet() {
  // The Mission Control playground's fleet, built once at the playground clock's now.
  static const auto demo = [] {
    MissionControlMetrics metrics = MissionControlPlaygroundData::metrics();
    metrics.allSessions = countedFromTheirTraces(std::move(metrics.allSessions));
    return SessionDetailPlaygroundFleet::make(std::move(metrics), MissionControlPlaygroundData::notable(),
                                              countedFromTheirTraces(MissionControlPlaygroundData::sessions()));
  }();
  return demo;
}

}  // namespace skorvel
