#pragma once
// The synthetic fleet every Mission Control design is shown over: twelve sessions on twelve devices,
// each with a real trace, four notable sessions and a hand-set metrics aggregate. Everything drawn
// from the seeded generators depends on the session's seed id alone, so one `now` gives one fleet,
// byte for byte; only the times (and the file names, which carry the end time) move with `now`.
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct MissionControlDemoFleet {
  MissionControlMetrics metrics;
  std::vector<SessionSummary> sessions;
  std::vector<NotableSession> notable;
};

namespace MissionControlPlaygroundData {

// The whole fleet at `now`. The notable sessions, the metrics' session lists and its trace ids
// share the sessions' traces.
MissionControlDemoFleet makeFleet(platform::foundation::Date now);

// The fleet built once, on first access, at the playground clock's now. Main thread.
const MissionControlDemoFleet& fleet();
inline const MissionControlMetrics& metrics() { return fleet().metrics; }
inline const std::vector<SessionSummary>& sessions() { return fleet().sessions; }
inline const std::vector<NotableSession>& notable() { return fleet().notable; }

}  // namespace MissionControlPlaygroundData

}  // namespace skorvel
