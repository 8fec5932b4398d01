#pragma once
// An element's painting as a picture, for modifiers that work on pixels (masks, layer caches).
#include <QImage>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class Element;
class Painter;

// Paints an element into a transparent image of `area` (root coordinates) at `scale`.
QImage paintToImage(Element& el, const Rect& area, double scale, double time);

// Paints an element into a transparent image of the device pixels `pixels`, as `like` would paint
// it through `toDevice` (the painter's world to its device), with its hints and culling, `visible`
// (root coordinates) showing: laid back on those pixels one to one, it shows what painting the
// element there shows, with no sampling between pixels.
QImage paintToDevicePixels(Element& el, const Painter& like, const QTransform& toDevice, const QRect& pixels,
                           const Rect& visible);

}  // namespace platform::ui
