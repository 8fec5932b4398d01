// Hardware summaries of small span lists and the nine health rules in their order.
#include <gtest/gtest.h>

#include "Skorvel/Models/MissionControl/SessionDetail/SessionHardwareSummary.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

using namespace skorvel;
using namespace skorvel::testing;
using L = SessionHardwareHealthLevel;
namespace tk = zolva::tracekit;

namespace {

SessionHardwareSummary summarize(const std::vector<tk::TelemetryAttributes>& perSpan, std::int64_t errors = 0) {
  std::vector<tk::TelemetrySpan> spans;
  std::uint64_t id = 1;
  for (const auto& a : perSpan) {
    tk::TelemetrySpan s = SpanBuilder(1, id++);
    s.attributes = a;
    spans.push_back(s);
  }
  std::vector<const tk::TelemetrySpan*> ptrs;
  for (const auto& s : spans) ptrs.push_back(&s);
  return SessionHardwareSummary::build(ptrs, errors);
}

TEST(SessionHardwareSummary, HealthRulesApplyInOrder) {
  struct Case {
    const char* what;
    std::vector<tk::TelemetryAttributes> spans;
    std::int64_t errors;
    L level;
    std::string reason;
  };
  const Case cases[] = {
      {"1 no telemetry, two failures", {}, 2, L::alert, "2 span failures"},
      {"1 one failure wins over heat", {attrs({{"zolva.thermal.state", str("critical")}})}, 1, L::alert, "1 span failure"},
      {"2 serious state", {attrs({{"zolva.thermal.state", str("  Serious ")}})}, 0, L::alert, "thermal pressure is Serious"},
      {"2 peak raises the state", {attrs({{"zolva.thermal.state", str("fair")}}), attrs({{"zolva.thermal.peak_state", str("critical")}})}, 0,
       L::alert, "thermal pressure is critical"},
      {"3 probe error", {attrs({{"zolva.hw.ane.probe_status", str("ERROR: busy")}})}, 0, L::alert, "ANE probe failed"},
      {"3 only the first probe counts", {attrs({{"zolva.hw.ane.probe_status", str("ok")}}), attrs({{"zolva.hw.ane.probe_status", str("failed")}})}, 0,
       L::good, "hardware nominal"},
      {"4 GPU at 90", {attrs({{"zolva.hw.gpu_occupancy_pct", num(90)}})}, 0, L::needsAttention, "GPU utilization is high"},
      {"4 GPU at 89.9", {attrs({{"zolva.hw.gpu_occupancy_pct", num(89.9)}})}, 0, L::good, "hardware nominal"},
      {"5 CPU share 0.95", {attrs({{"process.cpu.usage", num(0.95)}})}, 0, L::needsAttention, "CPU utilization is high"},
      {"6 throttled", {attrs({{"zolva.thermal.time_throttled_s", num(0.5)}}), attrs({{"zolva.thermal.time_throttled_s", num(1.25)}})}, 0,
       L::needsAttention, "thermal throttling detected"},
      {"7 fair", {attrs({{"zolva.thermal.state", str("fair")}})}, 0, L::needsAttention, "thermal state needs watching"},
      {"8 unknown state still captured", {attrs({{"zolva.thermal.state", str("cool")}})}, 0, L::good, "hardware nominal"},
      {"9 a throttled time of 0 alone", {attrs({{"zolva.thermal.time_throttled_s", num(0)}})}, 0, L::needsAttention,
       "hardware telemetry not captured"},
      {"9 nothing", {}, 0, L::needsAttention, "hardware telemetry not captured"},
  };
  for (const auto& c : cases) {
    const auto s = summarize(c.spans, c.errors);
    EXPECT_EQ(s.health.level, c.level) << c.what;
    EXPECT_EQ(s.health.reason, c.reason) << c.what;
  }
}

TEST(SessionHardwareSummary, MetricUnitsAndSources) {
  const auto s = summarize({attrs({{"zolva.hw.gpu_occupancy_pct", num(0.5)}, {"zolva.ane.host_overhead_us", num(1500)},
                                   {"zolva.hw.ane.hw_execution_time_ns", num(12'340'000)}}),
                            attrs({{"zolva.hw.gpu_occupancy_pct", num(1)}, {"zolva.hw.ane.host_overhead_ms", num(3.4)},
                                   {"zolva.ane.host_overhead_us", num(9000)}}),
                            attrs({{"zolva.hw.gpu_occupancy_pct", num(1.5)}})});
  EXPECT_EQ(s.gpuPercent.sampleCount, 3);
  EXPECT_DOUBLE_EQ(*s.gpuPercent.peak, 100);
  EXPECT_NEAR(*s.gpuPercent.average, (50 + 100 + 1.5) / 3, 1e-9);
  EXPECT_EQ(s.aneHostOverheadMilliseconds.sampleCount, 2);
  EXPECT_DOUBLE_EQ(*s.aneHostOverheadMilliseconds.peak, 3.4);  // the ms key wins over the µs one
  EXPECT_NEAR(*s.aneHostOverheadMilliseconds.average, (1.5 + 3.4) / 2, 1e-9);
  EXPECT_NEAR(*s.aneExecutionMilliseconds.peak, 12.34, 1e-9);
  EXPECT_FALSE(s.cpuPercent.peak.has_value());
}

TEST(SessionHardwareSummary, EqualRanksKeepTheFirstState) {
  const auto s = summarize({attrs({{"zolva.thermal.state", str("serious")}}), attrs({{"zolva.thermal.state", str("Serious")}})});
  EXPECT_EQ(s.thermalState, "serious");
  EXPECT_FALSE(s.thermalPeakState.has_value());
}

TEST(SessionHardwareSummary, ThermalRanks) {
  for (auto [text, rank] : {std::pair{"critical", 4}, {" SERIOUS ", 3}, {"fair", 2}, {"Warn", 2}, {"warning", 2}, {"normal", 1},
                            {"nominal", 1}, {"hot", 0}, {"", 0}})
    EXPECT_EQ(SessionHardwareSummary::thermalRank(text), rank) << text;
}

TEST(SessionHardwareSummary, LevelRawValues) {
  EXPECT_EQ(rawValue(L::needsAttention), "NEEDS ATTENTION");
  EXPECT_EQ(sessionHardwareHealthLevelFromRaw("ALERT"), L::alert);
  EXPECT_FALSE(sessionHardwareHealthLevelFromRaw("alert").has_value());
}

TEST(SessionHardwareSummary, SpansOfOneKeyLayoutEachCountTheirOwnValues) {
  // Spans repeating the keys of the one before are read by position: each still gives its value.
  const auto s = summarize({attrs({{"a", str("x")}, {"zolva.hw.gpu_occupancy_pct", num(10)}}),
                            attrs({{"a", str("y")}, {"zolva.hw.gpu_occupancy_pct", num(50)}}),
                            attrs({{"a", str("z")}, {"zolva.hw.gpu_occupancy_pct", num(30)}}),
                            attrs({{"a", str("w")}, {"b", num(99)}}),
                            attrs({{"a", str("v")}, {"zolva.hw.cpu_usage_pct", num(20)}})});
  EXPECT_EQ(s.gpuPercent, (SessionHardwareMetricSummary{30.0, 50.0, 3}));
  EXPECT_EQ(s.cpuPercent, (SessionHardwareMetricSummary{20.0, 20.0, 1}));
}

}  // namespace
