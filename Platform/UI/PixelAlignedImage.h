#pragma once
// Drawing a cached picture whose pixels match the device's one to one (a picture made at the
// painter's scale) as a plain copy rather than through the painter's scaled image path.
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace platform::ui {

// Draws `image` into `target` (painter coordinates). When the painter's transform is a scale and
// translation that maps `target` exactly onto the image's pixels at whole device pixels, the
// pixels are copied in device space (the same pixels, without a per-pixel transform); otherwise
// this is QPainter::drawImage(target, image).
void drawImagePixelAligned(QPainter& painter, const QRectF& target, const QImage& image);

// Whether drawImagePixelAligned takes the copy for this transform, target and image pixel size.
bool mapsPixelAligned(const QTransform& transform, const QRectF& target, QSize imagePixels);

// Marks a premultiplied picture whose every pixel is opaque as RGB32 (the same bits): drawn later,
// it is copied rather than blended, with the same pixels. Other pictures are left as they are.
void markOpaque(QImage& picture);

}  // namespace platform::ui
