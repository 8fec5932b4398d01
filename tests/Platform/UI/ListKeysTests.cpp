// The keys that move a list's selection.
#include <gtest/gtest.h>

#include "Platform/UI/ListKeys.h"

using namespace platform::ui;

namespace {

TEST(ListKeys, ArrowsStepHomeAndEndJumpAndTheEndsHold) {
  struct Case {
    const char* what;
    KeyEquivalent key;
    std::optional<std::size_t> selected;
    std::size_t count;
    // The row expected to be selected next; nullopt means the key press does not move the
    // selection, which differs from holding at an end, where the same row comes back.
    std::optional<std::size_t> row;
    // The defaults describe a plain key press, so only the cases about modifiers, releases and
    // repeats spell these out.
    EventModifiers modifiers = EventModifiers::none;
    KeyPhase phase = KeyPhase::down;
  };
  // Rows count from zero, so a list of 10 ends at row 9. For the stale selection, 20 steps up to
  // 19 and is then held to 9; limiting it to the list before stepping would give 8.
  const Case cases[] = {
      {"down", KeyEquivalent::downArrow, 3, 10, 4},
      {"up", KeyEquivalent::upArrow, 3, 10, 2},
      {"down on the last row holds", KeyEquivalent::downArrow, 9, 10, 9},
      {"up on the first row holds", KeyEquivalent::upArrow, 0, 10, 0},
      {"down with no selection: the first row", KeyEquivalent::downArrow, std::nullopt, 10, 0},
      {"up with no selection: the first row", KeyEquivalent::upArrow, std::nullopt, 10, 0},
      {"a selection past a shortened list", KeyEquivalent::upArrow, 20, 10, 9},
      {"home", KeyEquivalent::home, 5, 10, 0},
      {"end", KeyEquivalent::end, 5, 10, 9},
      {"end with no selection", KeyEquivalent::end, std::nullopt, 10, 9},
      {"an empty list", KeyEquivalent::downArrow, std::nullopt, 0, std::nullopt},
      {"another key", KeyEquivalent::returnKey, 3, 10, std::nullopt},
      {"with a modifier", KeyEquivalent::downArrow, 3, 10, std::nullopt, EventModifiers::command},
      {"a release", KeyEquivalent::downArrow, 3, 10, std::nullopt, EventModifiers::none, KeyPhase::up},
      {"a repeat", KeyEquivalent::downArrow, 3, 10, 4, EventModifiers::none, KeyPhase::repeat},
  };
  for (const auto& c : cases) {
    KeyPress k;
    k.key = c.key;
    k.modifiers = c.modifiers;
    k.phase = c.phase;
    EXPECT_EQ(listRowForKey(k, c.selected, c.count), c.row) << c.what;
  }
}

}  // namespace
