#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Skorvel/Services/DashboardMetrics.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class DashboardViewModel {
public:
  DashboardViewModel() = delete;

  /// Every figure is derived from the given traces alone; there is no time window. Large inputs are
  /// spread over the shared worker pool while the calling thread waits (and works along).
  static DashboardMetrics compute(std::span<const zolva::tracekit::Trace> traces);

  /// How compute may spread its work; every choice gives the same figures, bit for bit.
  struct ComputeOptions {
    std::size_t threads = 0;          // 0: as many as the shared worker pool has; 1: the calling thread only
    std::size_t minimumSpans = 4096;  // fewer spans than this stay on the calling thread
  };
  static DashboardMetrics compute(std::span<const zolva::tracekit::Trace> traces, const ComputeOptions& options);

  /// Linear interpolation between closest ranks (type 7); 0 for an empty list. Sorts `values`.
  static double percentile(std::vector<double>& values, double p);
  /// The most frequent value by its trimmed, lower-cased key, shown as first met; ties go to the
  /// label that sorts first case-insensitively.
  static std::optional<std::string> dominantDisplayValue(const std::vector<std::string>& values);
};

}  // namespace skorvel
