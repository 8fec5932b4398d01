#pragma once
// A lazy horizontal stack of columns that are all as wide: the columns on show are found by
// arithmetic, so a frame costs the same for ten columns as for ten thousand (a row of cards in a
// horizontal scroll view).
#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/UI/View.h"

namespace platform::ui {

// `count` columns, each offered exactly `columnWidth` and the stack's height, `spacing` apart;
// `key` and `column` are called only for the columns that meet the viewport (and a little
// beyond it). The stack is as high as the tallest column it made, and each column is aligned in
// that height by `alignment` (baselines align as the centre). `measured` names columns that are
// made and measured even while off screen: when the tallest of them is as high as any column,
// the height holds still while the stack scrolls. Otherwise a taller column scrolling in makes
// the stack grow.
View LazyHStack(VAlign alignment, double spacing, double columnWidth, size_t count,
                std::function<uint64_t(size_t)> key, std::function<View(size_t)> column,
                std::vector<size_t> measured = {});

}  // namespace platform::ui
