/*
 * Works out the row a key press selects, limited to the current row count.
 */
#include "Platform/UI/ListKeys.h"

#include <algorithm>

namespace platform::ui {

std::optional<std::size_t> listRowForKey(const KeyPress& key, std::optional<std::size_t> selected, std::size_t count) {
  if (key.phase == KeyPhase::up || key.modifiers != EventModifiers::none || count == 0) return std::nullopt;
  const std::size_t last = count - 1;
  switch (key.key.code) {
    // A selection left from a longer list is pulled back: with 3 rows and row 7 selected, Up gives
    // min(6, 2) = 2.
    case KeyEquivalent::upArrow: return selected && *selected > 0 ? std::min(*selected - 1, last) : 0;
    case KeyEquivalent::downArrow: return selected ? std::min(*selected + 1, last) : 0;
    case KeyEquivalent::home: return 0;
    case KeyEquivalent::end: return last;
    default: return std::nullopt;
  }
}

}  // namespace platform::ui
