#include "tools/snapshot/SnapshotTimings.h"

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace skorvel::snapshot {

namespace {

// Seconds since boot at which this process started: field 22 of /proc/self/stat, in clock ticks.
std::optional<double> processStartSinceBoot() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces and parentheses: the fields start after the last ')'.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Field 3 (state) is the first after the name; the start time is field 22.
  for (int i = 3; i < 22; ++i) fields >> field;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  const long hz = ::sysconf(_SC_CLK_TCK);
  if (hz <= 0) return std::nullopt;
  return double(ticks) / double(hz);
}

}  // namespace

SnapshotTimings SnapshotTimings::sinceProcessStart() {
  const auto now = Clock::now();
  timespec boot{};
  const auto started = processStartSinceBoot();
  if (!started || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return SnapshotTimings(now);
  const double age = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - *started;
  if (!(age >= 0) || age > 3600) return SnapshotTimings(now);
  return SnapshotTimings(now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(age)));
}

void SnapshotTimings::mark(std::string_view stage, Clock::time_point at) {
  if (!has(stage)) marks_.emplace_back(std::string(stage), at);
}

bool SnapshotTimings::has(std::string_view stage) const {
  for (const auto& [name, at] : marks_)
    if (name == stage) return true;
  return false;
}

std::string SnapshotTimings::line() const {
  std::string out = "timings:";
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const double ms = std::chrono::duration<double, std::milli>(marks_[i].second - start_).count();
    out += (i ? ", " : " ") + marks_[i].first + " " + std::to_string(std::llround(ms)) + " ms";
  }
  return out;
}

}  // namespace skorvel::snapshot
