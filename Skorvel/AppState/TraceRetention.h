#pragma once
// Deletes trace files of the traces folder whose last modification is older than the retention
// period. Runs off the main thread and touches no application state.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skorvel {

struct TraceRetention {
  using TimePoint = std::chrono::system_clock::time_point;
  using LogLineWriter = std::function<void(std::string line)>;

  // Whole name is an unsigned 64-bit decimal number, optionally after one leading "+".
  static bool isTraceFileName(std::string_view name);

  // `now` minus that many calendar days of the local calendar; none when it cannot be computed.
  static std::optional<TimePoint> cutoff(std::int64_t retentionDays, TimePoint now);

  // "2025-01-31 08:15:00 +0000" (UTC).
  static std::string dateText(TimePoint date);

  // One pass: removes the regular, non-hidden trace files directly in `folder` modified strictly
  // before the cutoff, logging one "trace.pruned" line for each. Retention 0 or below does nothing.
  // Every failure skips silently. Returns the number of files removed.
  static std::size_t prune(const std::filesystem::path& folder, std::int64_t retentionDays, TimePoint now,
                           const LogLineWriter& writeLogLine);
};

}  // namespace skorvel
