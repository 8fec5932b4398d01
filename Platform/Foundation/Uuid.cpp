/*
 * Formats sixteen secure random bytes as an upper-case version 4 UUID, overwriting the version and
 * variant bits first.
 */
#include "Platform/Foundation/Uuid.h"

#include "Platform/Foundation/SecureRandom.h"

namespace platform::foundation {

std::string makeUuid() {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  auto bytes = secureRandomBytes(16);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    // Hyphens before these bytes give groups of 8-4-4-4-12 digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0xF]);
  }
  return out;
}

}  // namespace platform::foundation
