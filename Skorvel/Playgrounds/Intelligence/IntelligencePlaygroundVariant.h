#pragma once
// The four designs of the intelligence playground in switcher order, with what the switcher shows
// of each. A raw value converts back only on an exact match.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel::intelligenceplayground {

enum class IntelligencePlaygroundVariant { triage, console, inspector, briefing };

inline constexpr std::array allPlaygroundVariants{IntelligencePlaygroundVariant::triage,
                                                  IntelligencePlaygroundVariant::console,
                                                  IntelligencePlaygroundVariant::inspector,
                                                  IntelligencePlaygroundVariant::briefing};

std::string_view rawValue(IntelligencePlaygroundVariant variant);
std::optional<IntelligencePlaygroundVariant> playgroundVariant(std::string_view raw);
std::string_view glyph(IntelligencePlaygroundVariant variant);
std::string_view title(IntelligencePlaygroundVariant variant);
std::string_view tooltip(IntelligencePlaygroundVariant variant);
// 0-based position in the switcher.
std::size_t position(IntelligencePlaygroundVariant variant);
// The pill's key hint: the platform's command modifier with the 1-based position ("Ctrl+1").
std::string keyHint(IntelligencePlaygroundVariant variant);

std::vector<playgrounds::PlaygroundVariantInfo> playgroundVariantInfos();

}  // namespace skorvel::intelligenceplayground
