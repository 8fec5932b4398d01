/*
 * Condenses the hardware telemetry of a session's spans into averages, peaks, a thermal state and
 * one health verdict. build visits each span once, feeding numbers to accumulators and thermal
 * texts through a ranking that keeps the worst. classifyHealth runs last because it reads the
 * finished summaries.
 */
#include "Skorvel/MissionControl/SessionDetail/Model/SessionHardwareSummary.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using Attr = TraceTelemetryAttributes;

std::string_view rawValue(SessionHardwareHealthLevel level) {
  switch (level) {
    case SessionHardwareHealthLevel::good: return "GOOD";
    case SessionHardwareHealthLevel::needsAttention: return "NEEDS ATTENTION";
    case SessionHardwareHealthLevel::alert: return "ALERT";
  }
  return "";
}

// The search goes through rawValue, so both directions share one set of strings. The match is
// exact, and a new level must also be added to this list to be found.
std::optional<SessionHardwareHealthLevel> sessionHardwareHealthLevelFromRaw(std::string_view raw) {
  for (auto l : {SessionHardwareHealthLevel::good, SessionHardwareHealthLevel::needsAttention, SessionHardwareHealthLevel::alert})
    if (rawValue(l) == raw) return l;
  return std::nullopt;
}

namespace {

// Returns a view into the caller's buffer, so the text behind it must outlive the result.
std::string_view trimmed(std::string_view s) {
  // The cast matters: std::isspace is undefined for negative char values, which non-ASCII bytes
  // can be.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The text of one key: the value's text form, trimmed; nothing when blank or missing.
std::optional<std::string> textOf(const tk::TelemetryAttributes& attributes, const std::string& key) {
  auto it = attributes.find(key);
  if (it == attributes.end()) return std::nullopt;
  // The view is copied into a string within the same statement, before any temporary behind it is
  // gone.
  std::string text(trimmed(Attr::textForm(it->second)));
  if (text.empty()) return std::nullopt;
  return text;
}

struct Accumulator {
  double sum = 0;
  // Optional rather than starting at 0, so that a run of negative samples still reports its true
  // maximum.
  std::optional<double> peak;
  std::int64_t count = 0;
  void add(double v) {
    ++count;
    sum += v;
    peak = peak ? std::max(*peak, v) : v;
  }
  SessionHardwareMetricSummary summary() const {
    // No samples give an empty summary, which also avoids dividing by zero.
    if (count == 0) return {};
    return {sum / double(count), peak, count};
  }
};

// Fractions up to 1 are shares; larger values are already percentages.
double percent(double v) { return v <= 1 ? v * 100 : v; }

// Only a strictly worse state replaces the current one. After "fair", "warning" changes nothing
// because both rank 2, while "serious" takes over.
void offer(std::optional<std::string>& current, const std::string& candidate) {
  if (!current || SessionHardwareSummary::thermalRank(candidate) > SessionHardwareSummary::thermalRank(*current))
    current = candidate;
}

}  // namespace

// Higher is worse. Case and surrounding blanks don't matter, and unknown text ranks 0, below
// "nominal".
int SessionHardwareSummary::thermalRank(std::string_view state) {
  const std::string s = lowered(trimmed(state));
  if (s == "critical") return 4;
  if (s == "serious") return 3;
  if (s == "fair" || s == "warning" || s == "warn") return 2;
  if (s == "nominal" || s == "normal") return 1;
  return 0;
}

SessionHardwareSummary SessionHardwareSummary::build(std::span<const tk::TelemetrySpan* const> spans, std::int64_t errorCount) {
  Accumulator ane, host, gpu, cpu;
  SessionHardwareSummary out;
  // The two host overhead keys carry different units, so each is looked up alone. This relies on
  // the milliseconds key being first in the list and the microseconds key second.
  static const std::string hostMsKey = Attr::aneHostOverheadKeys[0];
  static const std::string hostUsKey = Attr::aneHostOverheadKeys[1];
  static const std::string peakKey = Attr::thermalPeakStateKeys[0];
  static const std::string probeKey = Attr::aneProbeStatusKeys[0];
  for (const tk::TelemetrySpan* span : spans) {
    const auto& a = span->attributes;
    // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
    if (auto v = Attr::doubleValue(a, Attr::aneHardwareExecutionTimeKeys)) ane.add(*v / 1'000'000);
    // The microseconds key is read only when the milliseconds one gives no number, so a span adds
    // at most one host sample.
    if (auto v = Attr::doubleValue(a, std::span(&hostMsKey, 1))) host.add(*v);
    else if (auto us = Attr::doubleValue(a, std::span(&hostUsKey, 1))) host.add(*us / 1000);
    if (auto v = Attr::doubleValue(a, Attr::gpuOccupancyKeys)) gpu.add(percent(*v));
    if (auto v = Attr::doubleValue(a, Attr::cpuUsagePercentKeys)) cpu.add(percent(*v));
    // Within a span the first key with text wins; across spans the worst state wins.
    for (const auto& key : Attr::thermalStateKeys) {
      if (auto t = textOf(a, key)) {
        offer(out.thermalState, *t);
        break;
      }
    }
    if (auto peak = textOf(a, peakKey)) {
      // A reported peak also raises the plain state, so after the loop thermalState ranks at least
      // as high as thermalPeakState.
      offer(out.thermalState, *peak);
      offer(out.thermalPeakState, *peak);
    }
    out.throttledSeconds += Attr::doubleValue(a, Attr::thermalTimeThrottledSecondsKeys).value_or(0);
    // The first span with a probe status decides; later ones are ignored.
    if (!out.aneProbeStatus) out.aneProbeStatus = textOf(a, probeKey);
  }
  out.aneExecutionMilliseconds = ane.summary();
  out.aneHostOverheadMilliseconds = host.summary();
  out.gpuPercent = gpu.summary();
  out.cpuPercent = cpu.summary();
  out.health = out.classifyHealth(errorCount);
  return out;
}

SessionHardwareSummary SessionHardwareSummary::preparing() {
  SessionHardwareSummary s;
  s.health = {SessionHardwareHealthLevel::needsAttention, "preparing hardware summary"};
  return s;
}

// The checks run from most to least serious and the first match wins, so their order is part of
// the result: a session with one failed span is an alert even if its GPU also peaked at 95.
SessionHardwareHealth SessionHardwareSummary::classifyHealth(std::int64_t n) const {
  using L = SessionHardwareHealthLevel;
  if (n >= 1) return {L::alert, fmt::format("{} span failure{}", n, n == 1 ? "" : "s")};
  // A missing state gives -1 and unknown text 0; both stay below the thresholds of 2 and 3.
  auto rank = [](const std::optional<std::string>& s) { return s ? thermalRank(*s) : -1; };
  if (rank(thermalState) >= 3 || rank(thermalPeakState) >= 3)
    return {L::alert, "thermal pressure is " + thermalPeakState.value_or(thermalState.value_or("critical"))};
  if (aneProbeStatus) {
    const std::string probe = lowered(trimmed(*aneProbeStatus));
    if (probe.find("fail") != std::string::npos || probe.find("error") != std::string::npos) return {L::alert, "ANE probe failed"};
  }
  // The peak is tested, not the average, so a single reading of 90 or more is enough.
  if (gpuPercent.peak && *gpuPercent.peak >= 90) return {L::needsAttention, "GPU utilization is high"};
  if (cpuPercent.peak && *cpuPercent.peak >= 90) return {L::needsAttention, "CPU utilization is high"};
  if (throttledSeconds > 0) return {L::needsAttention, "thermal throttling detected"};
  if (rank(thermalState) == 2 || rank(thermalPeakState) == 2) return {L::needsAttention, "thermal state needs watching"};
  // Separates a healthy session from one that reported nothing. Throttled time needs no test here,
  // because any positive amount has already returned above.
  const bool captured = aneExecutionMilliseconds.sampleCount > 0 || aneHostOverheadMilliseconds.sampleCount > 0 ||
                        gpuPercent.sampleCount > 0 || cpuPercent.sampleCount > 0 || thermalState || thermalPeakState ||
                        aneProbeStatus;
  if (captured) return {L::good, "hardware nominal"};
  return {L::needsAttention, "hardware telemetry not captured"};
}

}  // namespace skorvel
