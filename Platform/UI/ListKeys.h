#pragma once
// The keys that move a list's selection: Up and Down a row, Home and End to the first and the
// last, held at both ends.
#include <cstddef>
#include <optional>

#include "Platform/UI/Events.h"

namespace platform::ui {

// The row that `key` selects in a list of `count` rows whose selected row is `selected` (Up and
// Down from no selection select the first row); nothing for any other key, a key with modifiers,
// a key release or an empty list.
std::optional<std::size_t> listRowForKey(const KeyPress& key, std::optional<std::size_t> selected, std::size_t count);

}  // namespace platform::ui
