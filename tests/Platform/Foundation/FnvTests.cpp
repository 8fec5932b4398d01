// FNV-1a against the published test vectors, and bytes hashed as given.
#include <gtest/gtest.h>

#include <array>

#include "Platform/Foundation/Fnv.h"

namespace platform::foundation {
namespace {

TEST(Fnv, PublishedVectors) {
  struct Case {
    std::string_view text;
    std::uint64_t h64;
    std::uint32_t h32;
  };
  for (const Case& c : {Case{"", 0xCBF29CE484222325ull, 0x811C9DC5u}, Case{"a", 0xAF63DC4C8601EC8Cull, 0xE40C292Cu},
                        Case{"foobar", 0x85944171F73967E8ull, 0xBF9CF968u}}) {
    EXPECT_EQ(fnv1a64(c.text), c.h64) << c.text;
    EXPECT_EQ(fnv1a32(c.text), c.h32) << c.text;
  }
  // Bytes past 0x7F (UTF-8, binary) are hashed as unsigned bytes.
  const std::array<std::uint8_t, 2> bytes{0xC3, 0xA9};
  EXPECT_EQ(fnv1a64(std::span<const std::uint8_t>(bytes)), fnv1a64(std::string_view("\xC3\xA9")));
  EXPECT_NE(fnv1a64("ab"), fnv1a64("ba"));
}

}  // namespace
}  // namespace platform::foundation
