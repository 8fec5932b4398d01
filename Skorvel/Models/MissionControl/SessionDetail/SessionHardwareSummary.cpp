/*
 * Condenses the hardware attributes of a session's spans into averages, peaks and worst thermal
 * states, then derives a verdict from them. The builder registers its keys with a shared scan and
 * keeps the slots it gets back, so it is constructed before the first span is scanned. For each
 * span the caller runs the scan and then add(), which reads that scan's values through the slots.
 * finish() closes the accumulators and classifies last, because the verdict reads the finished
 * metrics. The static build() drives the same steps over a scan of its own.
 */
#include "Skorvel/Models/MissionControl/SessionDetail/SessionHardwareSummary.h"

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

// Tries each level against rawValue, so the spellings live in one place. The match is exact:
// "Good" yields nothing. A new level must be added to this list too.
std::optional<SessionHardwareHealthLevel> sessionHardwareHealthLevelFromRaw(std::string_view raw) {
  for (auto l : {SessionHardwareHealthLevel::good, SessionHardwareHealthLevel::needsAttention, SessionHardwareHealthLevel::alert})
    if (rawValue(l) == raw) return l;
  return std::nullopt;
}

namespace {

std::string_view trimmed(std::string_view s) {
  // The cast matters: std::isspace is undefined for a negative char, which bytes of non-ASCII text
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

// The text of one key's value: its text form, trimmed; nothing when blank or missing.
std::optional<std::string> textOf(const tk::TelemetryAttributeValue* value) {
  if (!value) return std::nullopt;
  // Copied within the same expression because trimmed() returns a view into its argument, which
  // may be a temporary that ends with this statement.
  std::string text(trimmed(Attr::textForm(*value)));
  if (text.empty()) return std::nullopt;
  return text;
}

// Fractions up to 1 are shares; larger values are already percentages.
double percent(double v) { return v <= 1 ? v * 100 : v; }

// Only a strictly higher rank replaces the current text, so on a tie the earlier one stays: "fair"
// survives a later "warning". An unranked text fills an empty slot and gives way to any ranked
// one.
void offer(std::optional<std::string>& current, const std::string& candidate) {
  if (!current || SessionHardwareSummary::thermalRank(candidate) > SessionHardwareSummary::thermalRank(*current))
    current = candidate;
}

}  // namespace

int SessionHardwareSummary::thermalRank(std::string_view state) {
  const std::string s = lowered(trimmed(state));
  if (s == "critical") return 4;
  if (s == "serious") return 3;
  if (s == "fair" || s == "warning" || s == "warn") return 2;
  if (s == "nominal" || s == "normal") return 1;
  return 0;
}

void SessionHardwareSummaryBuilder::Accumulator::add(double v) {
  ++count;
  sum += v;
  // The first sample sets the peak whatever its sign; starting from 0 would misreport all-negative
  // samples.
  peak = peak ? std::max(*peak, v) : v;
}

SessionHardwareMetricSummary SessionHardwareSummaryBuilder::Accumulator::summary() const {
  if (count == 0) return {};
  return {sum / double(count), peak, count};
}

// The builder keeps a reference to the scan, which must outlive it.
SessionHardwareSummaryBuilder::SessionHardwareSummaryBuilder(AttributeKeyScan& scan)
    : scan_(scan),
      aneKeys_(scan.add(Attr::aneHardwareExecutionTimeKeys)),
      gpuKeys_(scan.add(Attr::gpuOccupancyKeys)),
      cpuKeys_(scan.add(Attr::cpuUsagePercentKeys)),
      thermalKeys_(scan.add(Attr::thermalStateKeys)),
      throttledKeys_(scan.add(Attr::thermalTimeThrottledSecondsKeys)),
      hostMs_(scan.add(Attr::aneHostOverheadKeys[0])),
      hostUs_(scan.add(Attr::aneHostOverheadKeys[1])),
      peakKey_(scan.add(Attr::thermalPeakStateKeys[0])),
      probeKey_(scan.add(Attr::aneProbeStatusKeys[0])) {}

// The first usable number among the slots, in their order.
std::optional<double> SessionHardwareSummaryBuilder::number(std::span<const std::size_t> slots) const {
  // Slot order is priority: a missing or unusable value falls through to the next key.
  for (std::size_t slot : slots)
    if (const auto* v = scan_.value(slot))
      if (auto d = Attr::usableDouble(*v)) return d;
  return std::nullopt;
}

void SessionHardwareSummaryBuilder::add() {
  // Takes the slot by reference so that the span points at the member; a by-value parameter would
  // leave it dangling.
  auto one = [](const std::size_t& slot) { return std::span<const std::size_t>(&slot, 1); };
  if (auto v = number(aneKeys_)) ane_.add(*v / 1'000'000);
  // The second key counts only when the first has no usable number, so a span with both adds one
  // sample. A value of 1500 under the second adds 1.5 ms.
  if (auto v = number(one(hostMs_))) host_.add(*v);
  else if (auto us = number(one(hostUs_))) host_.add(*us / 1000);
  // A reading of 0.85 is added as 85, 1 as 100, and 85 stays 85.
  if (auto v = number(gpuKeys_)) gpu_.add(percent(*v));
  if (auto v = number(cpuKeys_)) cpu_.add(percent(*v));
  for (std::size_t slot : thermalKeys_) {
    if (auto t = textOf(scan_.value(slot))) {
      offer(out_.thermalState, *t);
      // Within a span the first key with text wins, even if a later one is more severe; severity
      // is compared across spans by offer().
      break;
    }
  }
  if (auto peak = textOf(scan_.value(peakKey_))) {
    // The peak also feeds the general state, which therefore never ranks below the peak state.
    offer(out_.thermalState, *peak);
    offer(out_.thermalPeakState, *peak);
  }
  out_.throttledSeconds += number(throttledKeys_).value_or(0);
  if (!out_.aneProbeStatus) out_.aneProbeStatus = textOf(scan_.value(probeKey_));
}

SessionHardwareSummary SessionHardwareSummaryBuilder::finish(std::int64_t errorCount) {
  // Moves the collected state out, so finish() is meant to be called once, after the last add().
  SessionHardwareSummary out = std::move(out_);
  out.aneExecutionMilliseconds = ane_.summary();
  out.aneHostOverheadMilliseconds = host_.summary();
  out.gpuPercent = gpu_.summary();
  out.cpuPercent = cpu_.summary();
  out.health = out.classifyHealth(errorCount);
  return out;
}

SessionHardwareSummary SessionHardwareSummary::build(std::span<const tk::TelemetrySpan* const> spans, std::int64_t errorCount) {
  // Every key is found with one scan per span (spans mostly repeat the keys of the one before).
  AttributeKeyScan scan;
  SessionHardwareSummaryBuilder builder(scan);
  for (const tk::TelemetrySpan* span : spans) {
    scan.scan(span->attributes);
    builder.add();
  }
  return builder.finish(errorCount);
}

SessionHardwareSummary SessionHardwareSummary::preparing() {
  SessionHardwareSummary s;
  s.health = {SessionHardwareHealthLevel::needsAttention, "preparing hardware summary"};
  return s;
}

// Checks run in priority order and the first match returns: one failed span gives ALERT with "1
// span failure" even on a cool device, and a GPU peak of 95 is reported ahead of throttling.
SessionHardwareHealth SessionHardwareSummary::classifyHealth(std::int64_t n) const {
  using L = SessionHardwareHealthLevel;
  if (n >= 1) return {L::alert, fmt::format("{} span failure{}", n, n == 1 ? "" : "s")};
  // An absent state ranks -1, apart from the 0 of an unrecognised text.
  auto rank = [](const std::optional<std::string>& s) { return s ? thermalRank(*s) : -1; };
  if (rank(thermalState) >= 3 || rank(thermalPeakState) >= 3)
    return {L::alert, "thermal pressure is " + thermalPeakState.value_or(thermalState.value_or("critical"))};
  if (aneProbeStatus) {
    const std::string probe = lowered(trimmed(*aneProbeStatus));
    if (probe.find("fail") != std::string::npos || probe.find("error") != std::string::npos) return {L::alert, "ANE probe failed"};
  }
  if (gpuPercent.peak && *gpuPercent.peak >= 90) return {L::needsAttention, "GPU utilization is high"};
  if (cpuPercent.peak && *cpuPercent.peak >= 90) return {L::needsAttention, "CPU utilization is high"};
  if (throttledSeconds > 0) return {L::needsAttention, "thermal throttling detected"};
  if (rank(thermalState) == 2 || rank(thermalPeakState) == 2) return {L::needsAttention, "thermal state needs watching"};
  // Throttled time is not listed because a positive sum has already returned above. An
  // unrecognised thermal text still counts as captured.
  const bool captured = aneExecutionMilliseconds.sampleCount > 0 || aneHostOverheadMilliseconds.sampleCount > 0 ||
                        gpuPercent.sampleCount > 0 || cpuPercent.sampleCount > 0 || thermalState || thermalPeakState ||
                        aneProbeStatus;
  if (captured) return {L::good, "hardware nominal"};
  return {L::needsAttention, "hardware telemetry not captured"};
}

}  // namespace skorvel
