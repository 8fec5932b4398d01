#pragma once
// The eight session-detail designs of the playground in their fixed order: a case's position is
// its digit key and its pill's key hint.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel {

enum class SessionDetailVariant { vitals, timeline, reader, inspector, ledger, compare, reel, atlas };

inline constexpr std::array kAllSessionDetailVariants{
    SessionDetailVariant::vitals, SessionDetailVariant::timeline, SessionDetailVariant::reader,
    SessionDetailVariant::inspector, SessionDetailVariant::ledger, SessionDetailVariant::compare,
    SessionDetailVariant::reel, SessionDetailVariant::atlas};

struct SessionDetailVariantFacts {
  std::string_view rawValue;  // also the id
  std::string_view title;
  std::string_view glyph;
  std::string_view description;  // the pill's tooltip
};

const SessionDetailVariantFacts& facts(SessionDetailVariant variant);
inline std::string_view rawValue(SessionDetailVariant variant) { return facts(variant).rawValue; }
// Exact, case-sensitive: "Atlas" is no variant.
std::optional<SessionDetailVariant> sessionDetailVariantFromRaw(std::string_view raw);
// 0-based position in catalogue order.
std::size_t position(SessionDetailVariant variant);

// The catalogue as the playground host lists it (snapshot --variant, --list-playgrounds).
std::vector<playgrounds::PlaygroundVariantInfo> sessionDetailVariantInfos();

}  // namespace skorvel
