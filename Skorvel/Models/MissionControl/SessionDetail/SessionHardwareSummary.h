#pragma once
// What a session's spans report of the device's hardware (Neural Engine time and host overhead,
// GPU and CPU use, thermal states, throttled time, the ANE probe) and a health verdict with a
// one-line reason. Built once per render model; plain values.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Models/MissionControl/SessionDetail/AttributeKeyScan.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

enum class SessionHardwareHealthLevel { good, needsAttention, alert };
// "GOOD", "NEEDS ATTENTION", "ALERT".
std::string_view rawValue(SessionHardwareHealthLevel level);
std::optional<SessionHardwareHealthLevel> sessionHardwareHealthLevelFromRaw(std::string_view raw);

struct SessionHardwareHealth {
  SessionHardwareHealthLevel level = SessionHardwareHealthLevel::needsAttention;
  std::string reason;
  bool operator==(const SessionHardwareHealth&) const = default;
};

// One metric over the spans, at most one sample per span. Average and peak are absent without
// samples.
struct SessionHardwareMetricSummary {
  std::optional<double> average;
  std::optional<double> peak;
  std::int64_t sampleCount = 0;
  bool operator==(const SessionHardwareMetricSummary&) const = default;
};

struct SessionHardwareSummary {
  SessionHardwareMetricSummary aneExecutionMilliseconds;
  SessionHardwareMetricSummary aneHostOverheadMilliseconds;
  SessionHardwareMetricSummary gpuPercent;  // 0 ... 100
  SessionHardwareMetricSummary cpuPercent;  // 0 ... 100
  std::optional<std::string> thermalState;  // the most severe state seen, as the span wrote it
  std::optional<std::string> thermalPeakState;
  double throttledSeconds = 0;
  std::optional<std::string> aneProbeStatus;  // the first one reported
  SessionHardwareHealth health;
  bool operator==(const SessionHardwareSummary&) const = default;

  static SessionHardwareSummary build(std::span<const zolva::tracekit::TelemetrySpan* const> spans, std::int64_t errorCount);
  // (SessionHardwareSummaryBuilder does the same span by span.)
  // The summary while the render model is being prepared.
  static SessionHardwareSummary preparing();

  // "critical" 4, "serious" 3, "fair"/"warning"/"warn" 2, "nominal"/"normal" 1, else 0 (trimmed,
  // any case).
  static int thermalRank(std::string_view state);
  SessionHardwareHealth classifyHealth(std::int64_t errorCount) const;
};

// SessionHardwareSummary::build span by span, over a scan that other figures share: add() reads
// the span scanned last, so one scan of each span serves them all.
class SessionHardwareSummaryBuilder {
 public:
  explicit SessionHardwareSummaryBuilder(AttributeKeyScan& scan);
  void add();
  SessionHardwareSummary finish(std::int64_t errorCount);

 private:
  struct Accumulator {
    double sum = 0;
    std::optional<double> peak;
    std::int64_t count = 0;
    void add(double v);
    SessionHardwareMetricSummary summary() const;
  };
  std::optional<double> number(std::span<const std::size_t> slots) const;

  const AttributeKeyScan& scan_;
  std::vector<std::size_t> aneKeys_, gpuKeys_, cpuKeys_, thermalKeys_, throttledKeys_;
  std::size_t hostMs_, hostUs_, peakKey_, probeKey_;
  Accumulator ane_, host_, gpu_, cpu_;
  SessionHardwareSummary out_;
};

}  // namespace skorvel
