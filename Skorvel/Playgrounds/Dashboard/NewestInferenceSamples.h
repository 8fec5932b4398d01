#pragma once
// The newest inference calls across sessions, for the designs' live feeds and event rails.
#include <cstddef>
#include <span>
#include <vector>

#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"

namespace skorvel {

struct SessionSample {
  const DashboardSession* session;
  const DashboardInferenceSample* sample;
};

// At most `limit` samples of all `sessions`, newest first; equal timestamps keep session order,
// then sample order. The pointers point into `sessions`.
std::vector<SessionSample> newestInferenceSamples(std::span<const DashboardSession> sessions, std::size_t limit);

}  // namespace skorvel
