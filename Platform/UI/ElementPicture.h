#pragma once
// An element's painting as a picture, for modifiers that work on pixels (masks, layer caches).
#include <QImage>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class Element;

// Paints an element into a transparent image of `area` (root coordinates) at `scale`.
QImage paintToImage(Element& el, const Rect& area, double scale, double time);

}  // namespace platform::ui
