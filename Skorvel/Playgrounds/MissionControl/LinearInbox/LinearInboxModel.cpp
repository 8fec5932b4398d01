#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::linearinbox {

namespace {
std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
}  // namespace

std::vector<SessionSummary> severityOrder(const std::vector<SessionSummary>& sessions) {
  std::vector<SessionSummary> sorted = sessions;
  std::stable_sort(sorted.begin(), sorted.end(), [](const SessionSummary& a, const SessionSummary& b) {
    if (a.errorCount != b.errorCount) return a.errorCount > b.errorCount;
    return a.timestamp > b.timestamp;
  });
  return sorted;
}

std::optional<std::string> highlightedSessionID(const std::vector<SessionSummary>& sorted,
                                                const std::optional<std::string>& selected) {
  if (selected) return selected;
  if (sorted.empty()) return std::nullopt;
  return sorted.front().id();
}

std::string modelLabel(const SessionSummary& session) {
  const auto roots = session.trace.rootSpans();
  if (!roots.empty() && !roots.front().name.empty()) return roots.front().name;
  const auto ordered = session.trace.orderedSpans();
  if (!ordered.empty() && !ordered.front().name.empty()) return ordered.front().name;
  std::string title(TraceRuntimeFilters::title(session.runtime));
  for (char& c : title)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return title;
}

std::string ageString(Date timestamp, Date now) {
  const double elapsed = now - timestamp;
  const long long s = std::isfinite(elapsed) ? std::max(0LL, static_cast<long long>(std::trunc(elapsed))) : 0;
  if (s <= 59) return std::to_string(s) + "s";
  if (s < 3600) return std::to_string(s / 60) + "m";
  if (s < 86400) return std::to_string(s / 3600) + "h";
  return std::to_string(s / 86400) + "d";
}

SeverityLook severityPill(std::int64_t errorCount) {
  if (errorCount <= 0) return {"OK", Tone::faint, "No errors"};
  const std::string spoken = std::to_string(errorCount) + " errors";
  if (errorCount <= 2) return {"!", Tone::warning, spoken};
  return {"!!", Tone::error, spoken};
}

std::string formatSeconds(std::optional<double> seconds) {
  if (!seconds || !std::isfinite(*seconds)) return "\u2014";
  if (*seconds >= 1) return formatted("%.2fs", *seconds);
  return formatted("%.0fms", std::round(*seconds * 1000));
}

LatencyLook latencyLabel(std::optional<double> seconds) {
  if (!seconds || !std::isfinite(*seconds)) return {"\u2014", Tone::ghost, "No latency"};
  const Tone tone = *seconds >= 1 ? Tone::warning : *seconds >= 0.5 ? Tone::plain : Tone::muted;
  return {formatSeconds(seconds), tone, formatted("Latency %.0f milliseconds", *seconds * 1000)};
}

std::string accessibilitySummary(const SessionSummary& s) {
  return s.deviceName + " on " + std::string(TraceRuntimeFilters::title(s.runtime)) + ", " +
         std::to_string(s.spanCount) + " spans, " + std::to_string(s.errorCount) + " errors";
}

std::string deviceSymbol(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::iPhone: return "iphone";
    case DeviceClass::iPad: return "ipad";
    case DeviceClass::macBook: return "laptopcomputer";
    case DeviceClass::mac: return "desktopcomputer";
    case DeviceClass::unknown: return "questionmark.circle";
  }
  return "questionmark.circle";
}

}  // namespace skorvel::linearinbox
