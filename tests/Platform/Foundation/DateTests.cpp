#include "Platform/Foundation/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::foundation;

namespace {

TEST(Date, ReferenceDateConversions) {
  EXPECT_EQ(dateFromUnixSeconds(978307200.0), 0.0);
  EXPECT_EQ(unixSecondsFromDate(0.0), 978307200.0);
  EXPECT_EQ(dateFromUnixSeconds(1700000000.0), 721692800.0);
  const Date now = currentDate();
  EXPECT_GT(now, dateFromUnixSeconds(1700000000.0));
}

TEST(Iso8601, WholeSecondsInUtc) {
  EXPECT_EQ(iso8601(dateFromUnixSeconds(1700000000.0)), "2023-11-14T22:13:20Z");
  EXPECT_EQ(iso8601(0.0), "2001-01-01T00:00:00Z");
  EXPECT_EQ(iso8601(dateFromUnixSeconds(1700000000.999)), "2023-11-14T22:13:20Z");
  EXPECT_EQ(iso8601(-0.5), "2000-12-31T23:59:59Z");
  EXPECT_EQ(iso8601(dateFromUnixSeconds(0.0)), "1970-01-01T00:00:00Z");
  EXPECT_EQ(iso8601(dateFromUnixSeconds(951782400.0)), "2000-02-29T00:00:00Z");
  EXPECT_EQ(iso8601(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(iso8601(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(iso8601(1e300), "");
}

TEST(Iso8601, ParsesZuluOffsetsAndFractions) {
  EXPECT_EQ(parseIso8601("2023-11-14T22:13:20Z"), dateFromUnixSeconds(1700000000.0));
  EXPECT_EQ(parseIso8601("2023-11-14T22:13:20.5Z"), dateFromUnixSeconds(1700000000.5));
  EXPECT_EQ(parseIso8601("2023-11-15T00:13:20+02:00"), dateFromUnixSeconds(1700000000.0));
  EXPECT_EQ(parseIso8601("2023-11-14T16:43:20-0530"), dateFromUnixSeconds(1700000000.0));
  EXPECT_EQ(parseIso8601("2023-11-15T00:13:20+02"), dateFromUnixSeconds(1700000000.0));
  EXPECT_EQ(parseIso8601("2000-02-29T00:00:00Z"), dateFromUnixSeconds(951782400.0));
}

TEST(Iso8601, RejectsMalformedOrOutOfRange) {
  for (const char* bad : {"", "2023-11-14", "2023-11-14T22:13:20", "2023-11-14 22:13:20Z", "2023-13-01T00:00:00Z",
                          "2023-02-29T00:00:00Z", "2023-11-14T24:00:00Z", "2023-11-14T22:60:00Z",
                          "2023-11-14T22:13:20.Z", "2023-11-14T22:13:20Zx", "2023-11-14T22:13:20+2:00",
                          "2023-11-14T22:13:20+24:00", "23-11-14T22:13:20Z", "2023-11-00T22:13:20Z"}) {
    EXPECT_EQ(parseIso8601(bad), std::nullopt) << bad;
  }
}

// An offset may carry the instant past the years the four-digit form holds; what is read must be
// writable again.
TEST(Iso8601, ReadsOnlyInstantsItCanWriteBack) {
  for (const char* outside : {"0000-01-01T00:00:00+01:00", "0000-01-01T00:59:59.5+01:00", "9999-12-31T23:59:59-00:01",
                              "9999-12-31T23:00:00-01:00"}) {
    EXPECT_EQ(parseIso8601(outside), std::nullopt) << outside;
  }
  for (const char* edge : {"0000-01-01T00:00:00Z", "0000-01-01T01:00:00+01:00", "9999-12-31T23:59:59Z",
                           "9999-12-31T23:59:59.5Z", "9999-12-31T22:59:59-01:00"}) {
    auto date = parseIso8601(edge);
    ASSERT_TRUE(date) << edge;
    EXPECT_EQ(parseIso8601(iso8601(*date)), std::floor(*date)) << edge;
  }
}

TEST(Iso8601, RoundTripsWholeSeconds) {
  for (double unix : {0.0, 978307200.0, 1700000000.0, -86401.0, 4102444800.0}) {
    const Date d = dateFromUnixSeconds(unix);
    EXPECT_EQ(parseIso8601(iso8601(d)), d) << unix;
  }
}

}  // namespace

namespace {

TEST(Iso8601, MillisecondsForm) {
  EXPECT_EQ(iso8601WithMilliseconds(dateFromUnixSeconds(1700000000.1234)), "2023-11-14T22:13:20.123Z");
  EXPECT_EQ(iso8601WithMilliseconds(dateFromUnixSeconds(1700000000.0)), "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(iso8601WithMilliseconds(-0.0005), "2000-12-31T23:59:59.999Z");
  EXPECT_EQ(iso8601WithMilliseconds(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST(Iso8601, FractionRules) {
  EXPECT_EQ(parseIso8601("2023-11-14T22:13:20Z", Iso8601Fraction::forbidden), dateFromUnixSeconds(1700000000.0));
  EXPECT_EQ(parseIso8601("2023-11-14T22:13:20.5Z", Iso8601Fraction::forbidden), std::nullopt);
  EXPECT_EQ(parseIso8601("2023-11-14T22:13:20Z", Iso8601Fraction::required), std::nullopt);
  EXPECT_EQ(parseIso8601("2023-11-14T22:13:20.250Z", Iso8601Fraction::required),
            dateFromUnixSeconds(1700000000.25));
}

}  // namespace
