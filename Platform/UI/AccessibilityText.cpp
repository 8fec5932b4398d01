/*
 * Turns symbol names into spoken words through a fixed table, and decides whether an element's
 * label is merely its symbol's name and needs that treatment.
 */
#include "Platform/UI/AccessibilityText.h"

#include <array>
#include <utility>

#include "Platform/UI/Nodes.h"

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
  // Names must match exactly: "trash.fill" finds nothing although "trash" does. The views returned
  // point into the static table, so they outlive the call.
  for (const auto& [name, meaning] : meanings)
    if (name == symbolName) return meaning;
  return std::nullopt;
}

std::optional<std::string_view> spokenSymbolPart(const AccessibilityInfo& info) {
  // A label that differs from the symbol's name was set separately, so it is left to speak for
  // itself.
  if (!info.symbolName || info.label != info.symbolName) return std::nullopt;
  return spokenSymbolMeaning(*info.symbolName).value_or("");
}

}  // namespace platform::ui
