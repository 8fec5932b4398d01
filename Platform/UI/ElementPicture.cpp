/*
 * Runs an element's paint through a temporary painter on a fresh transparent image, either scaled
 * from root coordinates or lined up with another painter's device pixels.
 */
#include "Platform/UI/ElementPicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Element.h"
#include "Platform/UI/Painter.h"

namespace platform::ui {

QImage paintToImage(Element& el, const Rect& area, double scale, double time) {
  // Rounded up to keep a partly covered last pixel, and at least 1 so an empty area still gives an
  // image: width 10.2 at scale 2 gives 21.
  int w = std::max(1, int(std::ceil(area.width * scale))), h = std::max(1, int(std::ceil(area.height * scale)));
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter q(&img);
  q.setRenderHint(QPainter::Antialiasing, true);
  q.setRenderHint(QPainter::TextAntialiasing, true);
  q.scale(scale, scale);
  q.translate(-area.x, -area.y);
  Painter p(q, area, time);
  el.paint(p);
  q.end();
  return img;
}

QImage paintToDevicePixels(Element& el, const Painter& like, const QTransform& toDevice, const QRect& pixels,
                           const Rect& visible) {
  QImage img(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter q(&img);
  q.setRenderHints(like.q.renderHints());
  // The shift applies after `toDevice`: with `pixels` starting at (100, 40), that device point
  // lands on the image's (0, 0).
  q.setWorldTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
  Painter p(q, visible, like.time);
  p.cull = like.cull;
  el.paint(p);
  q.end();
  return img;
}

}  // namespace platform::ui
