/*
 * Stores each window's frame as text under a key of its own; load yields nothing when no text is
 * stored.
 */
#include "Skorvel/App/DefaultsFrameStore.h"

namespace skorvel {

std::optional<QRect> DefaultsFrameStore::load(const std::string& name) {
  auto text = defaults_.stringForKey(key(name));
  if (!text) return std::nullopt;
  return platform::host::parseFrameText(*text);
}

void DefaultsFrameStore::save(const std::string& name, const QRect& frame) {
  defaults_.set(key(name), platform::host::frameText(frame));
}

}  // namespace skorvel
