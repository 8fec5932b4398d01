#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace skorvel::linearboard {

namespace {
std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
}  // namespace

std::string_view rawValue(Lane lane) {
  switch (lane) {
    case Lane::live: return "Live";
    case Lane::degraded: return "Degraded";
    case Lane::failed: return "Failed";
    case Lane::resolved: return "Resolved";
  }
  return "Live";
}

std::string_view caption(Lane lane) {
  switch (lane) {
    case Lane::live: return "Active, no errors";
    case Lane::degraded: return "1\u20132 errors";
    case Lane::failed: return "3+ errors";
    case Lane::resolved: return "Cooled, no errors";
  }
  return "";
}

Lane laneFor(const SessionSummary& session, Date now) {
  if (session.errorCount > 2) return Lane::failed;
  if (session.errorCount > 0) return Lane::degraded;
  return now - session.timestamp <= 300 ? Lane::live : Lane::resolved;
}

std::array<std::vector<SessionSummary>, 4> laneBuckets(const std::vector<SessionSummary>& sessions, Date now) {
  std::array<std::vector<SessionSummary>, 4> lanes;
  for (const auto& session : sessions) lanes[static_cast<std::size_t>(laneFor(session, now))].push_back(session);
  for (auto& lane : lanes)
    std::stable_sort(lane.begin(), lane.end(),
                     [](const SessionSummary& a, const SessionSummary& b) { return a.timestamp > b.timestamp; });
  return lanes;
}

std::string formatSeconds(std::optional<double> seconds) {
  if (!seconds || !std::isfinite(*seconds)) return "\u2014";
  if (*seconds >= 1) return formatted("%.2fs", *seconds);
  return formatted("%.0fms", std::round(*seconds * 1000));
}

std::string deltaMagnitude(double delta, bool seconds) {
  const double size = std::abs(delta);
  return seconds     ? formatted("%.0fms", size * 1000)
         : size >= 1 ? formatted("%.1f", size)
                     : formatted("%.1f%%", size * 100);
}

BoardDeltaLook boardDelta(double delta, bool invert, bool seconds) {
  if (!std::isfinite(delta)) return {"\u00b7\u2014", DeltaTone::faint, "Delta \u2014"};
  const double size = std::abs(delta);
  const std::string magnitude = deltaMagnitude(delta, seconds);
  const bool up = delta >= 0;
  BoardDeltaLook look;
  look.accessibilityLabel = std::string("Delta ") + (up ? "up" : "down") + " " + magnitude;
  if (size < 0.0001) {
    look.text = "\u00b7" + magnitude;
    look.tone = DeltaTone::faint;
  } else {
    look.text = (up ? "\u25B2" : "\u25BC") + magnitude;
    look.tone = up != invert ? DeltaTone::good : DeltaTone::bad;
  }
  return look;
}

std::string ageString(Date timestamp, Date now) {
  const double elapsed = now - timestamp;
  const long long s = std::isfinite(elapsed) ? std::max(0LL, static_cast<long long>(std::trunc(elapsed))) : 0;
  if (s <= 59) return std::to_string(s) + "s ago";
  if (s < 3600) return std::to_string(s / 60) + "m ago";
  if (s < 86400) return std::to_string(s / 3600) + "h ago";
  return std::to_string(s / 86400) + "d ago";
}

std::string latencyLabel(std::optional<double> e2e) { return formatSeconds(e2e); }

std::vector<double> makeSamples(std::string_view id, std::optional<double> e2e) {
  std::uint64_t seed = 0;
  for (unsigned char byte : id) seed += byte;
  double latency = e2e && std::isfinite(*e2e) ? *e2e : 0.3;
  const double base = std::clamp(latency, 0.05, 2.0) * 0.5 * 0.6;
  std::vector<double> samples;
  for (std::uint64_t i = 0; i < 12; ++i) {
    const double v = base + static_cast<double>((seed + 37 * i) % 100) / 100 * 0.5;
    samples.push_back(std::max(std::min(v, 1.0), 0.15));
  }
  return samples;
}

std::string_view deviceClassLabel(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::iPhone: return "iOS";
    case DeviceClass::iPad: return "iPad";
    case DeviceClass::macBook: return "MBP";
    case DeviceClass::mac: return "Mac";
    case DeviceClass::unknown: return "dev";
  }
  return "dev";
}

std::string errorPillText(std::int64_t errorCount) { return std::to_string(errorCount) + " ERR"; }

}  // namespace skorvel::linearboard
