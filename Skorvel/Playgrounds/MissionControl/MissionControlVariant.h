#pragma once
// The ten Mission Control designs the playground shows, in switcher order. The raw value is the
// case name; the family decides the pill's glyph.
#include <array>
#include <optional>
#include <string_view>

namespace skorvel {

enum class MissionControlVariant {
  zones,
  linearInbox,
  linearBoard,
  linearSplit,
  vercelPulse,
  vercelEdge,
  vercelDeploy,
  observatory,
  observatoryFleet,
  atlasPress,
};

inline constexpr std::array<MissionControlVariant, 10> kAllMissionControlVariants{
    MissionControlVariant::zones,        MissionControlVariant::linearInbox,  MissionControlVariant::linearBoard,
    MissionControlVariant::linearSplit,  MissionControlVariant::vercelPulse,  MissionControlVariant::vercelEdge,
    MissionControlVariant::vercelDeploy, MissionControlVariant::observatory,  MissionControlVariant::observatoryFleet,
    MissionControlVariant::atlasPress};

std::string_view rawValue(MissionControlVariant variant);
// Exactly the ten raw values, case-sensitive.
std::optional<MissionControlVariant> missionControlVariantFromRaw(std::string_view raw);
// The pill's label: "Zones", "Inbox", ..., "Press".
std::string_view shortTitle(MissionControlVariant variant);
// "CANON", "LINEAR", "VERCEL" or "WILD"; never shown itself.
std::string_view family(MissionControlVariant variant);
// LINEAR "◈", VERCEL "▲", WILD "✦", CANON "◉", any other family "·".
std::string_view familyGlyph(std::string_view family);

}  // namespace skorvel
