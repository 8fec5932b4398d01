#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

// Standard alphabet with '=' padding.
std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);

// Standard alphabet, padding required; nullopt for any invalid character or length.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

// URL-safe alphabet ('-', '_') without padding.
std::string base64UrlEncodeNoPadding(std::span<const std::uint8_t> bytes);

}  // namespace platform::foundation
