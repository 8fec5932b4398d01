/*
 * Converts bytes and 64-bit values to lower-case hex through one digit table, and reads hex back
 * through a per-character decoder that accepts either case.
 */
#include "Platform/Foundation/Hex.h"

namespace platform::foundation {

namespace {
constexpr char kDigits[] = "0123456789abcdef";

int nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Negative, so it can't be confused with a digit's 0 to 15.
  return -1;
}
}  // namespace

std::string hexLower(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.resize(bytes.size() * 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0xF];
  }
  return out;
}

void hex016(std::uint64_t value, char (&out)[16]) {
  // Fills from the last digit backwards, so leading zeros come out by themselves: 0x2F ends in
  // "2f" after fourteen '0's.
  for (int i = 15; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
}

std::string hex016(std::uint64_t value) {
  char digits[16];
  hex016(value, digits);
  // The length is passed because the buffer has no terminator.
  return std::string(digits, sizeof digits);
}

// Empty text gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]);
    const int lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
  }
  return out;
}

}  // namespace platform::foundation
