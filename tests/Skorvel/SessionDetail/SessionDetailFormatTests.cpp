// The session detail's texts: milliseconds, durations, ages, attribute values, the status pill
// and the checked number forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

using namespace skorvel;
using namespace skorvel::testing;
using F = SessionDetailFormat;
namespace tk = zolva::tracekit;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Input is in seconds and the text in whole milliseconds, so 0.0005 is 0.5 ms and rounds up to "1"
// while 0.0004 is 0.4 ms and gives "0". A missing value gives the dash without a unit.
TEST(SessionDetailFormat, Milliseconds) {
  EXPECT_EQ(F::ms(0.0005), "1");
  EXPECT_EQ(F::ms(0.0004), "0");
  EXPECT_EQ(F::ms(0.1234), "123");
  EXPECT_EQ(F::ms(std::nullopt), "\u2014");
  EXPECT_EQ(F::msSuffixed(0.0005), "1 ms");
  EXPECT_EQ(F::msSuffixed(-0.0005), "-1 ms");
  EXPECT_EQ(F::msSuffixed(std::nullopt), "\u2014");
  // 1e17 is finite, but as milliseconds it is 1e20, past the 64-bit integer limit of about
  // 9.22e18. It has to end as the dash, like the infinities and NaN, because converting such a
  // double to an integer is undefined.
  for (double bad : {kInf, -kInf, kNaN, 1e17}) {
    EXPECT_EQ(F::ms(bad), "\u2014") << bad;
    EXPECT_EQ(F::msSuffixed(bad), "\u2014") << bad;
  }
}

TEST(SessionDetailFormat, CheckedNumbers) {
  // Halves go away from zero on both sides; rounding to even would give 2 and -2 here.
  EXPECT_EQ(F::whole(2.5), "3");
  EXPECT_EQ(F::whole(-2.5), "-3");
  EXPECT_EQ(F::whole(9.3e18), "\u2014");
  EXPECT_EQ(F::whole(kNaN), "\u2014");
  EXPECT_EQ(F::fixed(12.34, 1), "12.3");
  EXPECT_EQ(F::fixed(kInf, 1), "\u2014");
  // A finite number too large for a 64-bit integer gets the dash here too, although a fixed-point
  // text needs no integer.
  EXPECT_EQ(F::fixed(1e19, 1), "\u2014");
}

TEST(SessionDetailFormat, Durations) {
  // The unit is chosen before rounding: 0.9996 is below one second, so it stays in milliseconds
  // and reads "1000 ms", and 59.999 reads "60.00s". From 60 on, the seconds are cut, not rounded:
  // 75.9 gives 1m 15s. Minutes do not roll over into hours, so 3725 = 62 * 60 + 5 gives 62m 5s.
  const std::pair<double, const char*> cases[] = {{0.4, "400 ms"}, {0.9996, "1000 ms"}, {1, "1.00s"}, {12.3456, "12.35s"},
                                                  {59.999, "60.00s"}, {60, "1m 0s"}, {75.9, "1m 15s"}, {125.7, "2m 5s"},
                                                  {3725, "62m 5s"}, {kInf, "\u2014"}, {kNaN, "\u2014"}, {1e300, "\u2014"}};
  for (auto [s, text] : cases) EXPECT_EQ(F::duration(s), text) << s;
}

TEST(SessionDetailFormat, Ages) {
  const std::pair<double, const char*> cases[] = {{59.9, "59s ago"}, {60, "1m ago"}, {3599, "59m ago"}, {86399, "23h ago"},
                                                  {172800, "2d ago"}, {-5, "-5s ago"}, {kNaN, "\u2014"}};
  // The earlier moment comes first and the current one second. Ages are cut to the whole unit
  // (3599 / 60 gives 59m), and a moment in the future keeps its minus sign in seconds.
  for (auto [d, text] : cases) EXPECT_EQ(F::relative(1000, 1000 + d), text) << d;
}

TEST(SessionDetailFormat, AttributeValues) {
  using V = tk::TelemetryAttributeValue;
  tk::TelemetryAttributes labels;
  labels["k"] = V::makeInt(1);
  // The first row guards against using a value as a format string: its percent signs must come out
  // unchanged. Strings inside an array are shown without quotes.
  const std::pair<V, const char*> cases[] = {
      {V::makeString("%s %n"), "%s %n"},
      {V::makeBool(true), "true"},
      {V::makeInt(-42), "-42"},
      {V::makeDouble(0.5), "0.5"},
      {V::makeDouble(1e-5), "1e-05"},
      {V::makeDouble(100000), "100000"},
      {V::makeStringArray({}), "[]"},
      {V::makeBoolArray({true, false}), "[true, false]"},
      {V::makeIntArray({1, 2}), "[1, 2]"},
      {V::makeDoubleArray({0.25}), "[0.25]"},
      {V::makeArray({V::makeString("a"), V::makeInt(3)}), "[a, 3]"},
      {V::makeSet(labels), "{k=1}"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(F::attributeValue(v), text) << text;
  EXPECT_EQ(F::displayedAttribute("api_key", V::makeString("sk-123")), "\u2022\u2022\u2022\u2022\u2022\u2022");
  // This key contains the word "token" and still shows its count, so a masking rule must not match
  // on that word alone.
  EXPECT_EQ(F::displayedAttribute("gen_ai.usage.input_tokens", V::makeInt(12)), "12");
}

TEST(SessionDetailFormat, StatusPill) {
  struct Case {
    std::int64_t errors;
    std::optional<double> ttft, e2e;
    F::Pill pill;
  };
  // Errors win over latency: the first row has a slow ttft of 0.4 and still reads as an error.
  // Without errors, a ttft of 0.2 or an e2e of 0.6 is enough alone, both limits included, and a
  // missing time does not count as slow.
  const Case cases[] = {
      {1, 0.4, std::nullopt, {"1 ERROR", F::PillTone::critical}},
      {3, std::nullopt, std::nullopt, {"3 ERRORS", F::PillTone::critical}},
      {0, std::nullopt, 0.6, {"DEGRADED", F::PillTone::amber}},
      {0, 0.2, std::nullopt, {"DEGRADED", F::PillTone::amber}},
      {0, 0.199, 0.599, {"HEALTHY", F::PillTone::good}},
      {0, std::nullopt, std::nullopt, {"HEALTHY", F::PillTone::good}},
  };
  for (const auto& c : cases) {
    // The trace is filler that lasts one second. With e2e unset the pill must still be HEALTHY, so
    // it may not fall back on the trace's own length, which is over the 0.6 limit.
    SessionSummary s{makeTrace("p", {SpanBuilder(1, 1).time(0, 1)})};
    s.errorCount = c.errors;
    s.ttft = c.ttft;
    s.e2e = c.e2e;
    EXPECT_EQ(F::statusPill(s), c.pill) << c.pill.label;
  }
}

}  // namespace
