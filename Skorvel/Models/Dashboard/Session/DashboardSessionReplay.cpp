#include "Skorvel/Models/Dashboard/Session/DashboardSessionReplay.h"

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace skorvel {

namespace {

// A time no cut ever keeps: a cut keeps what lies at or before its cutoff, and NaN never does.
bool keepable(Date t) { return !std::isnan(t); }

// Times and values ordered by time, equal times in their given order.
void orderByTime(std::vector<std::pair<Date, double>>& entries, std::vector<Date>& times, std::vector<double>& values) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  times.reserve(entries.size());
  values.reserve(entries.size());
  for (const auto& [time, value] : entries) {
    times.push_back(time);
    values.push_back(value);
  }
}

// How many of the ascending `times` lie at or before `cutoff`.
std::size_t countUntil(const std::vector<Date>& times, Date cutoff) {
  if (std::isnan(cutoff)) return 0;
  return static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), cutoff) - times.begin());
}

// The percentile of the first `count` values, as DashboardSessionBuilder::percentile gives it for
// them sorted; only the two values it reads are put in place.
double percentileOfFirst(const std::vector<double>& values, std::size_t count, double p) {
  if (count == 0) return 0;
  std::vector<double> scratch(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
  const double position = std::clamp(static_cast<double>(count - 1) * p, 0.0, static_cast<double>(count - 1));
  const auto lower = static_cast<std::size_t>(position);
  std::nth_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(lower), scratch.end());
  const double low = scratch[lower];
  const double high = lower + 1 < count ? *std::min_element(scratch.begin() + static_cast<std::ptrdiff_t>(lower) + 1, scratch.end()) : low;
  return low + (position - static_cast<double>(lower)) * (high - low);
}

}  // namespace

DashboardSessionReplay::DashboardSessionReplay(const DashboardSession& session)
    : startedAt_(session.startedAt), endedAt_(session.endedAt) {
  std::vector<std::pair<Date, double>> entries;
  entries.reserve(session.inferenceSamples.size());
  for (const auto& sample : session.inferenceSamples) {
    if (keepable(sample.timestamp)) entries.emplace_back(sample.timestamp, sample.latencyMs);
  }
  orderByTime(entries, sampleTimes_, latencies_);

  // A cut keeps a generation while one of its points is kept, and orders the generations it keeps
  // by their earliest kept point, which is then their earliest point of all.
  struct Generation {
    Date earliest;
    const DashboardLLMGeneration* record;
  };
  std::vector<Generation> generations;
  for (const auto& generation : session.llmGenerations) {
    std::optional<Date> earliest;
    for (const auto& point : generation.points) {
      if (keepable(point.timestamp) && (!earliest || point.timestamp < *earliest)) earliest = point.timestamp;
    }
    if (earliest) generations.push_back({*earliest, &generation});
  }
  std::stable_sort(generations.begin(), generations.end(),
                   [](const Generation& a, const Generation& b) { return a.earliest < b.earliest; });
  entries.clear();
  for (const auto& [earliest, record] : generations) {
    generationTimes_.push_back(earliest);
    ttftsBefore_.push_back(ttfts_.size());
    if (record->ttftMs) ttfts_.push_back(*record->ttftMs);
    for (const auto& point : record->points) {
      if (keepable(point.timestamp)) entries.emplace_back(point.timestamp, point.tokensPerSecond);
    }
  }
  ttftsBefore_.push_back(ttfts_.size());
  orderByTime(entries, pointTimes_, speeds_);
}

DashboardReplayHead DashboardSessionReplay::at(Date until) const {
  Date cutoff = until < startedAt_ ? startedAt_ : until;
  if (cutoff > endedAt_) cutoff = endedAt_;

  DashboardReplayHead head;
  head.endedAt = std::max(startedAt_, cutoff);
  const std::size_t samples = countUntil(sampleTimes_, cutoff);
  head.inferenceCalls = samples;
  head.latencyP95Ms = percentileOfFirst(latencies_, samples, 0.95);
  const std::size_t points = countUntil(pointTimes_, cutoff);
  if (points > 0) head.medianTokensPerSecond = percentileOfFirst(speeds_, points, 0.5);

  const auto first = [](const std::vector<double>& values, std::size_t count) {
    return std::vector<double>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
  };
  head.series.latencyMs = first(latencies_, samples);
  head.series.ttftMs = first(ttfts_, ttftsBefore_[countUntil(generationTimes_, cutoff)]);
  head.series.tokensPerSecond = first(speeds_, points);
  return head;
}

}  // namespace skorvel
