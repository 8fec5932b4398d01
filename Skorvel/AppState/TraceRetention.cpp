/*
 * Deletes expired trace files in one pass over a single folder. prune takes its limit from cutoff,
 * then puts each directory entry through checks of name, file type and age, and removes it only
 * when all of them pass. The filesystem calls on the folder and its entries report through error
 * codes, so a failure skips one entry or ends the pass instead of throwing. Nothing is remembered
 * between passes.
 */
#include "Skorvel/AppState/TraceRetention.h"

#include <ctime>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "Skorvel/App/AppLog.h"

namespace skorvel {

namespace fs = std::filesystem;

bool TraceRetention::isTraceFileName(std::string_view name) {
  // Only one sign is dropped: "+42" passes, "++42" fails on the second sign, and "+" alone is left
  // empty and rejected.
  if (!name.empty() && name.front() == '+') name.remove_prefix(1);
  if (name.empty()) return false;
  std::uint64_t value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying. For 18446744073709551615 the last step has value
    // 1844674407370955161 and digit 5, which just equals the bound; with a final 6 the bound drops
    // to 1844674407370955160 and the name is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

std::optional<TraceRetention::TimePoint> TraceRetention::cutoff(std::int64_t retentionDays, TimePoint now) {
  // The upper bound also keeps the narrowing to int below within range.
  if (retentionDays <= 0 || retentionDays > 10'000'000) return std::nullopt;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  // Calendar days, so a daylight-saving change keeps the wall-clock time.
  local.tm_mday -= static_cast<int>(retentionDays);
  // Lets mktime work out whether daylight saving applies on the shifted date; keeping today's flag
  // could move the result by an hour.
  local.tm_isdst = -1;
  // mktime normalizes a day below 1 into earlier months: 30 days before 10 March is day -20, which
  // becomes 8 February in a non-leap year.
  const std::time_t shifted = std::mktime(&local);
  if (shifted == static_cast<std::time_t>(-1)) return std::nullopt;
  // A time_t holds whole seconds, so the part lost in that conversion is added back to the result.
  const auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
  return std::chrono::system_clock::from_time_t(shifted) + fraction;
}

std::string TraceRetention::dateText(TimePoint date) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[64];
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &utc);
  return std::string(buffer, n);
}

std::size_t TraceRetention::prune(const fs::path& folder, std::int64_t retentionDays, TimePoint now,
                                  const LogLineWriter& writeLogLine) {
  if (retentionDays <= 0) return 0;
  const auto limit = cutoff(retentionDays, now);
  if (!limit) return 0;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return 0;
  std::size_t removed = 0;
  const std::string cutoffText = dateText(*limit);
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code statusError;
    // Does not follow links, so a symbolic link with a numeric name is not a regular file and
    // stays.
    const auto status = fs::symlink_status(path, statusError);
    if (statusError || !fs::is_regular_file(status)) continue;
    if (!isTraceFileName(name)) continue;
    const auto modified = fs::last_write_time(path, statusError);
    if (statusError) continue;
    // The file clock may count from another epoch than the system clock, so the times are
    // comparable only after this conversion.
    const auto modifiedSystem = std::chrono::file_clock::to_sys(modified);
    if (!(modifiedSystem < *limit)) continue;
    std::error_code removeError;
    // A file another pass removed first counts as not removed here, and is not logged.
    if (!fs::remove(path, removeError) || removeError) continue;
    ++removed;
    if (writeLogLine) {
      writeLogLine(fmt::format("[INFO] trace.pruned file={} cutoff={}", AppLog::field(name), cutoffText));
    }
  }
  return removed;
}

}  // namespace skorvel
