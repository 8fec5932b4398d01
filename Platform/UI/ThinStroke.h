#pragma once
// Strokes that paint the same pixels under any clip. A pen no wider than a device pixel the raster
// engine draws as antialiased lines of its own, whose pixels come out a level apart under a clip of
// several rectangles (a rounded clip's) from under one (a part of the window painted again).
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace platform::ui {

// One device pixel in the painter's world coordinates.
double devicePixel(const QPainter& q);

// Strokes `path` with `pen`; a pen no wider than a device pixel (a hairline is one wide) has its
// outline filled instead, which every clip leaves alike and which lays the same coverage to a level.
void strokeAlikeUnderAnyClip(QPainter& q, const QPainterPath& path, QPen pen);

}  // namespace platform::ui
