#include "Platform/UI/PixelAlignedImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/ImageOver.h"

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
  const QPoint at(int(std::lround(device.left())), int(std::lround(device.top())));
  // The same pixels with a ratio of 1, so the painter draws them unscaled.
  const QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
  painter.save();
  painter.setWorldTransform(QTransform());
  // Laid straight over the window's pixels where it can: the painter would split a tall picture
  // over worker threads and wait for them.
  if (!layImageStraight(painter, QRectF(at, pixels.size()), pixels)) painter.drawImage(at, pixels);
  painter.restore();
}

std::vector<QRect> inkedParts(const QImage& picture) {
  constexpr int kBlock = 64;
  if (picture.format() != QImage::Format_ARGB32_Premultiplied || picture.isNull()) return {};
  const int columns = (picture.width() + kBlock - 1) / kBlock;
  std::vector<QRect> parts;
  std::vector<char> inked(static_cast<std::size_t>(columns));
  std::int64_t area = 0;
  for (int top = 0; top < picture.height(); top += kBlock) {
    const int rows = std::min(kBlock, picture.height() - top);
    std::fill(inked.begin(), inked.end(), 0);
    for (int y = top; y < top + rows; ++y) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
      for (int c = 0; c < columns; ++c) {
        if (inked[static_cast<std::size_t>(c)]) continue;
        const int end = std::min(picture.width(), (c + 1) * kBlock);
        for (int x = c * kBlock; x < end; ++x)
          if (line[x] != 0) {
            inked[static_cast<std::size_t>(c)] = 1;
            break;
          }
      }
    }
    for (int c = 0; c < columns;) {
      if (!inked[static_cast<std::size_t>(c)]) {
        ++c;
        continue;
      }
      int last = c;
      while (last + 1 < columns && inked[static_cast<std::size_t>(last + 1)]) ++last;
      QRect run(c * kBlock, top, std::min(picture.width(), (last + 1) * kBlock) - c * kBlock, rows);
      // A run under one of the same width in the band above lengthens it.
      auto above = std::find_if(parts.begin(), parts.end(), [&](const QRect& r) {
        return r.left() == run.left() && r.width() == run.width() && r.bottom() + 1 == run.top();
      });
      if (above != parts.end()) {
        above->setBottom(run.bottom());
      } else {
        parts.push_back(run);
      }
      area += std::int64_t(run.width()) * run.height();
      c = last + 1;
    }
  }
  // Mostly inked: one draw of the whole is cheaper than many of its parts.
  if (area * 4 > std::int64_t(picture.width()) * picture.height() * 3) return {};
  return parts;
}

void drawImagePartsPixelAligned(QPainter& painter, const QRectF& target, const QImage& image, const std::vector<QRect>& parts) {
  const QTransform transform = painter.worldTransform();
  if (parts.empty() || painter.viewTransformEnabled() || !mapsPixelAligned(transform, target, image.size())) {
    drawImagePixelAligned(painter, target, image);
    return;
  }
  const QRectF device = transform.mapRect(target);
  const QPoint at(int(std::lround(device.left())), int(std::lround(device.top())));
  const QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
  painter.save();
  painter.setWorldTransform(QTransform());
  for (const QRect& part : parts) {
    // Laid straight where it can, as the whole is: the painter would split a tall part over
    // worker threads and wait for them, on every frame that paints over the picture.
    const QImage piece(pixels.constScanLine(part.top()) + part.left() * (pixels.depth() / 8), part.width(), part.height(),
                       pixels.bytesPerLine(), pixels.format());
    const QPoint to = at + part.topLeft();
    if (!layImageStraight(painter, QRectF(to, part.size()), piece)) painter.drawImage(to, pixels, part);
  }
  painter.restore();
}

void markOpaque(QImage& picture) {
  if (picture.format() == QImage::Format_ARGB32_Premultiplied && effects::isOpaque(picture))
    picture.reinterpretAsFormat(QImage::Format_RGB32);
}

}  // namespace platform::ui
