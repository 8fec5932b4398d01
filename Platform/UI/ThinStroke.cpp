/*
 * With antialiasing on, pens between a hairline and one device pixel become filled outlines; the
 * rest go to strokePath.
 */
#include "Platform/UI/ThinStroke.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace platform::ui {

// The determinant scales areas, hence the root: at scale 2 it is 4, giving 0.5. The floor prevents
// division by zero.
double devicePixel(const QPainter& q) { return 1 / std::max(1e-9, std::sqrt(std::abs(q.deviceTransform().determinant()))); }

void strokeAlikeUnderAnyClip(QPainter& q, const QPainterPath& path, QPen pen) {
  const double pixel = devicePixel(q);
  const double width = pen.isCosmetic() ? pen.widthF() : pen.widthF() / pixel;  // in device pixels
  const bool hairlineOrOnePixel = width <= 0 || std::abs(width - 1) < 1e-6;
  if (!q.testRenderHint(QPainter::Antialiasing) || width > 1 || hairlineOrOnePixel) return q.strokePath(path, pen);
  // The outline is built in world coordinates, so a cosmetic 0.5 at scale 2 becomes 0.25.
  pen.setWidthF(width * pixel);
  pen.setCosmetic(false);
  q.fillPath(QPainterPathStroker(pen).createStroke(path), pen.brush());
}

}  // namespace platform::ui
