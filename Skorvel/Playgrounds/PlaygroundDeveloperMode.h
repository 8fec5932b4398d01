#pragma once
// Developer mode of the design playgrounds: whether the experimental designs are offered. Kept in
// the application's user defaults (so it survives restarts), true while the key is absent.
#include "Platform/Services/UserDefaults.h"

namespace skorvel::playgrounds {

inline constexpr const char* kDeveloperModeKey = "zolva.playground.developerMode";

bool developerMode(const platform::services::UserDefaults& defaults);
void setDeveloperMode(platform::services::UserDefaults& defaults, bool on);

}  // namespace skorvel::playgrounds
