#pragma once
// Readying fonts before the first text that needs them. The first text laid out and painted in a
// font not used before loads and matches the font's engine, shapes with it for the first time,
// loads its glyphs and draws their images: a view that comes in within one frame (a card that
// opens) pays all of that in the frame. Done ahead, at a quiet moment, the frame does not.
#include <cstddef>
#include <span>

#include "Platform/UI/Font.h"

namespace platform::ui {

// Lays out and paints the printable ASCII characters and the ellipsis in each font the way a text
// view does, and loads the symbols' font, once per font and thread. Returns how many of the fonts
// were readied by this call (none when all of them were already).
std::size_t prepareFonts(std::span<const Font> fonts);

bool isFontPrepared(const Font& font);

}  // namespace platform::ui
