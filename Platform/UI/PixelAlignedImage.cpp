#include "Platform/UI/PixelAlignedImage.h"

#include <cmath>

#include "Platform/UI/Effects/Effects.h"

namespace platform::ui {
namespace {

bool whole(qreal v) { return std::abs(v - std::round(v)) < 1e-6; }

}  // namespace

bool mapsPixelAligned(const QTransform& transform, const QRectF& target, QSize imagePixels) {
  if (transform.type() > QTransform::TxScale || imagePixels.isEmpty()) return false;
  if (transform.m11() <= 0 || transform.m22() <= 0) return false;  // mirrored: leave it to the painter
  const QRectF device = transform.mapRect(target);
  return whole(device.left()) && whole(device.top()) && std::abs(device.width() - imagePixels.width()) < 1e-6 &&
         std::abs(device.height() - imagePixels.height()) < 1e-6;
}

void drawImagePixelAligned(QPainter& painter, const QRectF& target, const QImage& image) {
  const QTransform transform = painter.worldTransform();
  // A window or viewport mapping would stand between the world transform and the device.
  if (painter.viewTransformEnabled() || !mapsPixelAligned(transform, target, image.size())) {
    painter.drawImage(target, image);
    return;
  }
  const QRectF device = transform.mapRect(target);
  // The same pixels with a ratio of 1, so the painter draws them unscaled.
  const QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
  painter.save();
  painter.setWorldTransform(QTransform());
  painter.drawImage(QPoint(int(std::lround(device.left())), int(std::lround(device.top()))), pixels);
  painter.restore();
}

void markOpaque(QImage& picture) {
  if (picture.format() == QImage::Format_ARGB32_Premultiplied && effects::isOpaque(picture))
    picture.reinterpretAsFormat(QImage::Format_RGB32);
}

}  // namespace platform::ui
