#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::foundation {

std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> bytes);

// Lower-case hex digest of the bytes of `text`.
std::string sha256Hex(std::string_view text);

}  // namespace platform::foundation
