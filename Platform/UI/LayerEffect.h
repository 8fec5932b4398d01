#pragma once
// A named layer effect (Platform/UI/Effects) over a view's rendered content, as a shader layer
// effect with a maximum sample offset: only the part of the view that shows, grown by that
// offset, is rendered and run through the effect, so a tall canvas inside a scroll view costs what
// its viewport costs. (colorEffect renders the whole frame.) An unknown name or `enabled` false
// paints the content unchanged.
//
// `inkBounds`, when given, is where the content draws anything, in the content's own coordinates.
// Only that part, grown by twice the reach (what the effect reads plus what it spreads), is then
// rendered and run through the effect: a few thin glowing lines in a wide viewport cost what the
// lines cost. That suits effects that leave pixels with no ink within their reach as they are and
// do not depend on where a pixel lies (glows, blurs). The part starts at whole 8-pixel blocks from
// the corner of the unrestricted area, so an effect that works on reduced copies sees the same
// blocks and draws the same pixels as without it. A paint of part of the window (a frame's damage)
// renders only what lies within twice the reach of that part, and a change under such an effect
// is painted again only within its reach (a running connector's dashes, not every glowing line).
// Its pixels do not follow the time argument of an effect that stands still in time
// (effects::standsStillInTime): a new time alone paints nothing.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/View.h"

namespace platform::ui {

View layerEffect(View content, std::string name, std::vector<EffectArgument> arguments, Size maxSampleOffset,
                 bool enabled = true, std::optional<Rect> inkBounds = std::nullopt);

// The rectangle a layer effect renders: the visible part of `frame`, grown by the reach and kept
// inside the frame. Empty when nothing of the frame shows.
Rect layerEffectArea(const Rect& frame, const Rect& visible, Size reach);

// The pixel rectangle, within an area of `pixelSize` rendered at `scale` from `area`'s corner, that
// a layer effect with ink bounds (root coordinates) renders: the ink grown by twice the reach, and
// when only `painted` is painted (a frame's damage) that grown by twice the reach too, started at
// whole 8-pixel blocks. Empty when the ink does not come near the area.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool isEmpty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
PixelRect layerEffectInkPixels(const Rect& area, double scale, int pixelWidth, int pixelHeight, const Rect& ink,
                               Size reach, const std::optional<Rect>& painted = std::nullopt);

}  // namespace platform::ui
