#include "Platform/UI/ThinStroke.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace platform::ui {

void strokeAlikeUnderAnyClip(QPainter& q, const QPainterPath& path, QPen pen) {
  const double pixel = 1 / std::max(1e-9, std::sqrt(std::abs(q.deviceTransform().determinant())));
  if (!q.testRenderHint(QPainter::Antialiasing) || pen.widthF() > pixel) return q.strokePath(path, pen);
  if (pen.widthF() <= 0) pen.setWidthF(pixel);
  pen.setCosmetic(false);
  q.fillPath(QPainterPathStroker(pen).createStroke(path), pen.brush());
}

}  // namespace platform::ui
