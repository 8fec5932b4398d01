/*
 * Draws a small antialiased disc or ring by blending straight into the painter's target pixels. A
 * false result means nothing was drawn and the caller has to draw the circle another way; true
 * means it is done, also when the colour is fully transparent.
 */
#include "Platform/UI/CircleStraight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/UI/ImageOver.h"
#include "Platform/UI/PixelBlend.h"

namespace platform::ui {

bool fillCircleStraight(QPainter& q, QPointF centre, double radius, double ringWidth, const QColor& color) {
  constexpr double kLargestSide = 64;
  // A dot is small: at the edge of a rounded clip a pixel either way does not show.
  const auto pixels = straightPixelsUnderScale(q, true);
  if (!pixels) return false;
  const double scale = pixels->toDevice.m11();
  const QPointF c = pixels->toDevice.map(centre);
  // The ring's width is centred on the radius: radius 4 and width 2 at scale 2 give an outer edge
  // of 10 pixels and an inner one of 6.
  const double outer = (radius + std::max(0.0, ringWidth) / 2) * scale;
  const bool ring = ringWidth > 0;
  const double inner = ring ? (radius - ringWidth / 2) * scale : 0;
  if (!(outer > 0) || 2 * outer > kLargestSide) return false;
  QImage* target = pixels->target;
  const QRegion& area = pixels->area;
  const double opacity = pixels->opacity;
  // The box has a spare pixel around the circle for the soft edge and for a centre that lies
  // between pixels.
  const QRect box(int(std::floor(c.x() - outer - 1)), int(std::floor(c.y() - outer - 1)), int(std::ceil(2 * outer)) + 3,
                  int(std::ceil(2 * outer)) + 3);
  const float alpha = float(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
  if (alpha <= 0) return true;
  const std::uint32_t solid = qPremultiply(qRgba(color.red(), color.green(), color.blue(), 255));
  // constBits() does not detach, whereas bits() could move this image to a copy of its own if its
  // data were shared.
  uchar* bits = const_cast<uchar*>(static_cast<const QImage&>(*target).constBits());
  const qsizetype line = target->bytesPerLine();
  pixels::forEachWithin(area, box, [&](const QRect& part) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      auto* d = reinterpret_cast<std::uint32_t*>(bits + line * y);
      const double dy = y + 0.5 - c.y();
      for (int x = part.left(); x <= part.right(); ++x) {
        const double dx = x + 0.5 - c.x();
        const double dist = std::sqrt(dx * dx + dy * dy);
        // Coverage falls from 1 to 0 across one pixel centred on the edge: with outer at 10, a
        // distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0. A ring is the outer disc's
        // coverage less the inner one's.
        double cover = std::clamp(outer - dist + 0.5, 0.0, 1.0);
        if (ring) cover -= std::clamp(inner - dist + 0.5, 0.0, 1.0);
        if (cover <= 0) continue;
        if (const std::uint32_t s = pixels::solidCovering(solid, cover, alpha)) pixels::over(d[x], s);
      }
    }
  });
  return true;
}

}  // namespace platform::ui
