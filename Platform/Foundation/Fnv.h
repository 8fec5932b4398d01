#pragma once
// FNV-1a hashes over bytes: stable across runs and platforms, for colours, seeds and short ids
// derived from names (never for security).
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::foundation {

std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes);
std::uint32_t fnv1a32(std::span<const std::uint8_t> bytes);

// Over the text's bytes (UTF-8 as it is).
std::uint64_t fnv1a64(std::string_view text);
std::uint32_t fnv1a32(std::string_view text);

}  // namespace platform::foundation
