#include "Platform/UI/ThinStroke.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace platform::ui {

double devicePixel(const QPainter& q) { return 1 / std::max(1e-9, std::sqrt(std::abs(q.deviceTransform().determinant()))); }

void strokeAlikeUnderAnyClip(QPainter& q, const QPainterPath& path, QPen pen) {
  const double pixel = devicePixel(q);
  if (!q.testRenderHint(QPainter::Antialiasing) || pen.widthF() > pixel) return q.strokePath(path, pen);
  if (pen.widthF() <= 0) pen.setWidthF(pixel);
  pen.setCosmetic(false);
  q.fillPath(QPainterPathStroker(pen).createStroke(path), pen.brush());
}

}  // namespace platform::ui
