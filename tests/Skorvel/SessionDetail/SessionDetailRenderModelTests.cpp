// The session render model from small traces: phases, bins, failures, milestones, related
// sessions, the incident match and the fleet samples.
#include <gtest/gtest.h>

#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailRenderModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"
#include "tests/Skorvel/SessionDetail/AgentRunFixture.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"

using namespace skorvel;
using namespace skorvel::testing;
using Model = SessionDetailRenderModel;

namespace {

// A start other than zero exposes code that takes an absolute time where an offset from the
// trace's start is needed.
constexpr double T0 = 1000;

// Error count and ttft are whatever the caller passes; they are not derived from the spans. A test
// with failing spans has to pass a matching count itself.
SessionSummary sessionOf(zolva::tracekit::Trace trace, std::int64_t errors = 0, std::optional<double> ttft = std::nullopt) {
  SessionSummary s{trace};
  s.deviceName = "Lab Mac";
  s.runtime = TraceRuntimeFilter::ollama;
  s.spanCount = std::int64_t(trace.spanCount());
  s.errorCount = errors;
  s.ttft = ttft;
  s.timestamp = trace.startTime();
  return s;
}

// The notable sessions and the list of all sessions are left empty, so tests about incidents or
// related sessions call make themselves.
Model build(const SessionSummary& s, const MissionControlMetrics& metrics = {}) {
  return Model::make(s, metrics, {}, {});
}

std::string phaseLine(const Model& m) {
  std::string out;
  for (const auto& p : m.phases) out += p.label + ":" + p.durationText + ";";
  return out;
}

TEST(SessionDetailRenderModel, PhasesFollowDecodeSpansAndTheTokenizer) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::pair<double, double>>> spans;  // name, start and end offsets
    std::optional<double> ttft;
    std::string phases;
    std::string decodeRate;
  };
  // In the first row the prompt is the tokenizer span (0 to 0.1), TTFT runs on to the first decode
  // span (0.3), DECODE to the end of the last one (0.8), and POSTPROC to the end of the trace (1).
  // In the second row the ttft of 0.05 closes the prompt, which leaves nothing for TTFT and 2 -
  // 0.05 = 1.95 s for DECODE.
  const Case cases[] = {
      {"decode and tokenizer", {{"run", {0, 1}}, {"tokenizer.encode", {0, 0.1}}, {"decode_token", {0.3, 0.4}}, {"decode_token", {0.4, 0.8}}},
       std::nullopt, "PROMPT:100 ms;TTFT:200 ms;DECODE:500 ms;POSTPROC:200 ms;", "2 tok/s"},
      {"no decode, no tokenizer: ttft ends the prompt window", {{"run", {0, 2}}}, 0.05,
       "PROMPT:50 ms;TTFT:0 ms;DECODE:1950 ms;POSTPROC:0 ms;", "\u2014"},
      // Without a first token (an SDK session) there is no time to first token and no decode.
      {"no decode and no ttft", {{"run", {0, 1}}}, std::nullopt, "", "\u2014"},
      {"no decode and no ttft, measured prompt", {{"run", {0, 1}}, {"tokenizer.encode", {0, 0.12}}}, std::nullopt, "PROMPT:120 ms;",
       "\u2014"},
  };
  for (const auto& c : cases) {
    std::vector<zolva::tracekit::TelemetrySpan> spans;
    std::uint64_t id = 1;
    for (const auto& [name, t] : c.spans) {
      SpanBuilder b(1, id);
      b.name(name).time(T0 + t.first, T0 + t.second);
      // Ids count up from 1 in list order, so the first span of a case is the root and the later
      // ones become its children.
      if (id > 1) b.parent(1);
      spans.push_back(b);
      ++id;
    }
    const Model m = build(sessionOf(makeTrace("p", spans), 0, c.ttft));
    EXPECT_EQ(phaseLine(m), c.phases) << c.what;
    EXPECT_EQ(m.decodeRateLabel, c.decodeRate) << c.what;
    // The floor holds even for a phase of 0 ms, such as TTFT in the second row, so it still gets a
    // share of the ribbon.
    for (const auto& p : m.phases) EXPECT_GE(p.fraction, 0.04) << c.what;
  }
}

TEST(SessionDetailRenderModel, ZeroDurationTraceGetsTheFloorAndEmptyBins) {
  // The ttft is a present zero, not a missing one, and that difference is what yields four phases
  // below instead of none.
  const Model m = build(sessionOf(makeTrace("z", {SpanBuilder(1, 1).time(T0, T0)}), 0, 0.0));
  // The floor keeps divisions by the duration defined when start and end coincide.
  EXPECT_DOUBLE_EQ(m.traceDuration, 0.0001);
  ASSERT_EQ(m.activityBins.size(), 200u);
  for (const auto& b : m.activityBins) EXPECT_EQ(b.count, 0);
  EXPECT_EQ(m.phases.size(), 4u);
  // The only span has no length and sits on the trace's edge, so it is active in no bin and the
  // peak stays at zero.
  EXPECT_EQ(m.peakConcurrency, 0);
}

TEST(SessionDetailRenderModel, ZeroLengthSpansCountOnceExceptAtTheEdges) {
  // A 2 s trace: bins of 10 ms. Zero-length spans at 0, at 1 s and at the end.
  const auto trace = makeTrace("e", {SpanBuilder(1, 1).time(T0, T0 + 2), SpanBuilder(1, 2).parent(1).time(T0, T0),
                                     SpanBuilder(1, 3).parent(1).time(T0 + 1, T0 + 1), SpanBuilder(1, 4).parent(1).time(T0 + 2, T0 + 2)});
  // The root adds one to each of the 200 bins. Of the three zero-length spans, just the one in the
  // middle is counted, once, which leaves a surplus of one in the sum below.
  const Model m = build(sessionOf(trace));
  std::int64_t extra = 0;
  for (const auto& b : m.activityBins) extra += b.count - 1;  // the root is active in every bin
  EXPECT_EQ(extra, 1);
  // An offset of 1 s divided by 10 ms is bin 100, which holds the root and the zero-length span.
  EXPECT_EQ(m.activityBins[100].count, 2);
  EXPECT_EQ(m.peakConcurrency, 2);
}

TEST(SessionDetailRenderModel, ErrorStartsAndActiveErrorsAreBinned) {
  // One second over 200 bins is 5 ms a bin. The failing span starts in bin 0.5 / 0.005 = 100 and
  // ends at 0.52, the border of bin 104. The end is exclusive, so it is active in bins 100 to 103,
  // while its start counts in bin 100. The root does not fail and adds no errors.
  const auto trace = makeTrace("b", {SpanBuilder(1, 1).time(T0, T0 + 1), SpanBuilder(1, 2).parent(1).time(T0 + 0.5, T0 + 0.52).error()});
  const Model m = build(sessionOf(trace, 1));
  EXPECT_EQ(m.activityBins[100].errorStartCount, 1);
  EXPECT_EQ(m.activityBins[100].errorCount, 1);
  EXPECT_EQ(m.activityBins[103].errorCount, 1);
  EXPECT_EQ(m.activityBins[104].errorCount, 0);
  EXPECT_EQ(m.activityBins[99].errorCount, 0);
}

TEST(SessionDetailRenderModel, FirstFailurePrefersAChildOverTheRoot) {
  struct Case {
    const char* what;
    bool rootFails, childFails;
    std::optional<std::uint64_t> expected;
    std::string label;
  };
  // The root starts first, so picking the earliest failing span would choose it in the second row.
  // It is the answer only when no child fails. The label is the offset from the trace's start,
  // here 37 ms.
  const Case cases[] = {
      {"root only", true, false, 1, "+0 ms"},
      {"root and child", true, true, 2, "+37 ms"},
      {"child only", false, true, 2, "+37 ms"},
      {"none", false, false, std::nullopt, "\u2014"},
  };
  for (const auto& c : cases) {
    SpanBuilder root(1, 1), child(1, 2);
    root.time(T0, T0 + 1);
    child.parent(1).time(T0 + 0.037, T0 + 0.5);
    if (c.rootFails) root.error();
    if (c.childFails) child.error();
    // Adding the two bools gives an error count of 0, 1 or 2 that agrees with the spans.
    const Model m = build(sessionOf(makeTrace("f", {root, child}), c.rootFails + c.childFails));
    ASSERT_EQ(m.firstFailureSpan != nullptr, c.expected.has_value()) << c.what;
    if (c.expected) {
      EXPECT_EQ(m.firstFailureSpan->spanId.id, *c.expected) << c.what;
    }
    EXPECT_EQ(m.firstFailureLabel, c.label) << c.what;
    // No ttft was passed, so the failure is the one milestone that can appear.
    EXPECT_EQ(m.milestones.size(), c.expected ? 1u : 0u) << c.what;
  }
}

TEST(SessionDetailRenderModel, MilestonesClampAndCarryWholeMilliseconds) {
  const auto trace = makeTrace("m", {SpanBuilder(1, 1).time(T0, T0 + 1), SpanBuilder(1, 2).parent(1).time(T0 + 0.25, T0 + 0.3).error()});
  // The ttft of 3 s lies beyond the trace's end at 1 s. The marker's position is clamped to 1 so
  // that it stays on the ribbon, while its text keeps the real 3000ms.
  const Model m = build(sessionOf(trace, 1, 3.0));
  ASSERT_EQ(m.milestones.size(), 2u);
  EXPECT_EQ(m.milestones[0].label, "TTFT");
  EXPECT_DOUBLE_EQ(m.milestones[0].fraction, 1);
  EXPECT_EQ(m.milestones[0].detail, "3000ms");
  EXPECT_EQ(m.milestones[1].label, "FAIL");
  EXPECT_EQ(m.milestones[1].detail, "250ms");
  // Index 2 is DECODE, after PROMPT and TTFT. The four phases exist here without any decode span
  // because a ttft was given.
  EXPECT_EQ(m.phases[2].tint.hex, 0xFF4747u);
}

TEST(SessionDetailRenderModel, LongestSpanIsCriticalFromOneSecond) {
  // The limit is inclusive. With T0 at 1000, adding and subtracting 1.0 is exact in a double, so
  // the boundary case does not hang on rounding.
  for (auto [seconds, critical] : {std::pair{1.0, true}, std::pair{0.9999, false}}) {
    const Model m = build(sessionOf(makeTrace("l", {SpanBuilder(1, 1).time(T0, T0 + seconds)})));
    EXPECT_EQ(m.maxSpanIsCritical, critical) << seconds;
  }
}

// The attributes are given out of order, so the rows must be sorted by key. The masked value has
// ten characters but the mask has six bullets, so the mask does not give away the length.
TEST(SessionDetailRenderModel, AttributesAreSortedAndCredentialsMasked) {
  const auto trace = makeTrace("a", {SpanBuilder(1, 1).time(T0, T0 + 1).attr("b.value", num(0.5)).attr("a.key", str("x")).attr("http.authorization", str("Bearer abc"))});
  const Model m = build(sessionOf(trace));
  ASSERT_EQ(m.attributesList.size(), 3u);
  EXPECT_EQ(m.attributesList[0], (SessionAttributeRow{"a.key", "x"}));
  EXPECT_EQ(m.attributesList[1], (SessionAttributeRow{"b.value", "0.5"}));
  EXPECT_EQ(m.attributesList[2], (SessionAttributeRow{"http.authorization", "\u2022\u2022\u2022\u2022\u2022\u2022"}));
  // Rows are looked up by the span id as 16 hex digits with leading zeros, here id 1.
  EXPECT_EQ(m.spanAttributesLists.count("0000000000000001"), 1u);
}

TEST(SessionDetailRenderModel, PromptAndOutputComeFromTheRootFirst) {
  const auto trace = makeTrace("c", {SpanBuilder(1, 1).time(T0, T0 + 1).attr("gen_ai.prompt", str("  hello  ")),
                                     SpanBuilder(1, 2).parent(1).time(T0, T0 + 1).attr("gen_ai.prompt", str("child")).attr("gen_ai.completion", str("out"))});
  // Prompt and output are searched separately: the root has a prompt, which is trimmed and hides
  // the child's, but no completion, so the output comes from the child.
  const Model m = build(sessionOf(trace));
  EXPECT_EQ(m.contextPromptText, "hello");
  EXPECT_EQ(m.contextOutputText, "out");
}

TEST(SessionDetailRenderModel, PromptAndOutputAreEachTheFirstFoundRootFirst) {
  using S = SpanBuilder;
  struct Case {
    const char* what;
    std::vector<zolva::tracekit::TelemetrySpan> spans;
    std::optional<std::string> prompt, output;
  };
  // In the first row the span with id 3 starts at 0.05 and the one with id 2 at 0.1, so start time
  // decides among children, not list order or id. Both have the same keys, so a key position
  // reused from the span before must still read the new span's value. In the second row the root
  // wins for the output while the prompt, which it lacks, comes from the child.
  const Case cases[] = {
      {"children of one layout: the first in order",
       {S(1, 1).time(T0, T0 + 1), S(1, 2).parent(1).time(T0 + 0.1, T0 + 1).attr("gen_ai.prompt", str("second")).attr("x", integer(1)),
        S(1, 3).parent(1).time(T0 + 0.05, T0 + 1).attr("gen_ai.prompt", str("first")).attr("x", integer(2))},
       "first", std::nullopt},
      {"the root wins though a child starts before it",
       {S(1, 1).time(T0 + 0.5, T0 + 1).attr("gen_ai.completion", str("root out")),
        S(1, 2).parent(1).time(T0, T0 + 1).attr("gen_ai.completion", str("child out")).attr("gen_ai.prompt", str("child in"))},
       "child in", "root out"},
      {"content keys before the plain ones",
       {S(1, 1).time(T0, T0 + 1).attr("gen_ai.prompt", str("plain")).attr("gen_ai.prompt.content", str("content"))}, "content",
       std::nullopt},
      {"a blank root prompt gives way",
       {S(1, 1).time(T0, T0 + 1).attr("gen_ai.prompt", str("   ")), S(1, 2).parent(1).time(T0, T0 + 1).attr("gen_ai.prompt", str("child"))},
       "child", std::nullopt},
      {"nothing anywhere", {S(1, 1).time(T0, T0 + 1).attr("x", integer(1)), S(1, 2).parent(1).time(T0, T0 + 1).attr("x", integer(2))},
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const Model m = build(sessionOf(makeTrace("p", c.spans)));
    EXPECT_EQ(m.contextPromptText, c.prompt) << c.what;
    EXPECT_EQ(m.contextOutputText, c.output) << c.what;
  }
}

TEST(SessionDetailRenderModel, PromptAndOutputFromTheCurrentMessageAttributes) {
  SpanBuilder root(1, 1);
  root.time(T0, T0 + 1);
  SpanBuilder chat(1, 2);
  chat.parent(1).time(T0, T0 + 1);
  // The message attributes sit on the child, so the search has to go on past a root that has none.
  for (const auto& [key, value] : test::genai::messageAttributes()) chat.attr(key, value);
  const Model m = build(sessionOf(makeTrace("g", {root, chat})));
  EXPECT_EQ(m.contextPromptText, test::genai::kUserText);
  EXPECT_EQ(m.contextOutputText, test::genai::kOutputText);
}

// The session's question is the last user message of its first model call and its answer the
// last reply of its last one; system instructions are neither.
TEST(SessionDetailRenderModel, PromptAndOutputOfAnAgentRun) {
  // The root carries system instructions and no messages, so it must not supply the prompt. The
  // first chat span replies with a tool call that has no text; the answer is in the second chat
  // span's output. That span's input repeats the question, the call and the tool's result, none of
  // which may be taken for the answer.
  const Model m = build(sessionOf(makeTrace("run", agentrun::spans(T0))));
  EXPECT_EQ(m.contextPromptText, agentrun::kQuestion);
  EXPECT_EQ(m.contextOutputText, agentrun::kAnswer);

  // Only system instructions: nothing was asked.
  const auto instructed = makeTrace("i", {SpanBuilder(1, 1).time(T0, T0 + 1).attr(
                                              "gen_ai.system_instructions", str(R"([{"type":"text","content":"Be brief."}])"))});
  // The instructions are the only text in this trace, so the prompt must stay empty instead of
  // falling back on them.
  EXPECT_EQ(build(sessionOf(instructed)).contextPromptText, std::nullopt);
  // Two user turns in the first call: the later one.
  const auto turns = makeTrace("t", {SpanBuilder(1, 1).time(T0, T0 + 1).attr(
                                         "gen_ai.input.messages",
                                         str(R"([{"role":"user","parts":[{"type":"text","content":"first"}]},)"
                                             R"({"role":"assistant","parts":[{"type":"text","content":"a"}]},)"
                                             R"({"role":"user","parts":[{"type":"text","content":"second"}]}])"))});
  EXPECT_EQ(build(sessionOf(turns)).contextPromptText, "second");
}

TEST(SessionDetailRenderModel, RelatedSessionsAreTheFiveNewestOnTheRuntimeOrDevice) {
  const auto own = sessionOf(makeTrace("own", {SpanBuilder(1, 1).time(T0, T0 + 1)}));
  std::vector<SessionSummary> all{own};
  // Seven candidates start one second apart. All are on another device, so those that qualify do
  // so by the runtime. Leaving out r3 makes six, and the limit of five then drops the oldest, r0.
  for (int i = 0; i < 7; ++i) {
    auto s = sessionOf(makeTrace("r" + std::to_string(i), {SpanBuilder(2 + i, 1).time(T0 + i, T0 + i + 1)}));
    s.deviceName = "Other";
    if (i == 3) s.runtime = TraceRuntimeFilter::lmStudio;  // neither runtime nor device
    all.push_back(s);
  }
  // This copy matches on both runtime and device, so only its trace id can keep it off the list.
  auto same = own;  // another session of the same trace never shows
  all.push_back(same);
  const Model m = Model::make(own, {}, {}, all);
  std::vector<std::string> ids;
  for (const auto& s : m.relatedSessions) ids.push_back(s.id());
  EXPECT_EQ(ids, (std::vector<std::string>{"1700000000000-r6", "1700000000000-r5", "1700000000000-r4", "1700000000000-r2",
                                           "1700000000000-r1"}));
}

TEST(SessionDetailRenderModel, FleetSamplesAreStableAndAtLeastOne) {
  const auto s = sessionOf(makeTrace("s", {SpanBuilder(1, 1).time(T0, T0 + 1)}));
  MissionControlMetrics metrics;
  // Without an entry for the session's runtime there is no median to spread samples around, so the
  // list is empty.
  EXPECT_TRUE(build(s, metrics).fleetTTFTSamples.empty());
  // The medians are in seconds and the samples in milliseconds: 0.0001 becomes 0.1 ms, which is
  // below the floor of 1, and 0.2 becomes 200 ms.
  metrics.runtimeBreakdown = {RuntimeStats{TraceRuntimeFilter::ollama, 4, 0.0001, 0.2, 0}};
  const Model a = build(s, metrics), b = build(s, metrics);
  ASSERT_EQ(a.fleetTTFTSamples.size(), 32u);
  ASSERT_EQ(a.fleetE2ESamples.size(), 32u);
  // The generator is seeded from the session id and not from a clock, so building the model again
  // does not move the drawn samples.
  EXPECT_EQ(a.fleetTTFTSamples, b.fleetTTFTSamples);
  for (double v : a.fleetTTFTSamples) EXPECT_GE(v, 1);  // 0.1 ms medians are lifted to 1
  // The first sample, worked by hand from the seed of the id's bytes.
  std::uint32_t seed = 0;
  // Reading the bytes as unsigned makes those above 127 add to the sum on platforms where char is
  // signed.
  for (unsigned char c : s.id()) seed += c;
  // Setting the lowest bit keeps the state from being zero; shifts and xors of zero would yield
  // zero for ever.
  std::uint64_t st = seed | 1u;
  const std::uint64_t p = st ^ (st << 13), q = p ^ (p >> 7);
  // The low 16 bits are scaled to 0 to 1. A further left shift by 16 or more would not reach them,
  // so two shifts are enough to work out this sample.
  const double u = double(q & 0xFFFF) / 65535.0;
  // The factor runs from 0.725 to 1.275, so samples around 200 ms lie between 145 and 255. The
  // end-to-end series starts with the first draw from the seed, which means it does not continue
  // where the TTFT series stopped.
  EXPECT_DOUBLE_EQ(a.fleetE2ESamples[0], std::max(200 * ((u - 0.5) * 0.55 + 1), 1.0));
}

TEST(SessionDetailRenderModel, AFleetMedianWithoutSamplesHasNoSpread) {
  const auto s = sessionOf(makeTrace("s", {SpanBuilder(1, 1).time(T0, T0 + 1)}));
  MissionControlMetrics metrics;
  // The runtime has traces but none reported a time to first token.
  metrics.runtimeBreakdown = {RuntimeStats{TraceRuntimeFilter::ollama, 4, std::nullopt, 0.2, 0}};
  const Model m = build(s, metrics);
  ASSERT_TRUE(m.runtimeStats);
  // A missing median gives no samples, unlike a tiny one, which is lifted to 1. The two series are
  // decided separately, so the end-to-end one is still full.
  EXPECT_TRUE(m.fleetTTFTSamples.empty());
  EXPECT_EQ(m.fleetE2ESamples.size(), 32u);
}

TEST(SessionDetailRenderModel, IncidentsAreThoseTheSessionsOwnTraceGivesRiseTo) {
  const Date now = T0 + 10;
  auto failing = [&](std::uint64_t lo, const std::string& device) {
    // The traces share the span name and the error and differ in trace id and device, so matching
    // on the error alone would bring in the other machine's incident.
    return makeTrace("i" + std::to_string(lo), {SpanBuilder(lo, 1).name("llm.generate").time(T0, T0 + 1).resource("device.name", str(device)).error("timeout")});
  };
  const std::vector<zolva::tracekit::Trace> traces{failing(1, "Lab Mac"), failing(2, "Desk Mac")};
  const auto metrics = MissionControlViewModel::compute(traces, {}, now);
  ASSERT_FALSE(metrics.activeIncidents.empty());
  // The first session is just a starting value; the loop replaces it with the one whose trace is
  // on "Lab Mac", so the test does not depend on the order of the sessions.
  SessionSummary own = metrics.allSessions.front();
  for (const auto& s : metrics.allSessions)
    if (s.trace.id() == traces[0].id()) own = s;
  const Model m = Model::make(own, metrics, metrics.notableSessions, metrics.allSessions);
  const auto expected = Model::incidentsOf(own, metrics.activeIncidents);
  // Without this check the loop over the matched incidents would pass on an empty list.
  ASSERT_FALSE(m.matchedIncidents.empty());
  EXPECT_EQ(m.matchedIncidents.size(), expected.size());
  for (const auto& incident : m.matchedIncidents) EXPECT_EQ(incident.deviceName, "Lab Mac");
}

TEST(SessionDetailRenderModel, PlaceholderIsPreparing) {
  const auto& p = *Model::placeholder();
  EXPECT_TRUE(p.spans.empty());
  EXPECT_EQ(p.rootSpan, nullptr);
  // The same floor as for a trace of no length, so views can divide by the duration before the
  // real model is there.
  EXPECT_DOUBLE_EQ(p.traceDuration, 0.0001);
  EXPECT_EQ(p.firstFailureLabel, "\u2014");
  EXPECT_EQ(p.hardwareSummary.health.reason, "preparing hardware summary");
}

}  // namespace

namespace {

TEST(SessionDetailRenderModel, EverySpanHasItsSortedRowsWithCredentialsMasked) {
  const auto trace = makeTrace("rows", {SpanBuilder(1, 1).time(T0, T0 + 1).attr("z.last", integer(7)).attr("a.first", flag(true)),
                                        SpanBuilder(1, 2).parent(1).time(T0, T0 + 1).attr("db.password", str("hunter2")).attr("b", num(0.25)),
                                        SpanBuilder(1, 3).parent(1).time(T0, T0 + 1)});
  const Model m = build(sessionOf(trace));
  const auto& rows = m.spanAttributesLists;
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.rows("0000000000000001"), (std::vector<SessionAttributeRow>{{"a.first", "true"}, {"z.last", "7"}}));
  // The typed id and the 16-digit hex string are two ways to the same rows.
  EXPECT_EQ(rows.rows(zolva::tracekit::TelemetrySpanId{2}),
            (std::vector<SessionAttributeRow>{{"b", "0.25"}, {"db.password", "\u2022\u2022\u2022\u2022\u2022\u2022"}}));
  EXPECT_TRUE(rows.rows("0000000000000003").empty());
  // A span without attributes still has an entry. This count tells it apart from an unknown id,
  // since the row list is empty for both.
  EXPECT_EQ(rows.count("0000000000000003"), 1u);
  // The second argument caps the number of rows, taken from the front of the sorted list; this
  // span has two.
  EXPECT_EQ(rows.rows(zolva::tracekit::TelemetrySpanId{1}, 1), (std::vector<SessionAttributeRow>{{"a.first", "true"}}));
  // rowCount gives the full number without a cap.
  EXPECT_EQ(rows.rowCount(zolva::tracekit::TelemetrySpanId{2}), 2u);
  // Keys are the lower-case hex ids of the trace's spans, nothing else.
  for (const char* missing : {"0000000000000004", "000000000000000A", "1", ""}) {
    EXPECT_EQ(rows.count(missing), 0u) << missing;
    EXPECT_TRUE(rows.rows(missing).empty()) << missing;
  }
  EXPECT_EQ(Model::placeholder()->spanAttributesLists.size(), 0u);
  EXPECT_TRUE(Model::placeholder()->spanAttributesLists.rows("0000000000000001").empty());
}

TEST(SessionDetailRenderModel, ManySpansWithTheSameKeysKeepEachSpansOwnValues) {
  std::vector<zolva::tracekit::TelemetrySpan> spans{SpanBuilder(1, 1).time(T0, T0 + 10)};
  // The children get ids 2 to 300 and start in the order of their ids, so neighbours mostly share
  // a key layout. Reusing positions from the span before is then possible, and a stale value would
  // show as the wrong number in "n".
  for (int i = 2; i <= 300; ++i) {
    SpanBuilder b(1, std::uint64_t(i));
    b.parent(1).time(T0 + i * 0.01, T0 + i * 0.01 + 0.005).attr("n", integer(i)).attr("user.api_key", str("k" + std::to_string(i)));
    // Every seventh span lays its keys out differently.
    if (i % 7 == 0) b.attr("a.extra", str(std::string(40, 'x')));
    spans.push_back(b);
  }
  const Model m = build(sessionOf(makeTrace("many", std::move(spans))));
  for (int i = 2; i <= 300; ++i) {
    std::vector<SessionAttributeRow> want;
    if (i % 7 == 0) want.push_back({"a.extra", std::string(40, 'x')});
    want.push_back({"n", std::to_string(i)});
    want.push_back({"user.api_key", "\u2022\u2022\u2022\u2022\u2022\u2022"});
    EXPECT_EQ(m.spanAttributesLists.rows(zolva::tracekit::TelemetrySpanId{std::uint64_t(i)}), want) << i;
  }
}

TEST(SessionDetailRenderModel, ErrorPatternCountsFailedChildSpansPerSixthAndTheirKinds) {
  // A 6 s trace: windows of one second. Failing root spans never count.
  const auto trace = makeTrace("pattern", {SpanBuilder(1, 1).time(T0, T0 + 6).error(),
                                           SpanBuilder(1, 2).parent(1).time(T0 + 0.5, T0 + 0.6).error().attr("error.kind", str("timeout")),
                                           SpanBuilder(1, 3).parent(1).time(T0 + 1, T0 + 1.1).error().attr("error.kind", str("oom")),
                                           SpanBuilder(1, 4).parent(1).time(T0 + 1.5, T0 + 1.6).error().attr("error.kind", str("oom")),
                                           SpanBuilder(1, 5).parent(1).time(T0 + 6, T0 + 6).error().attr("error.kind", integer(3)),
                                           SpanBuilder(1, 6).parent(1).time(T0 + 2, T0 + 3).attr("error.kind", str("ignored"))});
  // The start offset divided by the one-second window gives the index: 0.5 falls in 0, and 1 and
  // 1.5 in 1. The span at 6 would fall in 6 and is clamped to the last window, 5. Despite having
  // no length at the trace's edge it is counted here, unlike in the activity bins.
  const Model m = build(sessionOf(trace, 5));
  const auto& p = m.errorPattern;
  EXPECT_EQ(p.startCounts, (std::array<std::int64_t, 6>{1, 2, 0, 0, 0, 1}));
  EXPECT_EQ(p.failedSpans, 4u);
  using Kinds = std::vector<std::pair<std::string, std::int64_t>>;
  // The largest count comes first. An error.kind that is not a string, here the integer 3, is
  // filed under "unknown", and the kind of the span that did not fail is ignored.
  EXPECT_EQ(p.kinds, (Kinds{{"oom", 2}, {"timeout", 1}, {"unknown", 1}}));
  // The session reports one error, but it is the root's, so the whole pattern stays at zero.
  const Model rootOnly = build(sessionOf(makeTrace("root", {SpanBuilder(1, 1).time(T0, T0 + 1).error()}), 1));
  EXPECT_EQ(rootOnly.errorPattern.failedSpans, 0u);
  EXPECT_TRUE(rootOnly.errorPattern.kinds.empty());
  EXPECT_EQ(rootOnly.errorPattern.startCounts, (std::array<std::int64_t, 6>{}));
}

}  // namespace
