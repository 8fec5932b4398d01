/*
 * Checks text made for people to read: grouped numbers, percentages, dates, relative times and
 * case-insensitive comparison. Inputs are fixed values with their full expected text, so results
 * do not depend on the clock. Dates take a pattern and optionally a zone and locale. One test
 * changes the TZ variable of the whole process and puts it back before it ends.
 */
#include "Platform/Foundation/LocaleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace platform::foundation;

namespace {

TEST(LocaleText, GroupedIntegers) {
  EXPECT_EQ(formatGrouped(0), "0");
  EXPECT_EQ(formatGrouped(999), "999");
  EXPECT_EQ(formatGrouped(1234), "1,234");
  EXPECT_EQ(formatGrouped(-12345678), "-12,345,678");
  EXPECT_EQ(formatGrouped(INT64_MAX), "9,223,372,036,854,775,807");
}

TEST(LocaleText, DecimalsWithFractionBounds) {
  EXPECT_EQ(formatDecimal(1234.5, 2, 2), "1,234.50");
  EXPECT_EQ(formatDecimal(1234.5, 0, 0), "1,234");  // half-even
  // 0.125 is exact in binary, so it is a true tie between 0.12 and 0.13 and goes to the even
  // digit. The minimum of 0 fraction digits lets 3.0 below print as 3.
  EXPECT_EQ(formatDecimal(0.125, 0, 2), "0.12");
  EXPECT_EQ(formatDecimal(3.0, 0, 2), "3");
  EXPECT_EQ(formatDecimal(3.1, 1, 3), "3.1");
  EXPECT_EQ(formatDecimal(-0.5, 1, 1), "-0.5");
}

TEST(LocaleText, Percentages) {
  EXPECT_EQ(formatPercent(0.256, 1), "25.6%");
  EXPECT_EQ(formatPercent(1.0, 0), "100%");
  EXPECT_EQ(formatPercent(0.0, 2), "0.00%");
  // The input is a ratio, so 12.5 stands for 1250 percent, and grouping applies here too.
  EXPECT_EQ(formatPercent(12.5, 0), "1,250%");
}

// The instant is 22:13:20 in UTC. Berlin is one hour ahead in November, giving 23:13, and New York
// five behind, giving 17:13 or 5:13 PM.
TEST(LocaleText, DatesInAFixedZoneAndLocale) {
  const Date d = dateFromUnixSeconds(1700000000.0);
  EXPECT_EQ(formatDate(d, "yyyy-MM-dd HH:mm:ss"), "2023-11-14 22:13:20");
  EXPECT_EQ(formatDate(d, "yyyy-MM-dd HH:mm", "Europe/Berlin"), "2023-11-14 23:13");
  EXPECT_EQ(formatDate(d, "MMM d, h:mm a", "America/New_York", "en_US"), "Nov 14, 5:13 PM");
  EXPECT_EQ(formatDate(d, "EEEE", "UTC", "de_DE"), "Dienstag");
}

// Formatters are kept per thread by pattern, zone and locale: more combinations than are kept,
// asked in turn twice, each keep their own zone and locale.
TEST(LocaleText, DatesKeepTheirZoneAndLocaleAcrossManyCombinations) {
  const Date d = dateFromUnixSeconds(1700000000.0);
  struct Case {
    const char* pattern;
    const char* zone;
    const char* locale;
    const char* expected;
  };
  // The same instant falls on the next day in Tokyo, nine hours ahead, so EEEE gives Wednesday
  // there and Tuesday in UTC. A formatter reused with the wrong zone or locale would show up as a
  // wrong hour or weekday.
  const Case cases[] = {
      {"HH:mm", "UTC", "en_US_POSIX", "22:13"},           {"HH:mm", "Europe/Berlin", "en_US_POSIX", "23:13"},
      {"HH:mm", "America/New_York", "en_US_POSIX", "17:13"}, {"HH:mm", "Asia/Tokyo", "en_US_POSIX", "07:13"},
      {"HH:mm", "Asia/Kolkata", "en_US_POSIX", "03:43"},  {"HH:mm", "America/Los_Angeles", "en_US_POSIX", "14:13"},
      {"HH:mm", "Pacific/Auckland", "en_US_POSIX", "11:13"}, {"EEEE", "UTC", "de_DE", "Dienstag"},
      {"EEEE", "UTC", "en_US", "Tuesday"},                {"EEEE", "Asia/Tokyo", "en_US", "Wednesday"},
      {"h:mm:ss a", "UTC", "en_US", "10:13:20 PM"},
  };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases)
      EXPECT_EQ(formatDate(d, c.pattern, c.zone, c.locale), c.expected) << c.pattern << " " << c.zone << " " << c.locale;
}

TEST(LocaleText, HostTimeZoneFollowsTZ) {
  const char* saved = std::getenv("TZ");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  ::setenv("TZ", "Asia/Tokyo", 1);
  // EXPECT lets the test run on after a failure; an ASSERT would return before TZ is restored and
  // affect later tests in the process.
  EXPECT_EQ(hostTimeZoneID(), "Asia/Tokyo");
  EXPECT_EQ(formatDate(dateFromUnixSeconds(1700000000.0), "yyyy-MM-dd HH:mm", hostTimeZoneID()), "2023-11-15 07:13");
  // A variable that was not set is removed again, since an empty TZ is not the same as none.
  if (saved) ::setenv("TZ", previous.c_str(), 1); else ::unsetenv("TZ");
}

}  // namespace

namespace {

// The unit is the largest that fits at least once, and the rest is dropped: 15 days are 2 weeks,
// and 400 days are 1 year. Offsets are in seconds, and times after now read as "in ...".
TEST(LocaleText, RelativeTimesPickTheLargestWholeUnit) {
  const Date now = 700000000.0;
  EXPECT_EQ(formatRelative(now - 30, now, RelativeUnitsStyle::full), "30 seconds ago");
  EXPECT_EQ(formatRelative(now - 7200, now, RelativeUnitsStyle::full), "2 hours ago");
  EXPECT_EQ(formatRelative(now + 180, now, RelativeUnitsStyle::full), "in 3 minutes");
  EXPECT_EQ(formatRelative(now - 3 * 86400, now, RelativeUnitsStyle::full), "3 days ago");
  EXPECT_EQ(formatRelative(now - 15 * 86400, now, RelativeUnitsStyle::full), "2 weeks ago");
  EXPECT_EQ(formatRelative(now - 400 * 86400, now, RelativeUnitsStyle::full), "1 year ago");
  EXPECT_EQ(formatRelative(now - 7200, now, RelativeUnitsStyle::shortUnits), "2 hr. ago");
  EXPECT_FALSE(formatRelative(now - 7200, now, RelativeUnitsStyle::abbreviated).empty());
  // A NaN time has no distance to now and gives empty text.
  EXPECT_EQ(formatRelative(std::nan(""), now), "");
}

TEST(LocaleText, CaseInsensitiveComparisonKeepsAccents) {
  EXPECT_EQ(compareCaseInsensitive("alpha", "ALPHA"), 0);
  EXPECT_LT(compareCaseInsensitive("alpha", "Beta"), 0);
  EXPECT_GT(compareCaseInsensitive("beta", "Alpha"), 0);
  EXPECT_NE(compareCaseInsensitive("cafe", "caf\xC3\xA9"), 0);
  // The capital is one code point and the small letter is e plus a combining accent, so equality
  // needs canonical equivalence as well as case folding.
  EXPECT_EQ(compareCaseInsensitive("CAF\xC3\x89", "cafe\xCC\x81"), 0);
}

}  // namespace
