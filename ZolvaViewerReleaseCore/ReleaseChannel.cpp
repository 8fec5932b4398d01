/*
 * Maps channels to their texts and back; the way back searches through rawValue, so both
 * directions share one set of spellings.
 */
#include "ZolvaViewerReleaseCore/ReleaseChannel.h"

namespace zolva::releasecore {

std::string_view rawValue(ReleaseChannel channel) {
  switch (channel) {
    case ReleaseChannel::staging: return "staging";
    case ReleaseChannel::beta: return "beta";
    case ReleaseChannel::production: return "production";
  }
  // Reached only by a value that is none of the enumerators.
  return "production";
}

std::optional<ReleaseChannel> releaseChannelFromRawValue(std::string_view raw) {
  for (ReleaseChannel channel : allReleaseChannels)
    if (rawValue(channel) == raw) return channel;
  return std::nullopt;
}

}  // namespace zolva::releasecore
