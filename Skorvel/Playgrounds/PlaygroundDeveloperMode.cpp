#include "Skorvel/Playgrounds/PlaygroundDeveloperMode.h"

namespace skorvel::playgrounds {

bool developerMode(const platform::services::UserDefaults& defaults) {
  // An absent key is a first launch: every design shows.
  if (!defaults.object(kDeveloperModeKey)) return true;
  return defaults.boolForKey(kDeveloperModeKey);
}

void setDeveloperMode(platform::services::UserDefaults& defaults, bool on) { defaults.set(kDeveloperModeKey, on); }

}  // namespace skorvel::playgrounds
