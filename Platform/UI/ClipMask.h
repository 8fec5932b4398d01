#pragma once
// A shape's coverage over a few device pixels, as a rounded clip cuts the pictures of its corners
// and edges with it. Kept: a repaint cuts the same parts of the same shapes in the same places
// again, and the raster engine fills a path tall enough on worker threads, waiting for them.
#include <QImage>
#include <QRect>
#include <QTransform>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class Shape;

// The coverage of `shape` laid in `frame` (world coordinates, mapped to the device by `toDevice`)
// over the device pixels `pixels`, antialiased, in a premultiplied image's alpha.
const QImage& clipMaskOf(const Shape& shape, const Rect& frame, const QTransform& toDevice, const QRect& pixels);

}  // namespace platform::ui
