/*
 * Tests a key event against the shortcut and, on a match, cycles the theme manager inside an
 * animation.
 */
#include "Skorvel/Theme/ZolvaThemeShortcut.h"

#include "Platform/UI/Animation.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;

bool isThemeShortcut(const ui::KeyPress& key) {
  // Releasing the key must not cycle again after the press did.
  if (key.phase == ui::KeyPhase::up) return false;
  const bool modifiers = key.modifiers == (ui::EventModifiers::command | ui::EventModifiers::shift) ||
                         key.modifiers == (ui::EventModifiers::control | ui::EventModifiers::shift);
  // Both tests must hold; T alone passes on.
  return modifiers && key.key == ui::KeyEquivalent('t');
}

bool handleThemeShortcut(ZolvaThemeManager& theme, const ui::KeyPress& key) {
  if (!isThemeShortcut(key)) return false;
  ui::withAnimation(Zolva::Motion::standard(), [&theme] { theme.cycle(); });
  return true;
}

}  // namespace skorvel
