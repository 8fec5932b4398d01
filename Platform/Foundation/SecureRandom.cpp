#include "Platform/Foundation/SecureRandom.h"

#include <sodium.h>

#include <cstdlib>

namespace platform::foundation {

namespace {
void ensureSodium() {
  // sodium_init is safe to call repeatedly; it fails only when no random source exists, in which
  // case handing out predictable bytes would be worse than stopping.
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();
}
}  // namespace

std::vector<std::uint8_t> secureRandomBytes(std::size_t count) {
  ensureSodium();
  std::vector<std::uint8_t> bytes(count);
  if (count > 0) randombytes_buf(bytes.data(), count);
  return bytes;
}

std::uint32_t secureRandomUniform(std::uint32_t upperBound) {
  ensureSodium();
  return upperBound == 0 ? 0 : randombytes_uniform(upperBound);
}

}  // namespace platform::foundation
