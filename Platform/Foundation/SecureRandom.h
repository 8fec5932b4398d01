#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::foundation {

// `count` bytes from the system's cryptographic random source.
std::vector<std::uint8_t> secureRandomBytes(std::size_t count);

// A number from 0 to upperBound - 1, every value equally likely (no modulo bias); 0 when
// upperBound is 0.
std::uint32_t secureRandomUniform(std::uint32_t upperBound);

}  // namespace platform::foundation
