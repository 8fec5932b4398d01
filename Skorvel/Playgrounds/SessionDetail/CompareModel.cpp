// The compare design's peer sets and the figures its cards and rugs derive.
#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareSessionDetailView.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace pf = platform::foundation;
using View_ = CompareSessionDetailView;

std::optional<RuntimeStats> View_::runtimeStats() const {
  if (!metrics) return std::nullopt;
  for (const auto& stats : metrics->runtimeBreakdown)
    if (stats.runtime == session.runtime) return stats;
  return std::nullopt;
}

std::vector<SessionSummary> View_::runtimePeers() const {
  std::vector<SessionSummary> out;
  if (allSessions)
    for (const auto& s : *allSessions)
      if (s.runtime == session.runtime) out.push_back(s);
  return out;
}

std::vector<SessionSummary> View_::devicePeers() const {
  std::vector<SessionSummary> out;
  if (allSessions)
    for (const auto& s : *allSessions)
      if (s.runtime == session.runtime && s.deviceClass == session.deviceClass) out.push_back(s);
  return out;
}

std::vector<SessionSummary> View_::relatedSessions() const {
  std::vector<SessionSummary> out;
  if (allSessions)
    for (const auto& s : *allSessions)
      if (s.id() != session.id() && (s.runtime == session.runtime || s.deviceName == session.deviceName)) out.push_back(s);
  std::stable_sort(out.begin(), out.end(), [](const SessionSummary& a, const SessionSummary& b) { return a.timestamp > b.timestamp; });
  if (out.size() > 6) out.erase(out.begin() + 6, out.end());
  return out;
}

std::optional<std::int64_t> View_::percentile(const std::vector<double>& samples, std::optional<double> current) {
  if (!current || samples.empty()) return std::nullopt;
  std::size_t atOrBelow = 0;
  for (double s : samples)
    if (s <= *current) ++atOrBelow;  // NaN never counts
  return SessionDetailFormat::wholeNumber(100.0 * double(atOrBelow) / double(samples.size()));
}

View_::Difference View_::difference(double value, double p50) {
  Difference d;
  d.ms = value - p50;
  d.percent = p50 > 0 ? d.ms / p50 * 100 : 0;
  if (d.ms > 0.05 * p50) d.tone = Difference::Tone::worse;
  else if (d.ms < -0.05 * p50) d.tone = Difference::Tone::better;
  return d;
}

namespace {
// "%+.0f": the sign once, and "+0" for a value that rounds to zero.
std::string signedWhole(double value) {
  if (!std::isfinite(value)) return std::string(SessionDetailFormat::emDash);
  std::string digits = pf::formatFixed(value, 0);
  if (!digits.empty() && digits.front() == '-') {
    if (digits == "-0") return "+0";
    return digits;
  }
  return "+" + digits;
}
}  // namespace

std::string View_::differenceText(double ms) { return signedWhole(ms) + " ms"; }
std::string View_::relativeText(double percent) { return "(" + signedWhole(percent) + "%)"; }

View_::RugBounds View_::rugBounds(const std::vector<double>& samples) {
  RugBounds b;
  if (samples.empty()) return b;
  const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
  b.lower = 0.85 * *lo;
  if (!(b.lower >= 0)) b.lower = 0;
  b.upper = 1.15 * *hi;
  if (!(b.upper > b.lower + 1)) b.upper = b.lower + 1;
  return b;
}

std::string View_::boundLabel(double bound, const std::string& unit) {
  const auto whole = pf::checkedInt64(bound);
  return whole ? std::to_string(*whole) + unit : std::string(SessionDetailFormat::emDash);
}

double View_::tapeCellWidth(double width, std::size_t spans) {
  const double n = spans == 0 ? 1.0 : double(spans);
  return std::max(2.0, (width - (n - 1)) / n);
}

std::string View_::failureSummary(std::int64_t failures, std::size_t spanTotal) {
  const std::size_t divisor = spanTotal == 0 ? 1 : spanTotal;
  return std::to_string(failures) + " of " + std::to_string(divisor) + " span" + (spanTotal >= 2 ? "s" : "") + " failed";
}

std::string View_::peerText(std::size_t peers, TraceRuntimeFilter runtime) {
  return "vs " + std::to_string(peers) + " " + std::string(TraceRuntimeFilters::title(runtime)) + " peer" + (peers == 1 ? "" : "s");
}

std::string View_::devicePeerCountText(std::size_t peers) {
  return std::to_string(peers) + " session" + (peers == 1 ? "" : "s") + " \u00B7 last 24h";
}

}  // namespace skorvel
