#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/SecureRandom.h"
#include "Platform/Foundation/Sha256.h"
#include "Platform/Foundation/Uuid.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform::foundation;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const auto digest = sha256(bytesOf("abc"));
  EXPECT_EQ(digest[0], 0xba);
  EXPECT_EQ(digest[31], 0xad);
}

struct Base64Case {
  const char* plain;
  const char* encoded;
};

class Base64RoundTrip : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64RoundTrip, EncodesAndDecodes) {
  const auto& c = GetParam();
  EXPECT_EQ(base64Encode(std::string_view(c.plain)), c.encoded);
  EXPECT_EQ(base64Decode(c.encoded), bytesOf(c.plain));
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64RoundTrip,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                         Base64Case{"foo", "Zm9v"}, Base64Case{"foobar", "Zm9vYmFy"}));

TEST(Base64, RejectsInvalidText) {
  for (const char* bad : {"Zg", "Zg=", "Zm9v!", "Zm9v ", "Z===", "Zm-_"}) {
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
  }
}

TEST(Base64, UrlSafeWithoutPadding) {
  const std::vector<std::uint8_t> bytes = {0xfb, 0xff, 0xfe};
  EXPECT_EQ(base64Encode(bytes), "+//+");
  EXPECT_EQ(base64UrlEncodeNoPadding(bytes), "-__-");
  EXPECT_EQ(base64UrlEncodeNoPadding(bytesOf("f")), "Zg");
}

TEST(SecureRandom, ProducesRequestedCountAndVaries) {
  EXPECT_TRUE(secureRandomBytes(0).empty());
  const auto a = secureRandomBytes(32);
  const auto b = secureRandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
}

TEST(Uuid, UpperCaseVersionFour) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = makeUuid();
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[p], '-');
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos) << id;
    for (char c : id) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
