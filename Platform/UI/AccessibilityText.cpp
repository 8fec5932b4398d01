#include "Platform/UI/AccessibilityText.h"

#include <array>
#include <utility>

namespace platform::ui {

std::optional<std::string_view> spokenSymbolMeaning(std::string_view symbolName) {
  // Symbols that stand for an action or a state; every other symbol only decorates its words.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> meanings{{
      {"xmark", "Close"},
      {"xmark.circle.fill", "Clear"},
      {"plus", "Add"},
      {"magnifyingglass", "Search"},
      {"gearshape", "Settings"},
      {"trash", "Delete"},
      {"doc.on.doc", "Copy"},
      {"square.and.arrow.up", "Share"},
      {"exclamationmark.triangle.fill", "Warning"},
      {"exclamationmark.triangle", "Warning"},
      {"info.circle", "Information"},
      {"lock.fill", "Locked"},
  }};
  for (const auto& [name, meaning] : meanings)
    if (name == symbolName) return meaning;
  return std::nullopt;
}

}  // namespace platform::ui
