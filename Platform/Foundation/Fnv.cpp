/*
 * Folds bytes one at a time into a 64- or 32-bit hash; the text overloads view their characters as
 * bytes and share those loops.
 */
#include "Platform/Foundation/Fnv.h"

namespace platform::foundation {

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::uint8_t b : bytes) {
    // The xor comes before the multiply, which wraps on overflow; swapping them changes every
    // non-empty hash.
    hash ^= b;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::uint32_t fnv1a32(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 0x811C9DC5u;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x01000193u;
  }
  return hash;
}

namespace {
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

std::uint64_t fnv1a64(std::string_view text) { return fnv1a64(bytesOf(text)); }
std::uint32_t fnv1a32(std::string_view text) { return fnv1a32(bytesOf(text)); }

}  // namespace platform::foundation
