#pragma once
// The triangle brand glyph: an isosceles triangle, apex at the middle of the top edge, filling
// whatever frame it is given. A shape like any other: fill, stroke or frame it.
#include "Platform/UI/Shape.h"

namespace skorvel {

// The triangle's path within `rect`: top middle, bottom right, bottom left, closed.
QPainterPath vercelTrianglePath(const platform::ui::Rect& rect);

platform::ui::Shape VercelTriangle();

}  // namespace skorvel
