#include "Platform/Foundation/Hex.h"

#include <gtest/gtest.h>

using namespace platform::foundation;

TEST(Hex, LowerCaseTwoDigitsPerByte) {
  const std::uint8_t bytes[] = {0x0a, 0xff, 0x00, 0x7B};
  EXPECT_EQ(hexLower(bytes), "0aff007b");
  EXPECT_EQ(hexLower({}), "");
}

TEST(Hex, SixteenDigitsZeroPadded) {
  EXPECT_EQ(hex016(255), "00000000000000ff");
  EXPECT_EQ(hex016(0), "0000000000000000");
  EXPECT_EQ(hex016(UINT64_MAX), "ffffffffffffffff");
}

TEST(Hex, ParseAcceptsEitherCaseAndRejectsBadText) {
  EXPECT_EQ(parseHex("0aFF"), (std::vector<std::uint8_t>{0x0a, 0xff}));
  EXPECT_EQ(parseHex(""), std::vector<std::uint8_t>{});
  EXPECT_EQ(parseHex("abc"), std::nullopt);
  EXPECT_EQ(parseHex("0g"), std::nullopt);
  EXPECT_EQ(parseHex(" 0a"), std::nullopt);
}
