#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::foundation {

// `count` bytes from the system's cryptographic random source.
std::vector<std::uint8_t> secureRandomBytes(std::size_t count);

}  // namespace platform::foundation
