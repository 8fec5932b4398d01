/*
 * Checks how failing and thermal spans become incidents, and how error texts are sorted into
 * categories. A trace first yields its device info, then buildIncidents groups its qualifying
 * spans by device, text and time period and turns each group into one incident. The category tests
 * start from the lower-cased text of a span, which is matched against known words. The final part
 * holds a second classifier, which works on the separate pieces, to the same answers as the one
 * for the joined text.
 */
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include "Platform/Foundation/Date.h"

#include <gtest/gtest.h>

#include <cmath>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

// A trace date `unixSeconds` after 1970-01-01 00:00:00 UTC.
double unix(double unixSeconds) { return platform::foundation::dateFromUnixSeconds(unixSeconds); }

// Keeps the device infos in step with the traces, one entry per trace at the same index.
std::vector<Incident> incidents(const std::vector<Trace>& traces) {
  std::vector<VM::DeviceInfo> infos;
  for (const auto& t : traces) infos.push_back(VM::extractDeviceInfo(t));
  return VM::buildIncidents(traces, infos);
}

TEST(FleetSearchableTextTest, KeysValuesAndStatusMessage) {
  // The parts are the name, the message and then the attributes in key order, all lower-cased, so
  // list precedes n although it was added last. An array adds its key but not its elements, and
  // the double 5 reads 5.0.
  const auto text = VM::searchableText(
      "Span", attrs({{"A.Key", str("Value")}, {"n", num(5)}, {"list", TelemetryAttributeValue::makeIntArray({1})}}),
      std::string("Boom"));
  EXPECT_EQ(text, "span boom a.key value list n 5.0");
  // An empty message still brings its separator, hence the trailing space.
  EXPECT_EQ(VM::searchableText("x", attrs({}), std::string()), "x ");
}

TEST(FleetThermalSignalTest, NameKeysAndValues) {
  EXPECT_TRUE(VM::isThermalSignal("Thermal throttle", attrs({})));
  EXPECT_TRUE(VM::isThermalSignal("x", attrs({{"zolva.thermal.state", str("nominal")}})));
  EXPECT_TRUE(VM::isThermalSignal("x", attrs({{"kind", str("THERMAL")}})));
  // The word is looked for in the name, the keys and plain string values, but not among the
  // elements of an array.
  EXPECT_FALSE(VM::isThermalSignal("x", attrs({{"kind", TelemetryAttributeValue::makeStringArray({"thermal"})}})));
  EXPECT_FALSE(VM::isThermalSignal("therm al", attrs({{"a", integer(1)}})));
}

TEST(FleetIncidentsTest, NoTracesOrNoQualifyingSpans) {
  EXPECT_TRUE(incidents({}).empty());
  EXPECT_TRUE(incidents({makeTrace("a", {SpanBuilder(1, 1).name("fine")})}).empty());
}

TEST(FleetIncidentsTest, RawNamesGroupByLowerCasedTrimmedText) {
  // Both names trim and lower-case to "load fail" and so form one group, while the description
  // keeps the first name as written, trailing space included. The second span has no device
  // attributes and still counts for dev, because the device is found for the trace as a whole.
  const auto trace = makeTrace("a", {SpanBuilder(1, 1).time(unix(1200), unix(1201)).name("Load Fail ").error()
                                         .resource("device.id", str("Dev")).resource("device.name", str("Lab Mac")),
                                     SpanBuilder(1, 2).time(unix(1201), unix(1202)).name("load fail").error()});
  const auto result = incidents({trace});
  ASSERT_EQ(result.size(), 1u);
  // The last part of the id is the five-minute period of the Unix time: 1200 / 300 = 4.
  EXPECT_EQ(result[0].id, "dev|load fail|4");
  EXPECT_EQ(result[0].description, "2x Load Fail  on Lab Mac");
  EXPECT_EQ(result[0].severity, Incident::IncidentSeverity::warning);
  EXPECT_EQ(result[0].deviceName, "Lab Mac");
  // Despite its name this field holds a point in time: the start of the trace, not the second
  // span's 1201.
  EXPECT_EQ(result[0].timeAgo, unix(1200));
}

TEST(FleetIncidentsTest, TextRules) {
  // A non-blank status message decides the text first, then a thermal signal, then the span name.
  // The third span is thermal by name but has a message, so it reads Timeout. The fourth has no
  // message and joins the first, which qualifies as thermal without being an error.
  const auto trace = makeTrace(
      "a", {SpanBuilder(1, 1).name("a").attr("zolva.thermal.state", str("nominal")),
            SpanBuilder(1, 2).name("b").error().attr("otel.status.message", str("  ")).attr("status.message", str("Word")),
            SpanBuilder(1, 3).name("thermal c").error().attr("otel.status.message", str("Timeout")),
            SpanBuilder(1, 4).name("plain").error().attr("temperature", str("thermal"))});
  const auto result = incidents({trace});
  std::vector<std::string> descriptions;
  for (const auto& i : result) descriptions.push_back(i.description);
  // Sorting limits the check to the texts, whatever order the incidents come in.
  std::sort(descriptions.begin(), descriptions.end());
  // Without device attributes or a service name the device is the unknown one, not a span's name.
  EXPECT_EQ(descriptions, (std::vector<std::string>{"2x Thermal pressure on Device", "Timeout on Device", "Word on Device"}));
}

TEST(FleetIncidentsTest, PeriodsAndSeverity) {
  auto failing = [](std::uint64_t id, double start, int spans) {
    std::vector<TelemetrySpan> list;
    for (int i = 0; i < spans; ++i) {
      list.push_back(SpanBuilder(id, i + 1).time(unix(start), unix(start + 1)).name("fail").error()
                         .resource("device.id", str(" LAB-1 ")));
    }
    return makeTrace("t" + std::to_string(id), list);
  };
  // 1200 and 1499 share period 4 (1499 / 300 is 4.99, rounded down), while 1500 opens period 5.
  // The first two traces therefore merge into 1 + 2 = 3 failures, and the later period is listed
  // first.
  const auto result = incidents({failing(1, 1200, 1), failing(2, 1499, 2), failing(3, 1500, 3)});
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].id, "lab-1|fail|5");
  // Three failures are critical here, whereas the group of two in the earlier test is a warning.
  EXPECT_EQ(result[0].severity, Incident::IncidentSeverity::critical);
  EXPECT_EQ(result[0].description, "3x fail on Device");
  EXPECT_EQ(result[1].id, "lab-1|fail|4");
  EXPECT_EQ(result[1].description, "3x fail on Device");
  // A group merged from several traces takes the latest of their start times.
  EXPECT_EQ(result[1].timeAgo, unix(1499));
}

TEST(FleetIncidentsTest, SameNameDifferentDevicesStaySeparateAndTiesOrderById) {
  auto failing = [](std::uint64_t id, const std::string& deviceId) {
    return makeTrace("t" + std::to_string(id), {SpanBuilder(id, 1).time(unix(600), unix(601)).name("x").error()
                                                    .resource("device.id", str(deviceId))
                                                    .resource("device.name", str("Same"))});
  };
  // Times are equal, so the id breaks the tie; running both input orders shows that the result
  // does not follow the input.
  for (const auto& order : {std::vector<std::string>{"b", "a"}, std::vector<std::string>{"a", "b"}}) {
    const auto result = incidents({failing(1, order[0]), failing(2, order[1])});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].id, "a|x|2");
    EXPECT_EQ(result[1].id, "b|x|2");
    EXPECT_EQ(result[0].description, result[1].description);
  }
}

TEST(FleetErrorClassificationTest, Table) {
  // Words match as substrings, so "room" counts because it contains "oom". Where two rules fit,
  // the earlier one wins: "memory timeout" is oomCrash. The text has to be lower-cased beforehand,
  // which is why "TIMEOUT" finds nothing.
  const std::vector<std::pair<std::string, std::optional<ErrorCategory>>> cases{
      {"content_filter hit", ErrorCategory::safetyBlock}, {"blocked by policy", ErrorCategory::safetyBlock},
      {"model_load error", ErrorCategory::modelLoadFail}, {"weights load failed", ErrorCategory::modelLoadFail},
      {"room", ErrorCategory::oomCrash},                   {"memory timeout", ErrorCategory::oomCrash},
      {"tool broke", ErrorCategory::toolCallFailure},      {"deadline exceeded", ErrorCategory::inferenceTimeout},
      {"inference", ErrorCategory::inferenceTimeout},      {"all good", std::nullopt},
      {"TIMEOUT", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(VM::classifyErrorText(text), expected) << text;
}

// The pointers refer to the caller's vector, which stays alive and unchanged for the length of the
// call.
std::map<ErrorCategory, std::int64_t> categorize(const std::vector<TelemetrySpan>& spans) {
  std::vector<const TelemetrySpan*> pointers;
  for (const auto& s : spans) pointers.push_back(&s);
  return VM::categorizeErrors(pointers);
}

TEST(FleetErrorBreakdownTest, SpansCountOncePerCategory) {
  const std::vector<TelemetrySpan> spans{
      SpanBuilder(1, 1).name("x").error().attr("otel.status.message", str("timeout")).attr("memory_mb", num(1)),
      SpanBuilder(1, 2).name("nothing").error(),
      SpanBuilder(1, 3).name("quiet"),
      SpanBuilder(1, 4).name("ok").event(0, "tool_result"),
      SpanBuilder(1, 5).name("ok").event(0, "other"),
      SpanBuilder(1, 6).name("safety").error().event(0, "tool_result").event(1, "tool again"),
  };
  const auto breakdown = categorize(spans);
  // The two tool failures are the fourth span, counted for its event though it did not fail, and
  // the sixth, whose two tool events count once. The sixth also counts under safetyBlock, so one
  // span can add to two categories. The first span's text has both memory and timeout and goes to
  // oomCrash, which leaves inferenceTimeout to the failing span that matches no word.
  EXPECT_EQ(breakdown, (std::map<ErrorCategory, std::int64_t>{{ErrorCategory::oomCrash, 1},
                                                               {ErrorCategory::inferenceTimeout, 1},
                                                               {ErrorCategory::toolCallFailure, 2},
                                                               {ErrorCategory::safetyBlock, 1}}));
  EXPECT_TRUE(categorize({}).empty());
}

}  // namespace
}  // namespace skorvel

#include "Skorvel/Models/MissionControl/Fleet/FleetFacts.h"

namespace skorvel {
namespace {

TEST(FleetErrorBreakdownTest, PartwiseClassificationMatchesTheJoinedText) {
  struct Case {
    std::string name;
    TelemetryAttributes attributes;
    std::optional<std::string> message;
  };
  // The cases aim at phrases that cross a boundary between pieces, such as "load failed" split
  // over a key and its value, the name and the message, or the message and the first key. U+212A
  // is the Kelvin sign, whose Unicode lower case is k, so both ways must fold it alike.
  const std::vector<Case> cases{
      {"weights", attrs({{"stage.load", str("failed early")}}), std::nullopt},
      {"x", attrs({{"a.load", num(5)}, {"failed", str("y")}}), std::nullopt},
      {"model load", attrs({}), std::string("failed")},
      {"LOAD", attrs({}), std::string("FAILED")},
      {"x", attrs({{"k", str("")}, {"failed", str("")}}), std::string("load")},
      {"Bloc\u212Aed", attrs({}), std::nullopt},
      {"Ünicode TOOL", attrs({{"ключ", str("Память")}}), std::nullopt},
      {"span", attrs({{"safety.level", integer(3)}, {"tool", flag(true)}}), std::string("deadline")},
      {"quiet", attrs({{"n", num(1e-5)}, {"inf", num(INFINITY)}}), std::nullopt},
      {"tail load", attrs({}), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fleet::classifySpanText(c.name, c.attributes, c.message),
              VM::classifyErrorText(VM::searchableText(c.name, c.attributes, c.message)))
        << c.name;
  }
  // These two pin the actual answers, as the loop would also pass if both functions erred in the
  // same way. In the second, the value 5.0 stands between "load" and "failed" and breaks the
  // phrase.
  EXPECT_EQ(fleet::classifySpanText("weights", attrs({{"stage.load", str("failed")}}), std::nullopt),
            ErrorCategory::modelLoadFail);
  EXPECT_EQ(fleet::classifySpanText("x", attrs({{"a.load", num(5)}, {"failed", str("y")}}), std::nullopt),
            std::nullopt);
}

}  // namespace
}  // namespace skorvel
