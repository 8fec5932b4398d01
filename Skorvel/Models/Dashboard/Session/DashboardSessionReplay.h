#pragma once

// A past session made ready once for its replay. Every figure the Dashboard shows of a session cut
// at the replay head depends only on which records lie at or before the head, and in time order
// those are a prefix: the records are ordered once here, and each step of the replay finds its
// prefix by binary search instead of cutting the whole session again.

#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace skorvel {

// What the cards show of `session.replayed(until)`, with the same values.
struct DashboardReplayHead {
  std::size_t inferenceCalls = 0;                 // the cut's inference samples
  Date endedAt = 0;                               // the cut's end
  double latencyP95Ms = 0;                        // the cut's summary
  std::optional<double> medianTokensPerSecond;    // over the cut's generation points; none without points
  DashboardSparklineSeries series;                // DashboardSparklineSeries::from the cut
};

class DashboardSessionReplay {
 public:
  explicit DashboardSessionReplay(const DashboardSession& session);

  DashboardReplayHead at(Date until) const;

 private:
  Date startedAt_ = 0;
  Date endedAt_ = 0;
  // Inference samples in time order: their times and latencies.
  std::vector<Date> sampleTimes_;
  std::vector<double> latencies_;
  // Generations with points, by their earliest point: that time, and how many of the time-to-first-
  // token figures in ttfts_ belong to the generations before each one.
  std::vector<Date> generationTimes_;
  std::vector<std::size_t> ttftsBefore_;
  std::vector<double> ttfts_;
  // Generation points in time order: their times and speeds.
  std::vector<Date> pointTimes_;
  std::vector<double> speeds_;
};

}  // namespace skorvel
