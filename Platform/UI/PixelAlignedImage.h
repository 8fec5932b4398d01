#pragma once
// Drawing a cached picture whose pixels match the device's one to one (a picture made at the
// painter's scale) as a plain copy rather than through the painter's scaled image path.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <vector>

namespace platform::ui {

// Draws `image` into `target` (painter coordinates). When the painter's transform is a scale and
// translation that maps `target` exactly onto the image's pixels at whole device pixels, the
// pixels are copied in device space (the same pixels, without a per-pixel transform); otherwise
// this is QPainter::drawImage(target, image).
void drawImagePixelAligned(QPainter& painter, const QRectF& target, const QImage& image);

// The parts of a premultiplied picture that hold any pixel that is not clear, as rectangles of its
// pixels (blocks of 64 joined into runs), or nothing when they cover most of it. Laid over with
// the next function, the clear rest is not blended at all: a layer of corner texts over a whole
// window costs what its texts cover.
std::vector<QRect> inkedParts(const QImage& picture);

// drawImagePixelAligned, of `parts` of the image only (all of it when there are none); off the
// copy path the whole image is drawn.
void drawImagePartsPixelAligned(QPainter& painter, const QRectF& target, const QImage& image, const std::vector<QRect>& parts);

// Whether drawImagePixelAligned takes the copy for this transform, target and image pixel size.
bool mapsPixelAligned(const QTransform& transform, const QRectF& target, QSize imagePixels);

// Marks a premultiplied picture whose every pixel is opaque as RGB32 (the same bits): drawn later,
// it is copied rather than blended, with the same pixels. Other pictures are left as they are.
void markOpaque(QImage& picture);

}  // namespace platform::ui
