#pragma once
// A gradient laid on the device's pixels, each pixel's colour worked out from where that pixel
// lies on the device alone. The painter's own gradients step along each run of pixels from where
// the run starts, so a strip painted again under a clip came out a level apart from the same
// pixels painted whole.
#include <QBrush>
#include <optional>

#include "Platform/UI/Geometry.h"

class QPainter;

namespace platform::ui {

struct LinearGradient;
struct RadialGradient;

// A brush that paints `gradient` laid over `bounds` (the painter's coordinates) with `opacity`, on
// as much of the device as `painter` may reach there: `within` where what it paints is known to
// keep inside that (a shape's fill), else around the bounds as far as a stroke or a glyph may go.
// Nothing where the painter's transform is not a plain affine one it can undo, or the area would be
// too large to hold.
std::optional<QBrush> devicePixelGradient(const QPainter& painter, const Rect& bounds, const LinearGradient& gradient,
                                          double opacity, const std::optional<Rect>& within = std::nullopt);
std::optional<QBrush> devicePixelGradient(const QPainter& painter, const Rect& bounds, const RadialGradient& gradient,
                                          double opacity, const std::optional<Rect>& within = std::nullopt);

}  // namespace platform::ui
