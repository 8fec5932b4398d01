/*
 * Lookup tables for the variants: raw name, pill title, family and glyph. The names are string
 * literals, so the returned views never dangle. Glyphs are reached in two steps, from variant to
 * family and from family to glyph.
 */
#include "Skorvel/Playgrounds/MissionControl/MissionControlVariant.h"

namespace skorvel {

using V = MissionControlVariant;

std::string_view rawValue(V variant) {
  switch (variant) {
    case V::zones: return "zones";
    case V::linearInbox: return "linearInbox";
    case V::linearBoard: return "linearBoard";
    case V::linearSplit: return "linearSplit";
    case V::vercelPulse: return "vercelPulse";
    case V::vercelEdge: return "vercelEdge";
    case V::vercelDeploy: return "vercelDeploy";
    case V::observatory: return "observatory";
    case V::observatoryFleet: return "observatoryFleet";
    case V::atlasPress: return "atlasPress";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new variant lacks a case; the sibling functions follow the same pattern.
  return "zones";
}

// Searching through rawValue keeps a single table for both directions, but a variant must be in
// kAllMissionControlVariants to be found.
std::optional<V> missionControlVariantFromRaw(std::string_view raw) {
  for (V variant : kAllMissionControlVariants)
    if (rawValue(variant) == raw) return variant;
  return std::nullopt;
}

std::string_view shortTitle(V variant) {
  switch (variant) {
    case V::zones: return "Zones";
    case V::linearInbox: return "Inbox";
    case V::linearBoard: return "Board";
    case V::linearSplit: return "Split";
    case V::vercelPulse: return "Pulse";
    case V::vercelEdge: return "Edge";
    case V::vercelDeploy: return "Deploy";
    case V::observatory: return "Observatory";
    case V::observatoryFleet: return "Fleet";
    case V::atlasPress: return "Press";
  }
  return "Zones";
}

std::string_view family(V variant) {
  switch (variant) {
    case V::zones: return "CANON";
    case V::linearInbox:
    case V::linearBoard:
    case V::linearSplit: return "LINEAR";
    case V::vercelPulse:
    case V::vercelEdge:
    case V::vercelDeploy: return "VERCEL";
    case V::observatory:
    case V::observatoryFleet:
    case V::atlasPress: return "WILD";
  }
  return "CANON";
}

// Matches the exact strings returned by family(), so renaming one there without changing it here
// yields the plain dot.
std::string_view familyGlyph(std::string_view family) {
  if (family == "LINEAR") return "\u25C8";
  if (family == "VERCEL") return "\u25B2";
  if (family == "WILD") return "\u2726";
  if (family == "CANON") return "\u25C9";
  return "\u00B7";
}

}  // namespace skorvel
