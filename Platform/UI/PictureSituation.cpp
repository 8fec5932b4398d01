/*
 * Decides whether a kept picture can stand in for painting an element, and repaints the element
 * when that choice flips. pictureSituation gathers what the picture depends on, for comparison
 * with an earlier one. The laid flag belongs to the caller; only a paint with toRoot set changes
 * it.
 */
#include "Platform/UI/PictureSituation.h"

#include <cmath>

#include "Platform/UI/Element.h"
#include "Platform/UI/Painter.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

std::optional<PictureSituation> pictureSituation(const Element& el, const Painter& p, double reach) {
  // Pictures are made at the painter's scale; a device that scales by itself draws directly.
  if (!p.q.device() || p.q.device()->devicePixelRatioF() != 1 || p.q.viewTransformEnabled()) return std::nullopt;
  const QTransform t = p.q.worldTransform();
  // TxScale also admits translation; positive factors rule out mirroring and keep the inverse
  // below defined.
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return std::nullopt;
  if (p.q.compositionMode() != QPainter::CompositionMode_SourceOver) return std::nullopt;
  const Rect area = p.visible.intersected(el.frame.insetBy(-reach, -reach));
  if (area.isEmpty()) return std::nullopt;
  const QRectF device = t.mapRect(toQRect(area));
  // Rounds outward to whole pixels. QRect corners are inclusive, hence the minus one: edges 10.2
  // and 20.5 give pixels 10 to 20.
  const QRect pixels(QPoint(int(std::floor(device.left())), int(std::floor(device.top()))),
                     QPoint(int(std::ceil(device.right())) - 1, int(std::ceil(device.bottom())) - 1));
  if (pixels.isEmpty()) return std::nullopt;
  // Mapped back from the rounded pixels, so the area can reach slightly past what is visible.
  const QRectF back = t.inverted().mapRect(QRectF(pixels));
  return PictureSituation{Rect(back.x(), back.y(), back.width(), back.height()), pixels, t, p.q.opacity(), p.visible, p.cull,
                          p.q.renderHints()};
}

bool showsNothingTo(const Element& el, const Painter& p, double reach) {
  return p.visible.intersected(el.frame.insetBy(-reach, -reach)).isEmpty();
}

void notePictureLaid(Element& el, const Painter& p, double reach, bool& laid, bool laying) {
  // Only the window's own paint: a picture of part of it (a rounded clip's edge) leaves the note.
  if (laid == laying || !p.toRoot) return;
  laid = laying;
  // The left transform applies first: element to painter world, then to root.
  const QRectF shown = (p.q.worldTransform() * *p.toRoot).mapRect(toQRect(el.frame.insetBy(-reach - 1, -reach - 1)));
  el.host.paintAgainAfter(Rect(shown.x(), shown.y(), shown.width(), shown.height()));
}

bool paintsBesideLaidPicture(const Painter& p, bool laid) { return laid && !p.toRoot; }

}  // namespace platform::ui
