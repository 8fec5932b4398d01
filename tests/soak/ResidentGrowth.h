#pragma once
// How much the receiver's resident memory grew while the clients kept posting: the median of the
// samples taken in the run's last minute against the median of its first minute. Both minutes
// are under the same load, so the requests in flight weigh alike in each; a sample taken after
// the clients left would count them in one and not the other and hide a leak behind them. The
// median is moved neither by the first seconds' climb to the working set nor by a moment's burst.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace skorvel::soak {

struct ResidentSample {
  double seconds = 0;  // since the clients started
  long kib = 0;        // -1 when it could not be read
};

struct ResidentGrowth {
  long firstMinuteKiB = -1;  // median of the first window's samples, -1 when it has none
  long lastMinuteKiB = -1;   // median of the last window's samples
  // (last - first) / first; nothing when either window has no sample (or the first reads no
  // memory at all), since a sampler that recorded nothing measured nothing.
  std::optional<double> growth() const {
    if (firstMinuteKiB <= 0 || lastMinuteKiB < 0) return std::nullopt;
    return static_cast<double>(lastMinuteKiB - firstMinuteKiB) / static_cast<double>(firstMinuteKiB);
  }
  // Within `bound` only when both windows were measured.
  bool withinBound(double bound) const {
    const auto g = growth();
    return g && *g <= bound;
  }
};

inline long medianKiB(std::vector<long> values) {
  if (values.empty()) return -1;
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// `samples` are those taken under load over `runSeconds`; the windows are a minute each, or half
// the run when it is shorter than two minutes, so they never overlap.
inline ResidentGrowth residentGrowth(const std::vector<ResidentSample>& samples, double runSeconds) {
  const double window = std::min(60.0, runSeconds / 2);
  std::vector<long> first;
  std::vector<long> last;
  for (const ResidentSample& sample : samples) {
    if (sample.kib < 0) continue;  // the reading failed: no sample
    if (sample.seconds < window) first.push_back(sample.kib);
    if (sample.seconds >= runSeconds - window) last.push_back(sample.kib);
  }
  return {medianKiB(std::move(first)), medianKiB(std::move(last))};
}

}  // namespace skorvel::soak
