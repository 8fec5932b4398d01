// The fleet computation reads every span once and remembers the texts it has seen; these tests
// hold its answers to the step-by-step builders and classifiers it stands in for.

#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

constexpr double kNow = 1'000'000;

using Attributes = std::vector<std::pair<std::string, TelemetryAttributeValue>>;

struct SpanSpec {
  Attributes own;
  Attributes resource;
  bool error = false;
};

Trace traceOf(const std::string& label, std::uint64_t traceLo, const std::vector<SpanSpec>& specs) {
  std::vector<TelemetrySpan> spans;
  std::uint64_t spanId = 1;
  for (const auto& spec : specs) {
    SpanBuilder span(traceLo, spanId);
    span.name(label + " step " + std::to_string(spanId++)).time(kNow - 60, kNow - 59);
    for (const auto& [k, v] : spec.own) span.attr(k, v);
    for (const auto& [k, v] : spec.resource) span.resource(k, v);
    if (spec.error) span.error();
    spans.push_back(span);
  }
  return makeTrace(label, spans);
}

std::map<std::string, SessionSummary> sessionsById(const MissionControlMetrics& metrics) {
  std::map<std::string, SessionSummary> byId;
  for (const auto& session : metrics.allSessions) byId.emplace(session.trace.id(), session);
  return byId;
}

TEST(FleetComputeAgreementTest, ShortStatusMessagesOfOneTraceKeepTheirOwnCategories) {
  // Equal lengths and short enough to live inside the string object: a remembered message must not
  // answer for the next one.
  const auto trace = traceOf("messages", 1,
                             {{{{"otel.status.message", str("oom happened")}}, {}, true},
                              {{{"otel.status.message", str("tool crashed")}}, {}, true},
                              {{{"otel.status.message", str("oom happened")}}, {}, true},
                              {{{"status.message", integer(42)}}, {}, true}});
  const auto metrics = VM::compute(std::vector<Trace>{trace}, {}, kNow);
  const std::map<ErrorCategory, std::int64_t> expected{
      {ErrorCategory::oomCrash, 2}, {ErrorCategory::toolCallFailure, 1}, {ErrorCategory::inferenceTimeout, 1}};
  EXPECT_EQ(metrics.errorBreakdown, expected);
  std::vector<const TelemetrySpan*> spans;
  for (const auto& span : trace.spans()) spans.push_back(&span);
  EXPECT_EQ(VM::categorizeErrors(spans), expected);
}

TEST(FleetComputeAgreementTest, ManyShortStatusMessagesAreEachClassifiedByTheirOwnText) {
  // Hundreds of distinct messages of one length crowd the remembered texts: a lookup must never
  // take another message's answer.
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 1; i <= 800; ++i) {
    char message[16];
    std::snprintf(message, sizeof message, i % 2 ? "oom %05d" : "tool %04d", static_cast<int>(i));
    spans.push_back(SpanBuilder(500, i).time(kNow - 60, kNow - 59).attr("otel.status.message", str(message)).error());
  }
  const auto trace = makeTrace("many-messages", spans);
  const std::map<ErrorCategory, std::int64_t> expected{{ErrorCategory::oomCrash, 400},
                                                       {ErrorCategory::toolCallFailure, 400}};
  EXPECT_EQ(VM::compute(std::vector<Trace>{trace}, {}, kNow).errorBreakdown, expected);
}

TEST(FleetComputeAgreementTest, ErrorCategoriesMatchTheSpanBySpanReading) {
  // "load failed" across every kind of neighbour: name and message, message and first key, key and
  // value, value and next key, with numbers breaking it.
  struct Case {
    std::string name;
    Attributes own;
    bool error;
    bool withEvent;
  };
  const std::vector<Case> cases{
      {"warm load", {{"otel.status.message", str("failed badly")}}, true, false},
      {"model", {{"otel.status.message", str("pre-load")}, {"failed.step", str("x")}}, true, false},
      {"model", {{"otel.status.message", str("pre-load")}, {"a.count", integer(2)}, {"failed", str("x")}}, true, false},
      {"load", {{"failed", str("no")}}, true, false},
      {"load", {{"a.n", num(1)}, {"failed", str("no")}}, false, true},
      {"x", {{"stage", str("reload")}, {"t", str("Failed later")}}, false, true},
      {"x", {{"stage", str("reload")}, {"u", flag(true)}, {"v", str("failed")}}, true, false},
      {"quiet", {{"k", str("nothing to see")}}, false, false},
      {"quiet", {{"k", str("timeout")}}, false, false},
      {"events only", {{"k", str("deadline hit")}}, false, true},
  };
  std::vector<TelemetrySpan> spans;
  std::uint64_t spanId = 1;
  for (const auto& c : cases) {
    SpanBuilder span(400, spanId++);
    span.name(c.name).time(kNow - 60, kNow - 59);
    for (const auto& [k, v] : c.own) span.attr(k, v);
    if (c.error) span.error();
    if (c.withEvent) span.event(kNow - 59.5, "tool load", attrs({{"phase", str("failed")}}));
    spans.push_back(span);
  }
  const auto trace = makeTrace("categories", spans);
  std::vector<const TelemetrySpan*> pointers;
  for (const auto& span : trace.spans()) pointers.push_back(&span);
  const auto expected = VM::categorizeErrors(pointers);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(VM::compute(std::vector<Trace>{trace}, {}, kNow).errorBreakdown, expected);
}

TEST(FleetComputeAgreementTest, RuntimeMatchesTheClassifier) {
  const std::vector<std::pair<std::string, std::vector<SpanSpec>>> cases{
      {"none", {{{{"gen_ai.request.model", str("llama-3-8b")}}}}},
      {"runtime", {{{{"zolva.runtime", str(" MLX ")}}}}},
      {"alias", {{{{"zolva.runtime", str("my-ollama-build")}}}}},
      {"unrecognised-then-hint", {{{{"zolva.runtime", str("custom")}}}, {{{"gen_ai.response.model", str("x-mlx")}}}}},
      {"hint-then-runtime",
       {{{{"gen_ai.request.model", str("LM Studio 7b")}}}, {{{"zolva.runtime", str("llama.cpp")}}}}},
      {"hint-repeated",
       {{{{"gen_ai.request.model", str("phi-3")}}}, {{{"gen_ai.request.model", str("phi-3")}}},
        {{{"gen_ai.request.model", str("mlx-phi")}}}}},
      {"numeric-model", {{{{"gen_ai.request.model", integer(7)}}}}},
      {"gateway-flag", {{{{"zolva.openclaw.gateway", str("TRUE")}}}}},
      {"gateway-bool", {{{{"zolva.openclaw.gateway", flag(true)}, {"zolva.runtime", str("mlx")}}}}},
      {"gateway-mode", {{{{"zolva.openclaw.mode", str("gateway-proxy")}, {"zolva.runtime", str("coreml")}}}}},
      {"diagnostics-mode",
       {{{{"zolva.openclaw.mode", str("diagnostics")}}}, {{{"zolva.runtime", str("openclaw_gateway")}}}}},
      {"diagnostics-dump", {{{{"zolva.runtime", str("openclaw_gateway")}}}}},
      {"empty-first", {{}, {{{"zolva.runtime", str("http-api")}}}}},
  };
  std::vector<Trace> traces;
  std::uint64_t lo = 100;
  for (const auto& [label, specs] : cases) traces.push_back(traceOf(label, lo++, specs));
  const auto sessions = sessionsById(VM::compute(traces, {}, kNow));
  ASSERT_EQ(sessions.size(), traces.size());
  for (const auto& trace : traces) {
    EXPECT_EQ(sessions.at(trace.id()).runtime, TraceRuntimeClassifier::classify(trace).runtime) << trace.id();
  }
}

TEST(FleetComputeAgreementTest, DeviceIdentityMatchesTheTraceByTraceReading) {
  const std::string longName = "Lab device " + std::string(200, 'x');
  const std::vector<std::pair<std::string, std::vector<SpanSpec>>> cases{
      {"resource-name", {{{}, {{"device.name", str("  iPhone 15 ")}}}}},
      {"own-before-later-resource",
       {{{{"host.name", str("lab.local")}}, {}}, {{}, {{"device.name", str("Mac Studio")}, {"device.id", str("D1")}}}}},
      {"key-order-beats-map", {{{{"device.id", str("own-id")}}, {{"host.id", str("resource-host-id")}}}}},
      {"resource-before-own", {{{{"device.name", str("own")}}, {{"device.name", str("resource")}}}}},
      {"blank-and-list",
       {{{{"device.name", str("   ")}, {"device.id", TelemetryAttributeValue::makeStringArray({"a"})}}, {}},
        {{{"device.model.name", str("iPad Air")}, {"service.instance.id", integer(12)}}, {}}}},
      {"long-name", {{{}, {{"device.name", str(longName)}}}, {{}, {{"device.name", str(longName)}}}}},
      {"nothing", {{{{"gen_ai.request.model", str("phi-3")}}, {}}}},
      {"service-only", {{{}, {{"service.name", str("checkout")}}}}},
      {"service-then-host", {{{}, {{"service.name", str("svc")}}}, {{{"host.name", str("later-host")}}, {}}}},
      {"same-resource-twice",
       {{{}, {{"device.name", str("Pixel")}}}, {{{{"host.name", str("pixel.lan")}}}, {{"device.name", str("Pixel")}}}}},
      {"same-keys-new-value",
       {{{}, {{"device.name", str("Nexus")}, {"device.id", str("  ")}}},
        {{}, {{"device.name", str("Nexus")}, {"device.id", str("P-7")}}}}},
      {"same-keys-new-kind",
       {{{}, {{"device.name", str("Tab")}, {"device.id", TelemetryAttributeValue::makeStringArray({"x"})}}},
        {{}, {{"device.name", str("Tab")}, {"device.id", integer(7)}}}}},
  };
  std::vector<Trace> traces;
  std::uint64_t lo = 200;
  for (const auto& [label, specs] : cases) {
    auto withError = specs;
    withError.back().error = true;
    traces.push_back(traceOf(label, lo++, withError));
  }
  const auto metrics = VM::compute(traces, {}, kNow);
  const auto sessions = sessionsById(metrics);
  ASSERT_EQ(sessions.size(), traces.size());
  // Devices without a name share the fallback name, so incidents are told apart by name and id.
  std::set<std::pair<std::string, std::string>> incidentDevices;
  for (const auto& incident : metrics.activeIncidents) {
    incidentDevices.emplace(incident.deviceName, incident.id.substr(0, incident.id.find('|')));
  }
  for (const auto& trace : traces) {
    const auto expected = VM::extractDeviceInfo(trace);
    EXPECT_EQ(sessions.at(trace.id()).deviceName, expected.name) << trace.id();
    EXPECT_TRUE(incidentDevices.contains({expected.name, fleet_text::key(expected.id)})) << trace.id();
  }
}

TEST(FleetComputeAgreementTest, NamesCountOnceByTrimmedTextAndRoutesByTheirWord) {
  const std::string longTool = std::string(150, 't') + " tool";
  const auto trace = traceOf(
      "names", 300,
      {{{{"gen_ai.agent.name", str(" planner ")}, {"gen_ai.tool.name", str(longTool)},
         {"zolva.exec.route.observed", str(" ANE ")}}},
       {{{"gen_ai.agent.name", str("planner")}, {"gen_ai.tool.name", str(longTool)},
         {"zolva.exec.route.observed", str("gpu")}}},
       {{{"gen_ai.agent.name", str("Planner")}, {"zolva.exec.route.observed", str(" ANE ")}}},
       {{{"gen_ai.agent.name", str("   ")},
         {"zolva.exec.route.observed", str(std::string(140, 'g') + "-plane")}}}});
  const auto metrics = VM::compute(std::vector<Trace>{trace}, {}, kNow);
  EXPECT_EQ(metrics.throughput.uniqueAgents, 2);
  EXPECT_EQ(metrics.throughput.uniqueTools, 1);
  EXPECT_DOUBLE_EQ(metrics.aneHitRate, 3.0 / 4.0);
}

}  // namespace
}  // namespace skorvel
