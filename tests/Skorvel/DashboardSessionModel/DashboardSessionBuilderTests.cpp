/*
 * Checks how DashboardSessionBuilder turns raw traces into dashboard sessions. Traces are first
 * grouped by session id, or by trace id if they carry none; the spans, events and resources of
 * each group then yield the device, inference samples, generations, thermal and memory signals,
 * model loads and compute path. The tests build small traces with SpanBuilder, pass them through
 * build and read the resulting session. Much of what they fix is precedence: which key, span or
 * event wins, and what happens to blank, negative or unreadable values.
 */
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using State = DashboardThermalState;

std::vector<DashboardSession> build(const std::vector<Trace>& traces) {
  return DashboardSessionBuilder::buildSessions(traces);
}

TEST(DashboardSessionGroupingTest, NoTracesGiveNoSessions) { EXPECT_TRUE(build({}).empty()); }

TEST(DashboardSessionGroupingTest, TraceWithoutSessionIdFormsItsOwnSession) {
  // Both traces have trace id 0xab and no session id, so they fall into one session named after
  // that id, padded to 32 hex digits. Their own ids stay distinct, and both are listed as origins.
  const auto a = makeTrace("a", {SpanBuilder(0xab, 1).time(0, 1)});
  const auto b = makeTrace("b", {SpanBuilder(0xab, 2).time(5, 6)});
  const auto sessions = build({a, b});
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].id, "trace-session-000000000000000000000000000000ab");
  EXPECT_EQ(sessions[0].originTraceIDs, (std::vector<std::string>{a.id(), b.id()}));
}

struct SessionIdCase {
  const char* label;
  TelemetryAttributeValue value;
  std::string expected;
};

TEST(DashboardSessionGroupingTest, ScalarSessionIdsReadAsText) {
  // Values that are not strings are turned into text: a double of 1 reads "1.0" and so cannot be
  // confused with the integer 1. Strings lose surrounding white space, including the line break.
  const std::vector<SessionIdCase> cases{{"int", integer(42), "42"},
                                         {"bool", flag(true), "true"},
                                         {"double", num(1), "1.0"},
                                         {"string", str("  s-1 \n"), "s-1"}};
  for (const auto& c : cases) {
    const auto trace = makeTrace("x", {SpanBuilder(1, 1).attr("session.id", c.value)});
    EXPECT_EQ(DashboardSessionBuilder::sessionID(trace), c.expected) << c.label;
  }
}

TEST(DashboardSessionGroupingTest, SpanAttributesOfAllSpansComeBeforeResources) {
  // The first span is earlier and its resource has the zolva key, but resources are consulted only
  // after the attributes of every span have given nothing.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(0, 1).resource("zolva.session.id", str("from-resource")),
            SpanBuilder(1, 2).time(1, 2).attr("session.id", str("from-span"))});
  EXPECT_EQ(DashboardSessionBuilder::sessionID(trace), "from-span");

  // Within one span the order of the keys decides, not the order in which they were set:
  // zolva.session.id comes before session.id.
  const auto sameSpan = makeTrace(
      "y", {SpanBuilder(1, 1).attr("session.id", str("plain")).attr("zolva.session.id", str("zolva"))});
  EXPECT_EQ(DashboardSessionBuilder::sessionID(sameSpan), "zolva");

  // A value of only blanks counts as missing, so the search moves on to the next key instead of
  // producing an empty id.
  const auto blanks = makeTrace(
      "z", {SpanBuilder(1, 1).attr("zolva.session.id", str("   ")).attr("session.id", str("next"))});
  EXPECT_EQ(DashboardSessionBuilder::sessionID(blanks), "next");

  const auto resourceOnly = makeTrace("r", {SpanBuilder(1, 1).resource("session.id", str("res"))});
  EXPECT_EQ(DashboardSessionBuilder::sessionID(resourceOnly), "res");
}

TEST(DashboardSessionGroupingTest, SessionsNewestFirstAndTracesEarliestFirst) {
  const auto late1 = makeTrace("l1", {SpanBuilder(1, 1).time(50, 60).attr("session.id", str("late"))});
  const auto early = makeTrace("e", {SpanBuilder(2, 1).time(10, 20).attr("session.id", str("early"))});
  const auto late0 = makeTrace("l0", {SpanBuilder(3, 1).time(40, 45).attr("session.id", str("late"))});
  const auto lateTie = makeTrace("l2", {SpanBuilder(4, 1).time(40, 41).attr("session.id", str("late"))});
  const auto sessions = build({late1, early, late0, lateTie});
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].id, "late");
  EXPECT_EQ(sessions[1].id, "early");
  // late0 and lateTie both start at 40 and keep their loaded order. late1 was loaded first but
  // starts at 50, so it goes last.
  EXPECT_EQ(sessions[0].originTraceIDs, (std::vector<std::string>{late0.id(), lateTie.id(), late1.id()}));
  EXPECT_EQ(sessions[0].startedAt, 40);
  // The session spans its traces: the smallest start is 40, and the largest end is 60, which comes
  // from late1, not from the trace that starts first.
  EXPECT_EQ(sessions[0].endedAt, 60);
}

TEST(DashboardSessionGroupingTest, EqualStartTimesAreOrderedBySessionId) {
  const auto b = makeTrace("b", {SpanBuilder(1, 1).time(10, 20).attr("session.id", str("b"))});
  const auto a = makeTrace("a", {SpanBuilder(2, 1).time(10, 20).attr("session.id", str("a"))});
  const auto c = makeTrace("c", {SpanBuilder(3, 1).time(10, 20).attr("session.id", str("c"))});
  // Two different load orders must give the same result, which shows that the id breaks the tie
  // and not the position in the input.
  for (const auto& order : {std::vector<Trace>{b, a, c}, std::vector<Trace>{c, b, a}}) {
    const auto sessions = build(order);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].id, "a");
    EXPECT_EQ(sessions[1].id, "b");
    EXPECT_EQ(sessions[2].id, "c");
  }
}

TEST(DashboardSessionGroupingTest, LateSignalExtendsTheSession) {
  // The span ends at 10, but its thermal event is stamped 25. The session end has to cover such
  // signals, or they would lie outside the session's time range.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(0, 10).event(25, "thermal", attrs({{"zolva.thermal.state", str("fair")}}))});
  EXPECT_EQ(build({trace})[0].endedAt, 25);
}

TEST(DashboardDeviceTest, NameAppAndVersionFromResources) {
  const auto trace = makeTrace("x", {SpanBuilder(1, 1)
                                         .name("root")
                                         .resource("device.name", str("Studio Mac mini"))
                                         .resource("service.name", str("Chat"))
                                         .resource("os.version", str("15.1"))});
  // This copies the device out of the temporary vector that build returns. A reference got through
  // operator[] would dangle once the statement ends.
  const auto device = build({trace})[0].device;
  EXPECT_EQ(device.name, "Studio Mac mini");
  // The device id is derived from the name, in lower case with hyphens for the spaces, so two
  // devices with the same name get the same id.
  EXPECT_EQ(device.id, "studio-mac-mini");
  EXPECT_EQ(device.appName, "Chat");
  EXPECT_EQ(device.osVersion, "15.1");
  EXPECT_FALSE(device.isSimulator);
}

TEST(DashboardDeviceTest, FallbacksWithoutResourceKeys) {
  // The spans are listed in reverse on purpose. With no service name the app name comes from the
  // span that starts first, not from the one listed first.
  const auto trace = makeTrace("x", {SpanBuilder(1, 2).time(5, 6).name("second"),
                                     SpanBuilder(1, 1).time(0, 1).name("first")});
  const auto device = build({trace})[0].device;
  EXPECT_EQ(device.name, "Connected Device");
  EXPECT_EQ(device.id, "connected-device");
  EXPECT_EQ(device.appName, "first");
  EXPECT_EQ(device.osVersion, std::nullopt);
}

TEST(DashboardDeviceTest, EarlierSpanWinsOverEarlierKey) {
  // The search goes span by span and tries the keys within each. A host.name on the first span
  // therefore beats zolva.device.name on a later one.
  const auto trace = makeTrace("x", {SpanBuilder(1, 1).time(0, 1).resource("host.name", str("host")),
                                     SpanBuilder(1, 2).time(1, 2).resource("zolva.device.name", str("zolva"))});
  EXPECT_EQ(build({trace})[0].device.name, "host");
}

TEST(DashboardDeviceTest, SimulatorValues) {
  struct Case {
    std::vector<std::pair<std::string, TelemetryAttributeValue>> resource;
    bool expected;
  };
  // Text is trimmed and read without regard to case, and numbers are true unless zero, with -0.0
  // counting as zero. "maybe" is neither yes nor no, so it is passed over and the next key
  // decides. Without a usable value the device is not a simulator.
  const std::vector<Case> cases{
      {{{"zolva.device.is_simulator", str("YES")}}, true},
      {{{"zolva.device.is_simulator", integer(0)}}, false},
      {{{"zolva.device.is_simulator", str("maybe")}, {"device.is_simulator", flag(true)}}, true},
      {{{"simulator", num(-0.0)}}, false},
      {{{"simulator", num(2.5)}}, true},
      {{{"simulator", str(" No ")}}, false},
      {{}, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SpanBuilder span(1, 1);
    for (const auto& [k, v] : cases[i].resource) span.resource(k, v);
    EXPECT_EQ(build({makeTrace("x", {span})})[0].device.isSimulator, cases[i].expected) << i;
  }
}

TEST(DashboardInferenceSamplesTest, SpansThatCountAsInference) {
  // Each span tests one way to qualify: the operation name after trimming and lower-casing, the
  // span name in any case, output tokens above zero, and a time to first token. Span 4 reports
  // zero tokens and is the one left out.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(0, 1).attr("gen_ai.operation.name", str("  Chat ")),
            SpanBuilder(1, 2).time(1, 2).name("GEN_AI.INFERENCE"),
            SpanBuilder(1, 3).time(2, 3).attr("gen_ai.usage.output_tokens", integer(12)),
            SpanBuilder(1, 4).time(3, 4).attr("gen_ai.usage.output_tokens", integer(0)),
            SpanBuilder(1, 5).time(4, 5).attr("zolva.latency.ttft_ms", num(20))});
  const auto session = build({trace})[0];
  std::vector<std::string> ids;
  for (const auto& s : session.inferenceSamples) ids.push_back(s.spanID.str());
  EXPECT_EQ(ids, (std::vector<std::string>{"0000000000000001", "0000000000000002", "0000000000000003",
                                           "0000000000000005"}));
  // Output tokens alone make no generation.
  std::vector<std::string> generations;
  for (const auto& g : session.llmGenerations) generations.push_back(g.id.str());
  EXPECT_EQ(generations, (std::vector<std::string>{"0000000000000005"}));
}

// An agent run as agent frameworks send it: the agent's span reports the whole run's usage, its
// three chat calls their own, beside two tool calls. The session reads 3 calls and takes the
// calls' latencies, not the 14 s of the run.
TEST(DashboardInferenceSamplesTest, AnAgentRunCountsItsModelCallsOnly) {
  // The builder is taken and returned by value, so a temporary made by op can be passed in and the
  // result used further without a dangling reference.
  auto usage = [](SpanBuilder b, std::int64_t in, std::int64_t out) {
    return b.attr("gen_ai.usage.input_tokens", integer(in)).attr("gen_ai.usage.output_tokens", integer(out));
  };
  auto op = [](std::uint64_t id, const char* name) { return SpanBuilder(1, id).attr("gen_ai.operation.name", str(name)); };
  const auto trace = makeTrace(
      "x", {usage(op(1, "invoke_agent").name("invoke_agent planner").time(0, 14), 580, 155),
            usage(op(2, "chat").name("chat gpt-4o").parent(1).time(1, 2), 120, 30),
            op(3, "execute_tool").name("execute_tool search").parent(1).time(2, 3),
            usage(op(4, "chat").name("chat gpt-4o").parent(1).time(3, 5), 200, 45),
            op(5, "execute_tool").name("execute_tool fetch").parent(1).time(5, 6),
            usage(op(6, "chat").name("chat gpt-4o").parent(1).time(6, 9), 260, 80)});
  const auto session = build({trace})[0];
  const auto summary = session.summary();
  EXPECT_EQ(summary.totalInferenceCalls, 3);
  // The three chat calls last 1000, 2000 and 3000 ms, so the median is 2000. The 95th percentile
  // interpolates at position 0.95 * 2 = 1.9, which gives 2000 + 0.9 * 1000 = 2900. Counting the
  // agent span would add 14000 and shift both.
  EXPECT_DOUBLE_EQ(summary.latencyP50Ms, 2000);
  EXPECT_DOUBLE_EQ(summary.latencyP95Ms, 2900);
}

// What an operation name leaves to the time to first token and the output tokens: another
// operation's span is no model call by them alone; a span naming none, or an inference one, is.
TEST(DashboardInferenceSamplesTest, AnotherOperationIsNoModelCallByItsFigures) {
  struct Case {
    const char* operation;  // nullptr: none
    bool call;
  };
  // An empty operation name acts like none at all. The padded, mixed-case " Invoke_Agent " checks
  // that the name is normalised before it is used to exclude a span.
  const Case cases[] = {{nullptr, true},          {"", true},
                        {"chat", true},           {"text_completion", true},
                        {"generate_content", true}, {" Invoke_Agent ", false},
                        {"invoke_agent", false},  {"create_agent", false},
                        {"execute_tool", false},  {"embeddings", false}};
  for (const auto& c : cases) {
    for (const char* figure : {"gen_ai.usage.output_tokens", "zolva.latency.ttft_ms"}) {
      SpanBuilder span = SpanBuilder(1, 1).name("step").time(0, 1).attr(figure, integer(40));
      if (c.operation) span.attr("gen_ai.operation.name", str(c.operation));
      const auto session = build({makeTrace("x", {span})})[0];
      EXPECT_EQ(session.inferenceSamples.size(), c.call ? 1u : 0u) << (c.operation ? c.operation : "none") << ", " << figure;
    }
  }
  // Named an inference operation, a span is a call without any figure.
  const auto named = build({makeTrace("x", {SpanBuilder(1, 1).time(0, 1).attr("gen_ai.operation.name", str("generate_content"))})})[0];
  EXPECT_EQ(named.inferenceSamples.size(), 1u);
}

TEST(DashboardInferenceSamplesTest, LatencyModelAndFields) {
  // Each span tests one latency rule. Span 1 has a negative value, which is ignored in favour of
  // its duration of 0.25 s. Span 2 ends before it starts, and the result is held at 0. Span 3 has
  // its number as text, which is parsed. In span 4 "850ms" is not wholly a number, so the duration
  // of 1 s is used.
  const auto trace = makeTrace(
      "x", {SpanBuilder(7, 1).time(10, 10.25).attr("gen_ai.operation.name", str("chat"))
                .attr("zolva.latency.e2e_ms", num(-5))
                .attr("gen_ai.request.model", str("  "))
                .attr("gen_ai.response.model", str("m-1")),
            SpanBuilder(7, 2).time(11, 10).attr("gen_ai.operation.name", str("chat")),
            SpanBuilder(7, 3).time(12, 13).attr("gen_ai.operation.name", str("chat"))
                .attr("latency_ms", str("850")),
            SpanBuilder(7, 4).time(13, 14).attr("gen_ai.operation.name", str("chat"))
                .attr("latency_ms", str("850ms"))});
  const auto samples = build({trace})[0].inferenceSamples;
  ASSERT_EQ(samples.size(), 4u);
  // Sorted by end time: span 2 ends at 10 before span 1 at 10.25.
  EXPECT_EQ(samples[0].spanID, "0000000000000002");
  EXPECT_EQ(samples[0].latencyMs, 0);
  EXPECT_EQ(samples[1].spanID, "0000000000000001");
  EXPECT_DOUBLE_EQ(samples[1].latencyMs, 250);
  // The blank request model counts as missing, so the response model supplies the name.
  EXPECT_EQ(samples[1].modelName, "m-1");
  EXPECT_EQ(samples[1].traceID, "00000000000000000000000000000007");
  EXPECT_EQ(samples[1].id, samples[1].spanID);
  EXPECT_EQ(samples[1].sourceLabel, "mach_absolute_time");
  // A sample is dated by the end of its span, the same time the samples are sorted by.
  EXPECT_EQ(samples[1].timestamp, 10.25);
  EXPECT_EQ(samples[2].latencyMs, 850);
  EXPECT_DOUBLE_EQ(samples[3].latencyMs, 1000);
}

TEST(DashboardInferenceSamplesTest, EqualEndTimesKeepWalkOrder) {
  // Both spans end at 5. Span 9 starts first and is listed first, so it must stay first; a sort
  // that broke ties by span id would put 3 before it.
  const auto trace = makeTrace("x", {SpanBuilder(1, 9).time(0, 5).name("gen_ai.inference"),
                                     SpanBuilder(1, 3).time(1, 5).name("gen_ai.inference")});
  const auto samples = build({trace})[0].inferenceSamples;
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].spanID, "0000000000000009");
  EXPECT_EQ(samples[1].spanID, "0000000000000003");
}

TEST(DashboardGenerationsTest, PointsFromSpanAndEvents) {
  // The five events hold positions 0 to 4 in the order they were added. Only the first and third
  // give points: "no speed" has no rate, and zolva.tokens.per_second is not read from events. The
  // thermal event adds no point but sets the state of later ones.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 0xa)
                .time(100, 104)
                .attr("gen_ai.request.model", str("llama"))
                .attr("zolva.stream.time_to_first_token_ms", num(80))
                .attr("zolva.stream.tokens_per_second", num(30))
                .event(99, "early", attrs({{"gen_ai.server.tokens_per_second", num(10)}}))
                .event(101, "no speed")
                .event(102, "tick", attrs({{"zolva.stream.tokens_per_second", num(20)}}))
                .event(103, "ignored", attrs({{"zolva.tokens.per_second", num(99)}}))
                .event(101.5, "thermal", attrs({{"zolva.thermal.state", str("serious")}}))});
  const auto session = build({trace})[0];
  ASSERT_EQ(session.llmGenerations.size(), 1u);
  const auto& g = session.llmGenerations[0];
  EXPECT_EQ(g.id, "000000000000000a");
  EXPECT_EQ(g.traceID, trace.id());
  EXPECT_EQ(g.label, "llama");
  EXPECT_EQ(g.ttftMs, 80.0);
  ASSERT_EQ(g.points.size(), 3u);
  EXPECT_EQ(g.points[0].id, "000000000000000a-llm-0");
  // The event at 99 lies before the span's start at 100, so its offset is held at 0 instead of
  // becoming -1.
  EXPECT_EQ(g.points[0].relativeSeconds, 0);
  // The first thermal reading comes at 101.5. A point before it has no state to take over and
  // stays unknown, while the point at 102 takes the serious state.
  EXPECT_EQ(g.points[0].thermalState, State::unknown);
  // The number in the id is the event's position in the span, not a count of points, so skipped
  // events leave gaps.
  EXPECT_EQ(g.points[1].id, "000000000000000a-llm-2");
  EXPECT_EQ(g.points[1].relativeSeconds, 2);
  EXPECT_EQ(g.points[1].thermalState, State::serious);
  // The rate on the span itself becomes a last point, placed at the span's end: 104 - 100 = 4
  // seconds.
  EXPECT_EQ(g.points[2].id, "000000000000000a-llm-span");
  EXPECT_EQ(g.points[2].relativeSeconds, 4);
  // The rates are 10, 20 and 30, so the median is 20. The 95th percentile sits at position 1.9 and
  // interpolates to 20 + 0.9 * 10 = 29.
  EXPECT_EQ(g.medianTokensPerSecond, 20.0);
  EXPECT_DOUBLE_EQ(*g.p95TokensPerSecond, 29.0);
}

TEST(DashboardGenerationsTest, KeptOnlyWithPointsOrTimeToFirstToken) {
  // The first span is kept for its time to first token and the third for its rate. The second is
  // an inference operation but has neither, so it gives no generation. On a span
  // zolva.tokens.per_second does count, unlike on an event.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(0, 1).name("decode").attr("zolva.latency.ttft_ms", num(12)),
            SpanBuilder(1, 2).time(1, 2).attr("gen_ai.operation.name", str("generate")),
            SpanBuilder(1, 3).time(2, 3).name("step").attr("zolva.tokens.per_second", num(40))});
  const auto generations = build({trace})[0].llmGenerations;
  ASSERT_EQ(generations.size(), 2u);
  // With no model name to show, the label falls back to the span's name.
  EXPECT_EQ(generations[0].label, "decode");
  EXPECT_TRUE(generations[0].points.empty());
  EXPECT_EQ(generations[0].medianTokensPerSecond, std::nullopt);
  EXPECT_EQ(generations[0].p95TokensPerSecond, std::nullopt);
  EXPECT_EQ(generations[1].points.size(), 1u);
  EXPECT_EQ(generations[1].medianTokensPerSecond, 40.0);
}

TEST(DashboardThermalSignalsTest, StatesAndLabels) {
  struct Case {
    TelemetryAttributeValue value;
    State expected;
  };
  // A value that is present but not recognised, be it an integer or an odd word, reads as unknown.
  // That differs from no value at all, which gives nullopt.
  const std::vector<Case> cases{{str("Serious"), State::serious}, {integer(2), State::unknown},
                                {str("NOMINAL"), State::nominal}, {str("hot"), State::unknown}};
  for (const auto& c : cases) {
    const auto state = DashboardSessionBuilder::thermalState(attrs({{"zolva.thermal.state", c.value}}));
    EXPECT_EQ(state, c.expected);
  }
  EXPECT_EQ(DashboardSessionBuilder::thermalSourceLabel(attrs({{"zolva.thermal.state", str("fair")}})),
            "zolva.thermal.state");
  // The blank first value is skipped by both functions. They have to agree on the key, or the
  // label would name a source that did not supply the state.
  const auto blankThenNext =
      attrs({{"zolva.thermal.state", str(" ")}, {"zolva.hw.thermal_state", str("critical")}});
  EXPECT_EQ(DashboardSessionBuilder::thermalState(blankThenNext), State::critical);
  EXPECT_EQ(DashboardSessionBuilder::thermalSourceLabel(blankThenNext), "zolva.hw.thermal_state");
  EXPECT_EQ(DashboardSessionBuilder::thermalState(attrs({})), std::nullopt);
  EXPECT_EQ(DashboardSessionBuilder::thermalSourceLabel(attrs({})), "Thermal state");
  // The order of the keys decides, not the severity: nominal under the first key hides critical
  // under the second.
  const auto firstKeyWins =
      attrs({{"zolva.thermal.state", str("nominal")}, {"zolva.thermal.peak_state", str("critical")}});
  EXPECT_EQ(DashboardSessionBuilder::thermalState(firstKeyWins), State::nominal);
}

TEST(DashboardThermalSignalsTest, TransitionsSortedAndCollapsed) {
  // A state is dropped when it equals the one just before it in time. "same" repeats the span's
  // nominal and goes, as does the second "odd" after the first. "cool" stays, since serious lies
  // between it and the earlier nominal.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(10, 20).attr("zolva.thermal.state", str("nominal"))
                .event(5, "before", attrs({{"zolva.thermal.state", str("fair")}}))
                .event(12, "same", attrs({{"zolva.thermal.state", str("nominal")}}))
                .event(14, "hot", attrs({{"zolva.thermal.state", str("serious")}}))
                .event(16, "cool", attrs({{"zolva.thermal.state", str("nominal")}}))
                .event(17, "odd", attrs({{"zolva.thermal.state", integer(3)}}))
                .event(18, "odd", attrs({{"zolva.thermal.state", str("???")}}))});
  const auto transitions = build({trace})[0].thermalTransitions;
  std::vector<std::pair<std::string, State>> got;
  for (const auto& t : transitions) got.emplace_back(t.id, t.state);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, State>>{{"0000000000000001-thermal-0", State::fair},
                                                              {"0000000000000001-thermal-span", State::nominal},
                                                              {"0000000000000001-thermal-2", State::serious},
                                                              {"0000000000000001-thermal-3", State::nominal},
                                                              {"0000000000000001-thermal-4", State::unknown}}));
  // The state on the span is dated at its start, 10, and therefore sorts after the event stamped
  // 5.
  EXPECT_EQ(transitions[1].timestamp, 10);
}

TEST(DashboardMemorySignalsTest, SamplesAndPressure) {
  // The negative peak is rejected and the next key is read, where the text "512" parses as a
  // number. The pressure attribute on the span is there to show that only events produce pressure
  // entries.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(0, 9).attr("zolva.process.memory_peak_mb", num(-1))
                .attr("zolva.hw.rss_mb", str("512"))
                .attr("zolva.hw.memory_pressure", str("ignored on spans"))
                .event(3, "mem", attrs({{"task_vm_info.phys_footprint_mb", integer(300)}}))
                .event(4, "pressure", attrs({{"memory.pressure", str(" Critical ")}}))});
  const auto session = build({trace})[0];
  ASSERT_EQ(session.memorySamples.size(), 2u);
  EXPECT_EQ(session.memorySamples[0].id, "0000000000000001-memory-0");
  EXPECT_EQ(session.memorySamples[0].footprintMB, 300);
  EXPECT_EQ(session.memorySamples[1].id, "0000000000000001-memory-span");
  // The memory value on a span is dated at its end, whereas its thermal state is dated at its
  // start. The sample therefore follows the one from the event at 3.
  EXPECT_EQ(session.memorySamples[1].timestamp, 9);
  EXPECT_EQ(session.memorySamples[1].footprintMB, 512);
  EXPECT_EQ(session.memorySamples[1].sourceLabel, "task_vm_info phys_footprint");
  ASSERT_EQ(session.memoryPressureEvents.size(), 1u);
  // The 1 is the position among all events of the span. The memory event before it holds position
  // 0 although it is of another kind.
  EXPECT_EQ(session.memoryPressureEvents[0].id, "0000000000000001-memory-pressure-1");
  // The level is trimmed but keeps its capital letter, as it is shown and not matched.
  EXPECT_EQ(session.memoryPressureEvents[0].level, "Critical");
  EXPECT_EQ(session.memoryPressureEvents[0].label, "Memory Pressure");
  // The peak is the larger of the two footprints, 300 from the event and 512 from the span.
  EXPECT_EQ(session.summary().peakMemoryMB, 512);
}

TEST(DashboardModelLoadTest, SpanAndEventLoads) {
  // A kind attribute, if present, settles the matter. "cold_start" is not recognised, and the
  // search does not go on to model.load.kind, so span 2 gives nothing. Likewise the last event is
  // dropped despite its name, because its attribute says preload. Only events without a kind are
  // judged by name, which takes "load" together with cold or warm in any case, so "model warmup"
  // does not qualify.
  const auto trace = makeTrace(
      "x", {SpanBuilder(1, 1).time(2, 9).attr("zolva.model.load.kind", str("Cold")),
            SpanBuilder(1, 2).time(3, 9).attr("zolva.model.load.kind", str("cold_start"))
                .attr("model.load.kind", str("warm")),
            SpanBuilder(1, 3).time(4, 9)
                .event(5, "CoreML cold load", attrs({{"zolva.model.load.duration_ms", num(120)}}))
                .event(6, "model warmup")
                .event(7, "preload", attrs({{"zolva.model.load.kind", str("preload")}}))
                .event(8, "Warm LOAD")
                .event(8.5, "cold load", attrs({{"model.load.kind", str("preload")}}))});
  const auto loads = build({trace})[0].modelLoadEvents;
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].id, "0000000000000001-load-span");
  EXPECT_EQ(loads[0].kind, DashboardModelLoadKind::cold);
  // A load on a span is dated at the span's start, 2, not at its end.
  EXPECT_EQ(loads[0].timestamp, 2);
  // The span lasts 7 s, but its length is not taken for the load time. Without a duration
  // attribute the value is 0.
  EXPECT_EQ(loads[0].durationMs, 0);
  EXPECT_EQ(loads[0].sourceLabel, "mach_absolute_time");
  EXPECT_EQ(loads[1].id, "0000000000000003-load-0");
  EXPECT_EQ(loads[1].kind, DashboardModelLoadKind::cold);
  EXPECT_EQ(loads[1].durationMs, 120);
  EXPECT_EQ(loads[2].id, "0000000000000003-load-3");
  EXPECT_EQ(loads[2].kind, DashboardModelLoadKind::warm);
}

TEST(DashboardComputePathTest, RulesInOrder) {
  const std::string estimated = "Estimated by MLComputePlan — not a runtime measurement.";
  {
    // The estimate sits on the earlier span, yet the observed route on the later one wins. The
    // kind of route is weighed before the order of spans, and the value is trimmed.
    const auto trace = makeTrace(
        "x", {SpanBuilder(1, 1).time(0, 1).attr("zolva.exec.route.estimated_primary", str("gpu")),
              SpanBuilder(1, 2).time(1, 2).attr("zolva.exec.route.observed", str(" ane "))});
    const auto session = build({trace})[0];
    EXPECT_EQ(session.computePathEstimate, "ane");
    EXPECT_EQ(session.computePathSourceLabel, "Observed execution route from Zolva runtime telemetry.");
  }
  {
    // On a resource even the observed key counts only as an estimate: the value is used, but the
    // label must not claim that it was measured.
    const auto trace = makeTrace("x", {SpanBuilder(1, 1).resource("zolva.exec.route.observed", str("cpu"))});
    const auto session = build({trace})[0];
    EXPECT_EQ(session.computePathEstimate, "cpu");
    EXPECT_EQ(session.computePathSourceLabel, estimated);
  }
  {
    // A requested route ranks above an estimate, again regardless of which span comes first.
    const auto trace = makeTrace(
        "x", {SpanBuilder(1, 1).time(0, 1).attr("mlcomputeplan.estimated_path", str("ane")),
              SpanBuilder(1, 2).time(1, 2).attr("zolva.exec.route.requested", str("gpu"))});
    const auto session = build({trace})[0];
    EXPECT_EQ(session.computePathEstimate, "gpu");
    EXPECT_EQ(session.computePathSourceLabel, "Requested execution route from Zolva runtime telemetry.");
  }
  {
    const auto trace = makeTrace("x", {SpanBuilder(1, 1).attr("mlcomputeplan.estimated_path", str("ANE"))});
    const auto session = build({trace})[0];
    // The value keeps its upper case; the route is passed on as sent.
    EXPECT_EQ(session.computePathEstimate, "ANE");
    EXPECT_EQ(session.computePathSourceLabel, estimated);
  }
  {
    const auto session = build({makeTrace("x", {SpanBuilder(1, 1)})})[0];
    // Estimate and label are absent together, so a label cannot appear without a route to
    // describe.
    EXPECT_EQ(session.computePathEstimate, std::nullopt);
    EXPECT_EQ(session.computePathSourceLabel, std::nullopt);
  }
}

}  // namespace
}  // namespace skorvel
