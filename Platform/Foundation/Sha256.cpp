/*
 * Computes SHA-256 digests with libsodium's one-shot function, as raw bytes or as lower-case hex.
 */
#include "Platform/Foundation/Sha256.h"

#include "Platform/Foundation/Hex.h"

#include <sodium.h>

namespace platform::foundation {

std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> bytes) {
  // crypto_hash_sha256 writes this many bytes without being told the array's size.
  static_assert(crypto_hash_sha256_BYTES == 32);
  std::array<std::uint8_t, 32> digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  return digest;
}

std::string sha256Hex(std::string_view text) {
  const auto digest = sha256({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  return hexLower(digest);
}

}  // namespace platform::foundation
