#include "Skorvel/Playgrounds/Dashboard/NewestInferenceSamples.h"

#include <algorithm>

namespace skorvel {

std::vector<SessionSample> newestInferenceSamples(std::span<const DashboardSession> sessions, std::size_t limit) {
  std::vector<SessionSample> samples;
  for (const auto& session : sessions)
    for (const auto& sample : session.inferenceSamples) samples.push_back({&session, &sample});
  std::ranges::stable_sort(samples, [](const SessionSample& a, const SessionSample& b) {
    return a.sample->timestamp > b.sample->timestamp;
  });
  if (samples.size() > limit) samples.resize(limit);
  return samples;
}

}  // namespace skorvel
