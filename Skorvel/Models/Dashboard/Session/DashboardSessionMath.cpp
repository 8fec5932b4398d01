// The time and percentile helpers that the builder, the replay cut and the summary share.

#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"

#include <algorithm>
#include <numeric>

namespace skorvel {

namespace {

// Indexes of the transitions in ascending time order; equal times keep their given order.
std::vector<std::size_t> sortedOrder(std::span<const DashboardThermalTransition> transitions) {
  std::vector<std::size_t> order(transitions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting indexes leaves the caller's span untouched. The stable sort settles ties by input
  // order, which both thermalDistribution and thermalState depend on.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return transitions[a].timestamp < transitions[b].timestamp;
  });
  return order;
}

}  // namespace

Date DashboardSessionBuilder::latestTimestamp(std::span<const DashboardThermalTransition> thermal,
                                              std::span<const DashboardMemorySample> memory,
                                              std::span<const DashboardMemoryPressureEvent> pressure,
                                              std::span<const DashboardModelLoadEvent> loads,
                                              std::span<const DashboardLLMGeneration> generations,
                                              Date fallback) {
  Date latest = fallback;
  auto consider = [&latest](Date t) {
    if (t > latest) latest = t;
  };
  for (const auto& r : thermal) consider(r.timestamp);
  for (const auto& r : memory) consider(r.timestamp);
  for (const auto& r : pressure) consider(r.timestamp);
  for (const auto& r : loads) consider(r.timestamp);
  // A generation has no timestamp of its own, so it counts through its points.
  for (const auto& g : generations) {
    for (const auto& p : g.points) consider(p.timestamp);
  }
  return latest;
}

std::map<DashboardThermalState, double> DashboardSessionBuilder::thermalDistribution(
    std::span<const DashboardThermalTransition> transitions, Date startedAt, Date endedAt) {
  const double total = endedAt - startedAt;
  // Written as a negation so that a NaN span is caught along with a zero or negative one. Past
  // this line the division by total and order.front() are both valid.
  if (!(total > 0) || transitions.empty()) return {{DashboardThermalState::unknown, 1.0}};

  const auto order = sortedOrder(transitions);
  std::map<DashboardThermalState, double> credited;
  // Every credited interval is clipped to the session, so the shares never add up to more than 1.
  auto credit = [&](DashboardThermalState state, Date from, Date to) {
    const Date begin = std::max(from, startedAt);
    // The outer max gives an interval that lies wholly outside the session zero length instead of
    // a negative one.
    const Date end = std::max(std::min(to, endedAt), begin);
    credited[state] += end - begin;
  };

  const auto& first = transitions[order.front()];
  // Time before the first transition goes to that transition's state. For a session from 0 to 100
  // with fair at 20 and serious at 70, fair gets 20 here and 50 in the loop, serious gets 30, and
  // the shares are 0.7 and 0.3.
  if (first.timestamp > startedAt) credit(first.state, startedAt, first.timestamp);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto& transition = transitions[order[i]];
    const Date next = i + 1 < order.size() ? transitions[order[i + 1]].timestamp : endedAt;
    credit(transition.state, transition.timestamp, next);
  }
  for (auto& [state, seconds] : credited) seconds /= total;
  return credited;
}

double DashboardSessionBuilder::percentile(std::span<const double> sortedValues, double p) {
  const std::size_t n = sortedValues.size();
  // Must come before n - 1, which would wrap around for an unsigned zero.
  if (n == 0) return 0;
  const double position = static_cast<double>(n - 1) * p;
  // Callers pass p in [0, 1]; clamping keeps a stray value from indexing out of range.
  const double clamped = std::clamp(position, 0.0, static_cast<double>(n - 1));
  // For 10, 20, 30, 40 and p 0.95 the position is 2.85, so lower is 2, upper is 3 and the result
  // is 30 + 0.85 * 10 = 38.5. At p 1 lower is the last index and the min keeps upper there too.
  const auto lower = static_cast<std::size_t>(clamped);
  const std::size_t upper = std::min(lower + 1, n - 1);
  return sortedValues[lower] +
         (clamped - static_cast<double>(lower)) * (sortedValues[upper] - sortedValues[lower]);
}

DashboardThermalState DashboardSessionBuilder::thermalState(
    Date moment, std::span<const DashboardThermalTransition> transitions) {
  DashboardThermalState state = DashboardThermalState::unknown;
  for (std::size_t index : sortedOrder(transitions)) {
    // Of several transitions at the same time the one given last wins, since each match overwrites
    // the state.
    if (transitions[index].timestamp <= moment) {
      state = transitions[index].state;
    } else {
      break;
    }
  }
  return state;
}

}  // namespace skorvel
