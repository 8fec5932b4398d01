#pragma once
// What the session-detail playground runs on: the Mission Control playground's demo fleet (its
// metrics, notable sessions and sessions in the fleet's order) and the same sessions worst first,
// the order the playground steps through.
#include <cstdint>
#include <memory>
#include <vector>

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

// One fleet as the playground's designs receive it; shared and never changed once made.
struct SessionDetailPlaygroundFleet {
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::shared_ptr<const std::vector<SessionSummary>> orderedSessions;

  static std::shared_ptr<const SessionDetailPlaygroundFleet> make(MissionControlMetrics metrics,
                                                                  std::vector<NotableSession> notable,
                                                                  std::vector<SessionSummary> sessions);
};

struct SessionDetailPlaygroundData {
  SessionDetailPlaygroundData() = delete;

  // The demo fleet, built on first use (main thread); the demo's ages read the playground clock.
  static const std::shared_ptr<const SessionDetailPlaygroundFleet>& fleet();
  static const MissionControlMetrics& metrics() { return *fleet()->metrics; }
  static const std::vector<NotableSession>& notable() { return *fleet()->notable; }
  static const std::vector<SessionSummary>& allSessions() { return *fleet()->allSessions; }
  static const std::vector<SessionSummary>& orderedSessions() { return *fleet()->orderedSessions; }

  // Severity: 10 per error, then 3 or 6 for a TTFT at or past 200 or 350 ms and for an E2E at or
  // past 600 or 1,200 ms; an absent latency adds nothing.
  static std::int64_t score(const SessionSummary& session);
  // Stable: higher score first, then the later timestamp; ties keep the given order.
  static std::vector<SessionSummary> ordered(std::vector<SessionSummary> sessions);
};

}  // namespace skorvel
