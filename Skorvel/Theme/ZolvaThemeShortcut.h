#pragma once
// The theme shortcut for a window's key monitor: exactly Command-Shift-T (Control-Shift-T where
// the desktop has no Command key) cycles the look, animated; every other key passes on.
#include "Platform/UI/Events.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

bool isThemeShortcut(const platform::ui::KeyPress& key);
// Cycles and returns true for the shortcut; false (nothing changed) for any other key.
bool handleThemeShortcut(ZolvaThemeManager& theme, const platform::ui::KeyPress& key);

}  // namespace skorvel
