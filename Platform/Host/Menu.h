#pragma once
// The main menu as plain values: menus of items with key equivalents, actions, and per-item
// enabling and check marks that are asked for each time a menu opens or a key equivalent fires.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Host/Content.h"

namespace platform::host {

struct MenuItem {
  std::string title;
  std::string keyEquivalent;                 // see KeyMapping.h; empty for none
  Modifiers modifiers = Modifiers::command;  // used with keyEquivalent
  std::function<void()> action;              // an item without action is disabled
  std::function<bool()> isEnabled;           // absent: enabled when it has an action
  std::function<bool()> isChecked;           // absent: no check mark
  std::vector<MenuItem> submenu;
  bool isSeparator = false;

  static MenuItem separator() {
    MenuItem m;
    m.isSeparator = true;
    return m;
  }
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

}  // namespace platform::host
