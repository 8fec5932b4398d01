/*
 * Pure helpers that turn sessions and metrics into what the split screen shows, with no state kept
 * between calls. The list path starts at orderedSessions, whose result is what selectedSession and
 * movedSelection expect, since both treat the front element as the default. The timeline path runs
 * from barCount through buildBars to barWidths, and the same id always gives the same bars because
 * the randomness comes only from a hash. The formatters turn missing or non-finite numbers into
 * fixed texts instead of failing.
 */
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/Fnv.h"

namespace skorvel::linearsplit {

namespace {
// The format must consume exactly one double. Output longer than 63 characters is cut by snprintf,
// never written past the buffer.
std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
// Folds ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

std::vector<SessionSummary> orderedSessions(const std::vector<SessionSummary>& sessions) {
  std::vector<SessionSummary> sorted = sessions;
  // Stability keeps sessions with equal error counts and equal timestamps in their input order, so
  // rows don't swap between renders.
  std::stable_sort(sorted.begin(), sorted.end(), [](const SessionSummary& a, const SessionSummary& b) {
    if (a.errorCount != b.errorCount) return a.errorCount > b.errorCount;
    return a.timestamp > b.timestamp;
  });
  return sorted;
}

// The pointer refers into `ordered`, so it is valid only while that vector lives and is not
// changed. An id that is no longer in the list falls back to the first row.
const SessionSummary* selectedSession(const std::vector<SessionSummary>& ordered, const std::optional<std::string>& selectedID) {
  if (ordered.empty()) return nullptr;
  if (selectedID)
    for (const auto& s : ordered)
      if (s.id() == *selectedID) return &s;
  return &ordered.front();
}

std::optional<std::string> movedSelection(const std::vector<SessionSummary>& ordered,
                                          const std::optional<std::string>& selectedID, int step) {
  // Sharing selectedSession's fallback means that a missing or stale id moves from the first row:
  // a step of +1 then selects the second.
  const SessionSummary* current = selectedSession(ordered, selectedID);
  if (!current) return std::nullopt;
  long long position = 0;
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i].id() == current->id()) {
      position = static_cast<long long>(i);
      break;
    }
  // Signed arithmetic matters here: 0 - 1 must become -1 and clamp to 0, where an unsigned index
  // would wrap. With 3 rows, 2 + 1 gives 3 and clamps back to 2.
  position = std::clamp(position + step, 0LL, static_cast<long long>(ordered.size()) - 1);
  return ordered[static_cast<std::size_t>(position)].id();
}

std::string shortID(std::string_view id) {
  std::string kept;
  for (char c : id)
    if (c != '-') kept += c;
  // Dashes go before the cut, so "AB12-CD34-EF" gives "ab12cd34", eight characters that all come
  // from the id proper.
  kept = lower(kept.substr(0, 8));
  return kept.empty() ? "trace" : kept;
}

std::string headerSubtitle(const std::vector<SessionSummary>& sessions) {
  const auto withErrors = std::count_if(sessions.begin(), sessions.end(), [](const SessionSummary& s) { return s.errorCount > 0; });
  return std::to_string(sessions.size()) + " total \u00b7 " + std::to_string(withErrors) + " with errors";
}

std::string formatMs(double ms) {
  if (!std::isfinite(ms) || ms <= 0) return "\u2014";
  if (ms < 1000) return formatted("%.0f", std::round(ms));
  return formatted("%.2fs", ms / 1000);
}

std::string formatMsShort(double ms) {
  if (!std::isfinite(ms) || ms <= 0) return "\u2014";
  if (ms < 1000) return formatted("%.0fms", std::round(ms));
  return formatted("%.1fs", ms / 1000);
}

std::string relativeTimestamp(Date date, Date now) {
  const double elapsed = now - date;
  // The finite check comes first because converting NaN or infinity to an integer is undefined.
  // Units then truncate: 119 seconds reads "1m ago".
  const long long d = std::isfinite(elapsed) ? std::max(0LL, static_cast<long long>(std::trunc(elapsed))) : 0;
  if (d < 60) return std::to_string(d) + "s ago";
  if (d < 3600) return std::to_string(d / 60) + "m ago";
  if (d < 86400) return std::to_string(d / 3600) + "h ago";
  return std::to_string(d / 86400) + "d ago";
}

std::size_t barCount(const SessionSummary& session) {
  if (session.spanCount == 0) return 6;
  // The remainder is 0 to 3, so the sum is 5 to 8.
  return platform::foundation::fnv1a32(session.id()) % 4 + 5;
}

std::vector<double> buildBars(std::string_view seed, std::size_t count) {
  std::uint64_t state = platform::foundation::fnv1a32(seed);
  std::vector<double> factors;
  for (std::size_t i = 0; i < count; ++i) {
    // A linear congruential step that relies on unsigned 64-bit wrap-around. The value is taken
    // from bits 32 to 47, as the low bits of such a generator repeat with short periods.
    state = state * 0x5851f42d4c957f2dull + 0x14057b7ef767814full;
    const double v = static_cast<double>((state >> 32) & 0xFFFF);
    factors.push_back(v / 65535 * 1.6 + 0.4);
  }
  return factors;
}

std::vector<double> barWidths(const std::vector<double>& factors, double width) {
  double sum = 0;
  for (double f : factors) sum += f;
  const double n = static_cast<double>(factors.size());
  // Gaps are subtracted before scaling: 5 factors summing to 6 in a width of 200 give (200 - 16) /
  // 6, about 30.7 points per unit. An empty list has sum 0 and skips the division.
  const double scale = sum > 0 ? (width - 4 * (n - 1)) / sum : 0;
  std::vector<double> widths;
  for (double f : factors) widths.push_back(std::max(f * scale, 4.0));
  return widths;
}

double barOpacity(std::size_t index, std::size_t total) {
  // The total is tested before subtracting 1 so that zero can't wrap, and the divisor is at least
  // 1, so a lone bar gets 0.35. The middle of five bars gets 2 / 4 * 0.55 + 0.35 = 0.625.
  const double span = static_cast<double>(std::max<std::size_t>(total > 0 ? total - 1 : 0, 1));
  return static_cast<double>(index) / span * 0.55 + 0.35;
}

std::vector<Incident> incidentsFor(const SessionSummary& session, const MissionControlMetrics& metrics) {
  const std::string id = lower(session.id());
  std::vector<Incident> chosen;
  // The description is searched without regard to ASCII case, while the incident's own id must
  // match exactly.
  for (const auto& incident : metrics.activeIncidents)
    if (lower(incident.description).find(id) != std::string::npos || incident.id == session.id()) chosen.push_back(incident);
  if (chosen.empty() && session.errorCount > 0) return metrics.activeIncidents;
  return chosen;
}

std::optional<RuntimeStats> runtimeAggregate(const SessionSummary& session, const MissionControlMetrics& metrics) {
  for (const auto& stats : metrics.runtimeBreakdown)
    if (stats.runtime == session.runtime) return stats;
  return std::nullopt;
}

}  // namespace skorvel::linearsplit
