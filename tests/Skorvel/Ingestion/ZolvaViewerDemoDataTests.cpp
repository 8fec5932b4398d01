/*
 * Builds the demo traces for one fixed instant and pins their ids, statuses, attribute values and
 * counts to literals. Every test calls make with the same kNow, so expected span times are written
 * as offsets from it. The first span of a trace stands for the whole session, and child() steps
 * over it to reach the steps. The last test compares two builds field by field with the span ids
 * taken out, since those are the one part allowed to differ.
 */
#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"

#include <gtest/gtest.h>

#include <set>

#include "Platform/Foundation/Date.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;

constexpr double kNow = 800'000'000.0;

// Zero-based among the spans after the first, so child(trace, 0) is spanVector()[1]. The index
// must stay below spanCount() - 1: in the four-span incident trace the last one is child(incident,
// 2).
const tk::TelemetrySpan& child(const tk::Trace& trace, std::size_t index) { return trace.spanVector()[index + 1]; }

TEST(ZolvaViewerDemoData, FourTracesWithFixedIdsAndDistinctTraceIds) {
  auto data = ZolvaViewerDemoData::make(kNow);
  ASSERT_EQ(data.traces.size(), 4u);
  EXPECT_EQ(data.selectedTraceID, "1000000000000");
  std::set<tk::TelemetryTraceId> traceIds;
  // What a list shows of a trace id: its first sixteen and its last twelve hex digits.
  std::set<std::string> heads, tails;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& trace = data.traces[i];
    EXPECT_EQ(trace.id(), std::to_string(1'000'000'000'000ull + i));
    // The id doubles as a time in milliseconds: 1000000000002 gives 1000000000.002 seconds. The
    // tolerance absorbs the rounding of the division by 1000.
    EXPECT_NEAR(trace.fileTimestamp(), 1'000'000'000.0 + static_cast<double>(i) / 1000.0, 1e-6);
    EXPECT_EQ(trace.displayName(), "zolva.session");
    EXPECT_NE(trace.traceId(), tk::TelemetryTraceId{});
    traceIds.insert(trace.traceId());
    const std::string hex = trace.traceID().text();
    // Stops the test here on a short id, because substr(20) below throws when the string has fewer
    // than 20 characters.
    ASSERT_EQ(hex.size(), 32u);
    heads.insert(hex.substr(0, 16));
    tails.insert(hex.substr(20));
  }
  // Sets drop duplicates, so a size of four means that no two traces share the value. Digits 16 to
  // 19 are in neither part, and a difference only there would not help.
  EXPECT_EQ(traceIds.size(), 4u);
  EXPECT_EQ(heads.size(), 4u);
  EXPECT_EQ(tails.size(), 4u);
  EXPECT_EQ(data.traces[2].traceID().text(), "5a4f4c56000000030000000000000003");
  EXPECT_EQ(data.traces[2].spanCount(), 4u);
  EXPECT_EQ(data.traces[0].spanCount(), 5u);
}

TEST(ZolvaViewerDemoData, StepValuesAndStatuses) {
  auto data = ZolvaViewerDemoData::make(kNow);
  const auto& incident = data.traces[2];
  EXPECT_EQ(incident.spanVector()[0].status, tk::TelemetryStatus::ok());
  EXPECT_EQ(child(incident, 2).status, tk::TelemetryStatus::error("Tool timeout while fetching runbook context"));
  EXPECT_EQ(child(incident, 1).status, tk::TelemetryStatus::ok());

  const auto& summary = data.traces[3];
  EXPECT_DOUBLE_EQ(summary.spanVector()[0].startTime, kNow - 1240);
  EXPECT_NEAR(summary.spanVector()[0].endTime, kNow - 1230.0, 1e-9);
  // at() throws on a missing key, so a renamed attribute shows up as an exception and not as a
  // mismatch.
  EXPECT_EQ(*summary.spanVector()[0].resource.attributes.at("os.version").asString(), "macOS 15.5");
  EXPECT_EQ(*data.traces[0].spanVector()[0].resource.attributes.at("os.version").asString(), "iOS 26.0");

  const auto& triage = data.traces[1];
  const auto& step3 = child(triage, 3);
  EXPECT_EQ(*step3.attributes.at("gen_ai.usage.input_tokens").asInt(), 725);
  EXPECT_EQ(*step3.attributes.at("gen_ai.usage.output_tokens").asInt(), 203);
  EXPECT_DOUBLE_EQ(*step3.attributes.at("zolva.process.memory_peak_mb").asDouble(), 6192);
  EXPECT_EQ(step3.totalAttributeCount, 16);

  const auto& tool = child(triage, 1);
  EXPECT_EQ(tool.name, "tool.call.retrieve_context");
  EXPECT_EQ(*tool.attributes.at("gen_ai.tool.name").asString(), "fetch_customer_history");
  EXPECT_EQ(tool.totalAttributeCount, 20);
  EXPECT_EQ(child(triage, 0).totalAttributeCount, 17);
  EXPECT_EQ(child(triage, 0).attributes.at("gen_ai.thinking.content").asString()->size(), 276u);
  EXPECT_EQ(tool.events.size(), 3u);
  EXPECT_EQ(tool.events[2].name, "message_stop");
  EXPECT_DOUBLE_EQ(tool.events[2].timestamp, tool.endTime);
  EXPECT_EQ(child(data.traces[2], 1).totalAttributeCount, 19);
}

TEST(ZolvaViewerDemoData, SameInstantGivesSameDataExceptSpanIds) {
  auto a = ZolvaViewerDemoData::make(kNow);
  auto b = ZolvaViewerDemoData::make(kNow);
  ASSERT_EQ(a.traces.size(), b.traces.size());
  for (std::size_t t = 0; t < a.traces.size(); ++t) {
    ASSERT_EQ(a.traces[t].spanCount(), b.traces[t].spanCount());
    for (std::size_t s = 0; s < a.traces[t].spanCount(); ++s) {
      auto x = a.traces[t].spanVector()[s];
      auto y = b.traces[t].spanVector()[s];
      // A parent link holds a span id too, so both are blanked before comparing. x and y are
      // copies, which leaves the traces as built.
      x.spanId = y.spanId = {};
      x.parentSpanId.reset();
      y.parentSpanId.reset();
      EXPECT_EQ(x, y);
    }
  }
}

}  // namespace
}  // namespace skorvel
