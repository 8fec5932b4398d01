#pragma once
// Colours from hexadecimal text ("14B8A6", "#14b8a6"): never fails, unreadable text gives black.
#include <cstdint>
#include <string_view>

#include "Platform/UI/Color.h"

namespace skorvel {

// The colour of the low 24 bits of the number in `hex`, opacity 1. Every "#" at either end is
// dropped; leading white space and a 0x prefix are accepted; reading stops at the first non-digit.
platform::ui::Color colorFromHex(std::string_view hex);

// The same for a number known at compile time.
constexpr platform::ui::Color colorFromHex(std::uint32_t rgb) {
  return platform::ui::Color::rgb8(static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                                   static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF));
}

}  // namespace skorvel
