/*
 * Checks how a trace is tied to a device and then summarised as a session, with the unusual ones
 * picked out as notable. extractDeviceInfo runs first for each trace, and its results go with the
 * traces, in the same order, into buildAllSessions or buildNotableSessions. Attributes hold
 * latencies in milliseconds, while the summaries and the p95 limit are in seconds. Several tests
 * depend on precedence: which span, key or reason wins when more than one fits.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

TEST(FleetDeviceIdentityTest, HostNameAlone) {
  const auto trace = makeTrace("x", {SpanBuilder(1, 1).resource("host.name", str("Lab Mac"))});
  const auto info = VM::extractDeviceInfo(trace);
  EXPECT_EQ(info.id, "Lab Mac");
  EXPECT_EQ(info.name, "Lab Mac");
  EXPECT_EQ(info.hostName, "Lab Mac");
  // The host name serves as id, name and host name at once; lower-cased into a set, the three fall
  // together into one key.
  EXPECT_EQ(info.identityKeys(), (std::set<std::string>{"lab mac"}));
}

TEST(FleetDeviceIdentityTest, SpanOrderBeforeKeyOrderAndResourceBeforeSpan) {
  // The search goes span by span and tries the keys within each, so the host.id of the first span
  // is found before the device.id of the second. Trying one key across all spans first would give
  // D instead.
  const auto trace = makeTrace("x", {SpanBuilder(1, 1).time(0, 1).attr("host.id", str("H")),
                                     SpanBuilder(1, 2).time(1, 2).attr("device.id", str("D"))});
  EXPECT_EQ(VM::extractDeviceInfo(trace).id, "H");
  // Within one span the resource attributes are read before the span's own, so R hides S.
  const auto both = makeTrace("y", {SpanBuilder(1, 1).resource("device.id", str("R")).attr("device.id", str("S"))});
  EXPECT_EQ(VM::extractDeviceInfo(both).id, "R");
}

TEST(FleetDeviceIdentityTest, BlankAndNonScalarValuesArePassedOver) {
  // A blank string and an array are skipped as if absent, and the search moves on to the next key.
  // The integer 42 is accepted as an id and becomes text.
  const auto trace = makeTrace("x", {SpanBuilder(1, 1)
                                         .attr("device.name", str("   "))
                                         .attr("host.name", str("box-1"))
                                         .attr("device.id", TelemetryAttributeValue::makeStringArray({"a"}))
                                         .attr("host.id", integer(42))});
  const auto info = VM::extractDeviceInfo(trace);
  EXPECT_EQ(info.name, "box-1");
  EXPECT_EQ(info.id, "42");
}

TEST(FleetDeviceIdentityTest, FallbackNamesFromServiceOrRuntime) {
  // Without a device name key or a service name, the runtime decides.
  auto named = [](const std::string& spanName, std::optional<std::string> runtime) {
    SpanBuilder span(1, 1);
    span.name(spanName);
    if (runtime) span.attr("zolva.runtime", str(*runtime));
    return makeTrace("x", {span});
  };
  const auto mlx = named("   ", "mlx");
  EXPECT_EQ(VM::extractDeviceInfo(mlx).name, "MacBook Pro");
  // Without an id key the id takes the fallback name, so traces that share a fallback also share
  // an id.
  EXPECT_EQ(VM::extractDeviceInfo(mlx).id, "MacBook Pro");
  EXPECT_EQ(VM::classifyDevice(VM::extractDeviceInfo(mlx).name), DeviceClass::macBook);

  const auto other = named("", std::nullopt);
  EXPECT_EQ(VM::extractDeviceInfo(other).name, "Device");
  EXPECT_EQ(VM::classifyDevice("Device"), DeviceClass::unknown);

  // The trace id is given directly so that it equals the span name; neither is used as the device
  // name, and the runtime decides.
  auto sameAsId = Trace::make("17-x", {SpanBuilder(1, 1).name("17-x").attr("zolva.runtime", str("ollama"))});
  ASSERT_TRUE(sameAsId);
  EXPECT_EQ(VM::extractDeviceInfo(*sameAsId).name, "Mac Studio");

  // A span's name is no device: a client without "host.name" is named after its service.
  const auto checkout = named("Checkout flow", "mlx");
  EXPECT_EQ(VM::extractDeviceInfo(checkout).name, "MacBook Pro");
  // The service name is trimmed and used for name and id, but hostName stays empty because no host
  // was reported.
  const auto service = makeTrace("x", {SpanBuilder(1, 1).name("chat gpt-4o-mini").resource("service.name", str(" travel-agent "))});
  EXPECT_EQ(VM::extractDeviceInfo(service).name, "travel-agent");
  EXPECT_EQ(VM::extractDeviceInfo(service).id, "travel-agent");
  EXPECT_FALSE(VM::extractDeviceInfo(service).hostName);
  // A device name key still comes first.
  const auto both = makeTrace("x", {SpanBuilder(1, 1).resource("service.name", str("svc")).attr("host.name", str("box"))});
  EXPECT_EQ(VM::extractDeviceInfo(both).name, "box");
  // A blank service name does not end the search; with no runtime either, the name falls through
  // to "Device".
  const auto blank = makeTrace("x", {SpanBuilder(1, 1).name("chat").resource("service.name", str("  "))});
  EXPECT_EQ(VM::extractDeviceInfo(blank).name, "Device");
}

TEST(FleetDeviceClassTest, Table) {
  // Case is ignored. "mac" is found anywhere in the name, as in "my mac pro", but iPhone fails to
  // match behind another word: "Lab iPhone" is unknown. MacBook names contain "mac" too, so they
  // have to be recognised before the general Mac case.
  const std::vector<std::pair<std::string, DeviceClass>> cases{
      {"iPad Air", DeviceClass::iPad},       {"Studio iMac", DeviceClass::mac},
      {"Mac mini", DeviceClass::mac},        {"Lab iPhone", DeviceClass::unknown},
      {"MACBOOK AIR", DeviceClass::macBook}, {"iPhone 15", DeviceClass::iPhone},
      {"MacBook Pro", DeviceClass::macBook}, {"Mac Studio", DeviceClass::mac},
      {"Cloud Server", DeviceClass::unknown}, {"my mac pro", DeviceClass::mac},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(VM::classifyDevice(name), expected) << name;
}

TEST(FleetSessionsTest, SummariesNewestFirstWithFirstSamples) {
  // Trace a has two first-token samples. The earlier span's 300 ms is kept and becomes 0.3 s,
  // although the later 120 ms is lower. It has no end-to-end sample, so e2e stays nullopt and does
  // not turn into zero.
  const auto a = makeTrace("a", {SpanBuilder(1, 1).time(10, 11).attr("gen_ai.request.model", str("m")),
                                 SpanBuilder(1, 2).time(11, 12).attr("zolva.latency.ttft_ms", num(300)),
                                 SpanBuilder(1, 3).time(12, 13).attr("zolva.latency.ttft_ms", num(120)).error()});
  const auto b = makeTrace("b", {SpanBuilder(2, 1).time(20, 21).resource("gen_ai.request.model", str("res"))});
  const auto c = makeTrace("c", {SpanBuilder(3, 1).time(10, 12)});
  const std::vector<Trace> traces{a, b, c};
  std::vector<VM::DeviceInfo> infos;
  for (const auto& t : traces) infos.push_back(VM::extractDeviceInfo(t));
  const auto sessions = VM::buildAllSessions(traces, infos);
  ASSERT_EQ(sessions.size(), 3u);
  // Trace b starts at 20 and leads; a and c both start at 10, so a stable order is needed to keep
  // a ahead of c.
  EXPECT_EQ(sessions[0].id(), b.id());
  EXPECT_EQ(sessions[1].id(), a.id());  // equal start times keep the input order
  EXPECT_EQ(sessions[2].id(), c.id());
  EXPECT_EQ(sessions[1].ttft, 0.3);
  EXPECT_EQ(sessions[1].e2e, std::nullopt);
  EXPECT_EQ(sessions[1].modelName, "m");
  EXPECT_EQ(sessions[1].errorCount, 1);
  EXPECT_EQ(sessions[1].spanCount, 3);
  EXPECT_EQ(sessions[1].timestamp, 10);
  EXPECT_EQ(sessions[0].modelName, std::nullopt);  // resource attributes are not read
}

TEST(FleetSessionsTest, ContextStat) {
  const auto calm = makeTrace("a", {SpanBuilder(1, 1), SpanBuilder(1, 2), SpanBuilder(1, 3)});
  const auto stat = VM::buildContextStat(calm);
  EXPECT_EQ(stat.label, "Spans");
  EXPECT_EQ(stat.value, "3");
  EXPECT_FALSE(stat.isAlert);
  // Once a span has failed, the stat switches from the number of spans to the number of errors:
  // two of three here, so the value is 2 and not 3.
  const auto failing = makeTrace("b", {SpanBuilder(1, 1).error(), SpanBuilder(1, 2).error(), SpanBuilder(1, 3)});
  const auto alert = VM::buildContextStat(failing);
  EXPECT_EQ(alert.label, "Errors");
  EXPECT_EQ(alert.value, "2");
  EXPECT_TRUE(alert.isAlert);
}

// p95 is in seconds, and nullopt means that the fleet has no end-to-end samples.
std::vector<NotableSession> notable(const std::vector<Trace>& traces, std::optional<double> p95) {
  std::vector<VM::DeviceInfo> infos;
  for (const auto& t : traces) infos.push_back(VM::extractDeviceInfo(t));
  return VM::buildNotableSessions(traces, infos, p95);
}

// Takes milliseconds, the unit of the attribute, unlike the p95 passed to notable.
Trace withE2E(const std::string& label, double ms) {
  return makeTrace(label, {SpanBuilder(1, 1).attr("zolva.latency.e2e_ms", num(ms))});
}

TEST(FleetNotableSessionsTest, HighLatencyThreshold) {
  // The limit is the larger of 1.2 s and the p95, and reaching it is enough. With a p95 of 0.9 the
  // floor applies, so 1200 ms counts and 1190 does not. With 2.5 the p95 applies, so 2400 ms is
  // left out and 2500 counts.
  EXPECT_EQ(notable({withE2E("a", 1200)}, 0.9).size(), 1u);
  EXPECT_TRUE(notable({withE2E("a", 1190)}, 0.9).empty());
  EXPECT_TRUE(notable({withE2E("a", 2400)}, 2.5).empty());
  const auto hit = notable({withE2E("a", 2500)}, 2.5);
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].reason.kind, NotableReason::Kind::highLatency);
  EXPECT_EQ(hit[0].reason.description, "E2E latency 2.5s");
  // The text has one decimal: 2040 ms is 2.04 s and reads 2.0s.
  EXPECT_EQ(notable({withE2E("a", 2040)}, 0.5)[0].reason.description, "E2E latency 2.0s");
  // A fleet without end-to-end samples has no p95: the fixed floor alone decides.
  EXPECT_EQ(notable({withE2E("a", 1200)}, std::nullopt).size(), 1u);
  EXPECT_TRUE(notable({withE2E("a", 1190)}, std::nullopt).empty());
}

TEST(FleetNotableSessionsTest, ReasonsAndPriorityOrder) {
  const auto anomaly = makeTrace("t1", {SpanBuilder(1, 1).event(0, "zolva.anomaly")});
  const auto error1 = makeTrace("t2", {SpanBuilder(2, 1).error(), SpanBuilder(2, 2).error()
                                                                     .attr("otel.status.message", str("second"))});
  const auto thermal = makeTrace("t3", {SpanBuilder(3, 1).attr("zolva.thermal.state", str("nominal"))});
  const auto error2 = makeTrace("t4", {SpanBuilder(4, 1).error().attr("otel.status.message", str(" "))
                                          .attr("status.message", str("boom"))});
  // An event named zolva.anomaly marks a session, but an event attribute needs a key that goes on
  // after a dot. The bare key is therefore left out of the result, while zolva.anomaly.score is in
  // it.
  const auto keyWithoutDot = makeTrace("t5", {SpanBuilder(5, 1).event(0, "x", attrs({{"zolva.anomaly", str("1")}}))});
  const auto keyWithDot = makeTrace("t6", {SpanBuilder(6, 1).event(0, "x", attrs({{"zolva.anomaly.score", num(1)}}))});
  const auto slowErroring = makeTrace("t7", {SpanBuilder(7, 1).error().attr("zolva.latency.e2e_ms", num(9000))});
  // A p95 of 0 leaves the 1.2 s floor in force, so traces without a latency sample are not pulled
  // in as slow.
  const auto sessions = notable({anomaly, error1, thermal, error2, keyWithoutDot, keyWithDot, slowErroring}, 0);
  std::vector<std::string> ids;
  for (const auto& s : sessions) ids.push_back(s.id());
  // Errors come first, then the thermal session, then the anomalies, and sessions of equal rank
  // keep their input order. The trace that is both slow and failing is listed once.
  EXPECT_EQ(ids, (std::vector<std::string>{error1.id(), error2.id(), slowErroring.id(), thermal.id(), anomaly.id(),
                                           keyWithDot.id()}));
  EXPECT_EQ(sessions[0].reason.description, "Error");  // the first error span has no message
  // The first message key holds just a space, so the second one supplies the text.
  EXPECT_EQ(sessions[1].reason.description, "boom");
  EXPECT_EQ(sessions[3].reason.description, "Thermal event detected");
  EXPECT_EQ(sessions[4].reason.description, "Anomaly detected");
  EXPECT_EQ(sessions[0].contextStat.label, "Errors");
}

}  // namespace
}  // namespace skorvel
