/*
 * Checks conversions between numbers and plain text that do not depend on a locale. Doubles are
 * printed in their shortest form and parsed back, so the printer and parser are tested against
 * each other. The parsers take the whole text or return nothing, and the checked conversions from
 * double to int64 refuse what does not fit. Limits are tested on both sides, with the last
 * accepted value next to the first refused one.
 */
#include "Platform/Foundation/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::foundation;

namespace {

struct DoubleCase {
  double value;
  const char* text;
};

// Both parameterised tests below run over the same cases, one for the spelling and one for the way
// back.
class ShortestDoubleText : public testing::TestWithParam<DoubleCase> {};

TEST_P(ShortestDoubleText, Spelling) {
  const auto& c = GetParam();
  EXPECT_EQ(shortestDoubleText(c.value), c.text);
}

TEST_P(ShortestDoubleText, ReadsBackAsTheSameDouble) {
  const auto& c = GetParam();
  const auto back = parseDouble(shortestDoubleText(c.value));
  ASSERT_TRUE(back.has_value());
  // NaN is not equal to itself, so it needs its own check.
  if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(*back));
  } else {
    EXPECT_EQ(*back, c.value);
    // The equality above accepts 0.0 for -0.0; only the sign bit tells them apart.
    EXPECT_EQ(std::signbit(*back), std::signbit(c.value));
  }
}

// Whole values keep a ".0", unlike in the JSON writer. Positional form holds from 0.0001 up to
// 1e15 in these cases, while 0.00001 and 1e16 use an exponent. 9007199254740993 is 2^53+1, which
// no double holds, so the literal itself already rounds to 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortestDoubleText,
    testing::Values(DoubleCase{1.0, "1.0"}, DoubleCase{0.1, "0.1"}, DoubleCase{0.5, "0.5"},
                    DoubleCase{-2.25, "-2.25"}, DoubleCase{1.0 / 3.0, "0.3333333333333333"},
                    DoubleCase{1e20, "1e+20"}, DoubleCase{0.00001, "1e-05"}, DoubleCase{2.5e-7, "2.5e-07"},
                    DoubleCase{5e-324, "5e-324"},
                    DoubleCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                    DoubleCase{-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
                    DoubleCase{0.0, "0.0"}, DoubleCase{-0.0, "-0.0"},
                    DoubleCase{std::numeric_limits<double>::infinity(), "inf"},
                    DoubleCase{-std::numeric_limits<double>::infinity(), "-inf"},
                    DoubleCase{std::numeric_limits<double>::quiet_NaN(), "nan"},
                    DoubleCase{100000.0, "100000.0"}, DoubleCase{0.001, "0.001"}, DoubleCase{0.0001, "0.0001"},
                    DoubleCase{1e15, "1000000000000000.0"}, DoubleCase{9007199254740993.0, "9007199254740992.0"},
                    DoubleCase{1e16, "1e+16"}, DoubleCase{1e17, "1e+17"}, DoubleCase{1.5e300, "1.5e+300"},
                    DoubleCase{123456.789, "123456.789"}, DoubleCase{1700000000.25, "1700000000.25"},
                    DoubleCase{-1e-100, "-1e-100"}));

// A NaN can carry a sign bit and a payload; neither may reach the text.
TEST(ShortestDoubleText, EveryNanPrintsAsNan) {
  EXPECT_EQ(shortestDoubleText(-std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(shortestDoubleText(std::numeric_limits<double>::signaling_NaN()), "nan");
}

TEST(ParseInt64, AcceptsOnlyPlainDecimal) {
  EXPECT_EQ(parseInt64("0"), 0);
  EXPECT_EQ(parseInt64("-42"), -42);
  EXPECT_EQ(parseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(parseInt64("-9223372036854775808"), INT64_MIN);
  // The two long numbers are one past either end of the int64 range and must be refused, not
  // wrapped or clamped. Surrounding blanks and a leading plus are refused as well.
  for (const char* bad : {"", "+5", "1.5", " 1", "1 ", "9223372036854775808", "-9223372036854775809", "1e3",
                          "0x10", "-", "12a"}) {
    EXPECT_EQ(parseInt64(bad), std::nullopt) << bad;
  }
}

TEST(ParseUInt64, RefusesSignsAndOverflow) {
  EXPECT_EQ(parseUInt64("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(parseUInt64("007"), 7u);
  // "-0" is refused although its value would fit, because no sign is accepted at all. Leading
  // zeros, as in 007 above, are fine and do not mean octal.
  for (const char* bad : {"", "+5", "-1", "-0", "1.5", "18446744073709551616", " 5"}) {
    EXPECT_EQ(parseUInt64(bad), std::nullopt) << bad;
  }
}

TEST(ParseDouble, WholeTextMustParse) {
  EXPECT_EQ(parseDouble("1.5"), 1.5);
  EXPECT_EQ(parseDouble("2"), 2.0);
  EXPECT_EQ(parseDouble("-1e-05"), -1e-5);
  EXPECT_EQ(parseDouble("1e+20"), 1e20);
  EXPECT_EQ(parseDouble("inf"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(*parseDouble("nan")));
  // A valid start is not enough: "1.5x" and "1,5" give nothing instead of 1.5 or 1.
  for (const char* bad : {"", "1.5x", " 1", "1 ", "+1", "1,5", "."}) {
    EXPECT_EQ(parseDouble(bad), std::nullopt) << bad;
  }
}

TEST(FormatFixed, LocaleFreeFixedDigits) {
  EXPECT_EQ(formatFixed(3.14159, 2), "3.14");
  // 2.5 is an exact tie and rounds to the even digit, 2.
  EXPECT_EQ(formatFixed(2.5, 0), "2");
  EXPECT_EQ(formatFixed(-0.125, 3), "-0.125");
  EXPECT_EQ(formatFixed(1234567.0, 1), "1234567.0");
}

// Fractions are cut toward zero, so -1.9 becomes -1. The range is lopsided: -2^63 is a valid
// int64, while 2^63 is one too large. INT64_MAX has no exact double, so a bound check against it
// converted to double would let 2^63 through.
TEST(CheckedInt64, RefusesNonFiniteAndOutOfRange) {
  EXPECT_EQ(checkedInt64(1.9), 1);
  EXPECT_EQ(checkedInt64(-1.9), -1);
  EXPECT_EQ(checkedInt64(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(checkedInt64(9223372036854775808.0), std::nullopt);
  EXPECT_EQ(checkedInt64(std::nan("")), std::nullopt);
  EXPECT_EQ(checkedInt64(-std::numeric_limits<double>::infinity()), std::nullopt);

  EXPECT_TRUE(isFiniteInt64(2.0));
  // Unlike checkedInt64, which cuts the fraction off, this test accepts whole values only.
  EXPECT_FALSE(isFiniteInt64(1.5));
  EXPECT_FALSE(isFiniteInt64(9223372036854775808.0));
  EXPECT_FALSE(isFiniteInt64(std::numeric_limits<double>::infinity()));
}

}  // namespace

namespace {

// Six significant digits are kept and trailing zeros dropped, so 3.14159265 becomes 3.14159. An
// exponent appears once the value needs more than six digits before the point: 100000 stays, 1e6
// becomes 1e+06.
TEST(FormatGeneral, MatchesPercentG) {
  EXPECT_EQ(formatGeneral(0.5), "0.5");
  EXPECT_EQ(formatGeneral(100000.0), "100000");
  EXPECT_EQ(formatGeneral(1e6), "1e+06");
  EXPECT_EQ(formatGeneral(0.00001), "1e-05");
  EXPECT_EQ(formatGeneral(3.14159265), "3.14159");
  EXPECT_EQ(formatGeneral(2.0), "2");
  EXPECT_EQ(formatGeneral(std::numeric_limits<double>::infinity()), "inf");
}

}  // namespace
