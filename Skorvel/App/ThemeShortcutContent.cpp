/*
 * Picks out the theme shortcut from the key presses and passes the others on.
 */
#include "Skorvel/App/ThemeShortcutContent.h"

namespace skorvel {

bool ThemeShortcutContent::isThemeShortcut(const platform::host::Key& key) {
  using platform::host::Modifiers;
  if (key.modifiers != (Modifiers::command | Modifiers::shift)) return false;
  return key.code == 't' || key.code == 'T';
}

bool ThemeShortcutContent::keyDown(const platform::host::Key& key) {
  // Without a callback the shortcut goes to the inner content too.
  if (isThemeShortcut(key) && cycleTheme_) {
    cycleTheme_();
    return true;
  }
  return inner_->keyDown(key);
}

}  // namespace skorvel
