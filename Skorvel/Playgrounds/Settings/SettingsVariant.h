#pragma once
// The two designs the settings playground steps through, in switcher order.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "Skorvel/Playgrounds/PlaygroundVariants.h"

namespace skorvel {

enum class SettingsVariant { linear, vercel };

inline constexpr std::array<SettingsVariant, 2> allSettingsVariants{SettingsVariant::linear, SettingsVariant::vercel};

std::string_view rawValue(SettingsVariant variant);
// Exactly "linear" or "vercel"; nothing for any other text ("Linear", "").
std::optional<SettingsVariant> settingsVariant(std::string_view raw);
// The switcher's title ("Linear") and glyph ("◐").
std::string_view title(SettingsVariant variant);
std::string_view glyph(SettingsVariant variant);
// 0-based position in `allSettingsVariants`.
std::size_t position(SettingsVariant variant);

// The designs as the launcher, the snapshot tool and the switcher list them.
std::vector<playgrounds::PlaygroundVariantInfo> settingsVariantInfos();

}  // namespace skorvel
