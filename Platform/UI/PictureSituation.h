#pragma once
// Where a kept picture of an element would be laid: the painter's part in the paint. A picture
// made for one situation stands in for painting the element only in an equal situation.
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <optional>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class Element;
class Painter;

struct PictureSituation {
  Rect area;  // what the picture spans, in root coordinates, on whole device pixels
  QRect pixels;
  QTransform transform;
  double opacity = 1;
  Rect visible;
  bool cull = false;
  QPainter::RenderHints hints;
  bool operator==(const PictureSituation&) const = default;
};

// The situation of `el` grown by `reach` on every side, or nothing when a picture cannot stand in
// for painting it (a device that scales by itself, a rotating transform, another composition, or
// nothing of it in view).
std::optional<PictureSituation> pictureSituation(const Element& el, const Painter& p, double reach);

}  // namespace platform::ui
