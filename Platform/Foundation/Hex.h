#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

// Lower-case hex, two digits per byte.
std::string hexLower(std::span<const std::uint8_t> bytes);

// 16 lower-case hex digits, zero padded ("%016llx").
std::string hex016(std::uint64_t value);
// The same digits into a caller's buffer, for hot paths that make no string.
void hex016(std::uint64_t value, char (&out)[16]);

// Bytes from an even-length hex text (either case). nullopt for odd length or a non-hex character.
std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text);

}  // namespace platform::foundation
