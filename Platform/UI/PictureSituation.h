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

// Whether nothing of `el`, `reach` around it, lies where `p` paints. A picture of a rounded clip's
// corner walks all the clip holds: an element far from that corner paints its content there as it
// stands (whatever of it overflows), and keeps the picture the window's paint keeps of it.
bool showsNothingTo(const Element& el, const Painter& p, double reach);

// Notes whether the window's paint of `el` laid its picture (`laying`) or painted the element
// itself, as `laid` held for the paint before. Where that changes, what lies outside this paint's
// clip still shows the other way, and a translucent edge pixel blends a level apart the two ways:
// all of the element is painted again, `reach` around it.
void notePictureLaid(Element& el, const Painter& p, double reach, bool& laid, bool laying);

// Whether `p` paints into a picture of part of the window's paint (a rounded clip's corner or
// edge) while the window's paint lays its picture of `el`: `el` paints itself there, as a whole
// repaint's picture of that part does, and the window's picture and its situation stay as they
// are. Otherwise the part's situation would stand in for the window's, the next paint would give
// the picture up and the one after lay it again, all of the element painted again each time.
bool paintsBesideLaidPicture(const Painter& p, bool laid);

}  // namespace platform::ui
