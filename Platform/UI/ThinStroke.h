#pragma once
// Strokes that paint the same pixels under any clip. A pen thinner than a device pixel (but not a
// hairline) the raster engine draws as antialiased lines whose pixels come out a level apart under
// a clip of several rectangles (a rounded clip's) from under one (a part of the window painted
// again). Hairlines and pens exactly a device pixel wide it draws alike under every clip.
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace platform::ui {

// One device pixel in the painter's world coordinates.
double devicePixel(const QPainter& q);

// Strokes `path` with `pen`; a pen thinner than a device pixel, neither a hairline nor a device
// pixel wide, has its outline filled instead, which every clip leaves alike and which lays the same
// coverage to a level. The others keep the raster engine's own lines: an outline filled costs
// several times as much, and a long one is split among threads, each woken for it.
void strokeAlikeUnderAnyClip(QPainter& q, const QPainterPath& path, QPen pen);

}  // namespace platform::ui
