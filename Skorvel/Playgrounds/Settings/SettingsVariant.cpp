/*
 * Maps each settings design to its raw name, title, glyph and position, and a raw name back to its
 * design. Parsing compares against rawValue itself, so the two directions cannot drift apart.
 */
#include "Skorvel/Playgrounds/Settings/SettingsVariant.h"

#include <string>

namespace skorvel {

std::string_view rawValue(SettingsVariant variant) {
  switch (variant) {
    case SettingsVariant::linear: return "linear";
    case SettingsVariant::vercel: return "vercel";
  }
  // Reached only by a value outside the enumerators; without it such a value would run off the end
  // of the function.
  return "linear";
}

// The match is exact: "linear" is found, but the title "Linear" is not.
std::optional<SettingsVariant> settingsVariant(std::string_view raw) {
  for (SettingsVariant variant : allSettingsVariants)
    if (rawValue(variant) == raw) return variant;
  return std::nullopt;
}

std::string_view title(SettingsVariant variant) {
  switch (variant) {
    case SettingsVariant::linear: return "Linear";
    case SettingsVariant::vercel: return "Vercel";
  }
  return "Linear";
}

std::string_view glyph(SettingsVariant variant) {
  switch (variant) {
    case SettingsVariant::linear: return "\u25D0";
    case SettingsVariant::vercel: return "\u25B2";
  }
  return "\u25D0";
}

// Every value but linear gets 1, so a third design would share vercel's position until this
// changes.
std::size_t position(SettingsVariant variant) { return variant == SettingsVariant::linear ? 0 : 1; }

std::vector<playgrounds::PlaygroundVariantInfo> settingsVariantInfos() {
  std::vector<playgrounds::PlaygroundVariantInfo> infos;
  // Follows the array that the root's digit keys index, so both keep one order.
  for (SettingsVariant variant : allSettingsVariants)
    infos.push_back({.rawValue = std::string(rawValue(variant)),
                     .title = std::string(title(variant)),
                     .shortTitle = std::string(title(variant)),
                     .glyph = std::string(glyph(variant)),
                     .tooltip = {}});
  return infos;
}

}  // namespace skorvel
