#pragma once
// The name-to-glyph table behind Symbols.h.
#include <span>
#include <string_view>

#include "Platform/UI/Symbols/Symbols.h"

namespace platform::ui::symbols {

struct SymbolEntry {
  std::string_view name;
  std::string_view materialName;  // empty for drawn shapes
  char32_t codepoint;             // 0 for drawn shapes
  DrawnShape shape = DrawnShape::none;
  float rotationDegrees = 0;
  bool mirrored = false;
};

// Sorted by name.
std::span<const SymbolEntry> symbolTable();

}  // namespace platform::ui::symbols
