#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {
namespace {

TEST(TraceFormatter, Durations) {
  const std::vector<std::pair<double, std::string>> cases = {
      {-3, "0ms"},        {std::nan(""), "0ms"}, {0, "0ms"},        {0.0004, "0ms"},   {0.0005, "1ms"},
      {0.2504, "250ms"},  {0.9996, "1000ms"},    {1, "1s"},         {59.4, "59s"},     {65, "1m 5s"},
      {60, "1m"},         {3600, "1h"},          {3601, "1h"},      {3661, "1h 1m"},   {7380, "2h 3m"},
      {100000, "27h 47m"}, {std::numeric_limits<double>::infinity(), "\u2014"}, {1e300, "\u2014"},
      // The last unit shown is rounded to the nearest, as the platform's formatter does.
      {59.4999, "59s"},   {59.6, "1m"},          {119.5, "2m"},     {3599.6, "1h"},    {3629, "1h"},
      {3630, "1h 1m"},    {3690, "1h 2m"},       {7170, "2h"},      {22 * 3600 + 60 + 19, "22h 1m"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TraceFormatter::duration(seconds), text) << seconds;
}

TEST(TraceFormatter, ErrorRates) {
  EXPECT_EQ(TraceFormatter::errorRate(0), "0%");
  EXPECT_EQ(TraceFormatter::errorRate(-0.0), "0%");
  EXPECT_EQ(TraceFormatter::errorRate(0.0004), "0.0%");
  EXPECT_EQ(TraceFormatter::errorRate(0.1234), "12.3%");
  EXPECT_EQ(TraceFormatter::errorRate(0.5), "50.0%");
  EXPECT_EQ(TraceFormatter::errorRate(12.345), "1,234.5%");
  EXPECT_EQ(TraceFormatter::errorRate(std::nan("")), "\u2014");
}

TEST(TraceFormatter, TimeOfDay) {
  // 2001-01-01 15:04:05 UTC.
  EXPECT_EQ(TraceFormatter::timestamp(15 * 3600 + 4 * 60 + 5), "3:04:05 PM");
  EXPECT_EQ(TraceFormatter::timestamp(0, "America/New_York"), "7:00:00 PM");
}

}  // namespace
}  // namespace skorvel
