#pragma once
// The channel a release is published on. Channels compare by their raw values.
#include <array>
#include <optional>
#include <string_view>

namespace zolva::releasecore {

enum class ReleaseChannel { staging, beta, production };

inline constexpr std::array<ReleaseChannel, 3> allReleaseChannels{ReleaseChannel::staging, ReleaseChannel::beta,
                                                                   ReleaseChannel::production};

// "staging", "beta", "production".
std::string_view rawValue(ReleaseChannel channel);
// Exact, case-sensitive: "Production" is no channel.
std::optional<ReleaseChannel> releaseChannelFromRawValue(std::string_view raw);

}  // namespace zolva::releasecore
