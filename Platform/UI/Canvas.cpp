/*
 * Runs immediate-mode drawing on a QPainter and wraps a drawing closure in a view node. When the
 * node paints, it clips and moves the painter to its frame, builds a GraphicsContext over it and
 * calls the closure in canvas coordinates. The context holds the painter by reference, so opacity,
 * clips and transforms act on the painter itself until a save and restore undoes them. The visible
 * rectangle is kept beside the painter's state and has to be moved, narrowed and restored along
 * with it.
 */
#include "Platform/UI/Canvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Platform/UI/Blur.h"
#include "Platform/UI/DashedStroke.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/TextLayout.h"

namespace platform::ui {

Rect GraphicsContext::clippedVisibleRect() const {
  // Without a clip the painter has no bounds to intersect with, so the visible rectangle stands as
  // it is. clipBoundingRect() answers in logical coordinates, the same ones visible_ uses.
  if (!painter_.hasClipping()) return visible_;
  const QRectF c = painter_.clipBoundingRect();
  return visible_.intersected(Rect(c.x(), c.y(), c.width(), c.height()));
}

// A gradient is laid only over what the drawing covers (GradientPixels.h): a fill's bounds, a
// stroke's grown by as far as its pen reaches, not a chart's whole area around a thin line.
void GraphicsContext::fill(const QPainterPath& path, const ShapeStyle& style) {
  QRectF b = path.boundingRect();
  const Rect bounds(b.x(), b.y(), b.width(), b.height());
  painter_.fillPath(path, style.brush(bounds, foreground_, painter_, 1, bounds));
}
void GraphicsContext::stroke(const QPainterPath& path, const ShapeStyle& style, double w) {
  stroke(path, style, StrokeStyle{.lineWidth = w});
}
// The dash shortcut returns early only when strokeDashedStraight reports true; otherwise the
// general pen below draws the stroke.
void GraphicsContext::stroke(const QPainterPath& path, const ShapeStyle& style, const StrokeStyle& s) {
  // Round-capped dashes in one colour, dash by dash (DashedStroke.h).
  if (const Color* c = style.color(); c && s.lineCap == LineCap::round && !s.dash.empty() && s.dash.size() % 2 == 0 &&
                                      strokeDashedStraight(painter_, path, s.lineWidth, s.dash, s.dashPhase, c->toQColor()))
    return;
  QRectF b = path.boundingRect();
  const Rect bounds(b.x(), b.y(), b.width(), b.height());
  // As far as the pen reaches, and a pixel (a hairline's).
  const double reach = s.reach(std::max(s.lineWidth, 0.0)) + 1;
  painter_.strokePath(path, makePen(style.brush(bounds, foreground_, painter_, 1, bounds.insetBy(-reach, -reach)), s));
}
Size GraphicsContext::measure(const std::string& text, const Font& font) const {
  QFontMetricsF fm(font.qfont());
  QString t = QString::fromStdString(text);
  return {fm.horizontalAdvance(t), fm.ascent() + fm.descent()};
}
void GraphicsContext::draw(const std::string& text, Point at, const Font& font, const ShapeStyle& style, UnitPoint anchor) {
  QFontMetricsF fm(font.qfont());
  QString t = QString::fromStdString(text);
  double w = fm.horizontalAdvance(t), h = fm.ascent() + fm.descent();
  // The anchor is a fraction of the text's box: a 40 by 12 box with anchor {0.5, 0.5} at (100, 50)
  // starts at (80, 44). drawText wants the baseline, hence the ascent added to y below.
  double x = at.x - anchor.x * w, y = at.y - anchor.y * h;
  painter_.save();
  painter_.setFont(font.qfont());
  painter_.setPen(QPen(style.brush(Rect(x, y, w, h), foreground_, painter_), 1));
  painter_.drawText(QPointF(x, y + fm.ascent()), t);
  painter_.restore();
}
void GraphicsContext::setOpacity(double o) { painter_.setOpacity(o); }
double GraphicsContext::opacity() const { return painter_.opacity(); }
void GraphicsContext::clip(const QPainterPath& path) { painter_.setClipPath(path, Qt::IntersectClip); }
void GraphicsContext::clip(const Rect& r) {
  painter_.setClipRect(toQRect(r), Qt::IntersectClip);
  visible_ = visible_.intersected(r);
}
void GraphicsContext::translate(double dx, double dy) {
  painter_.translate(dx, dy);
  // Moving the origin right by 30 puts a visible left edge of 0 at -30, so the offset is the
  // opposite of the painter's.
  visible_ = visible_.offsetBy(-dx, -dy);
}
void GraphicsContext::scale(double sx, double sy) { painter_.scale(sx, sy); }
void GraphicsContext::rotate(double d) { painter_.rotate(d); }
void GraphicsContext::blurred(double radius, const std::function<void(GraphicsContext&)>& f) {
  // With nothing to blur, the drawing goes straight onto the canvas, still inside a saved state.
  if (radius <= 0) return layer(f);
  const QTransform toDevice = painter_.deviceTransform();
  // The picture is larger than the canvas on each side, so that blur spreading past the edges is
  // not cut off.
  const double reach = std::ceil(radius * 1.5);
  const QRectF grown(-reach, -reach, size_.width + 2 * reach, size_.height + 2 * reach);
  const QRect area = toDevice.mapRect(grown).toAlignedRect();
  if (area.isEmpty()) return;
  QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    // This painter must be gone before the blur works on the picture's pixels, hence the inner
    // block. It starts at full opacity; the outer painter's opacity and clip apply once, when the
    // finished picture is laid down.
    QPainter q(&picture);
    q.setRenderHints(painter_.renderHints());
    q.setWorldTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
    GraphicsContext inner(q, size_, visible_, foreground_, time_);
    f(inner);
  }
  // The radius is in canvas units but the picture is in device pixels. The root of the determinant
  // is the mean scale: at scale 2 the determinant is 4, so a radius of 4 becomes 8 pixels.
  gaussianBlur(picture, radius * std::sqrt(std::abs(toDevice.determinant())));
  painter_.drawImage(toDevice.inverted().mapRect(QRectF(area)), picture);
}

void GraphicsContext::layer(const std::function<void(GraphicsContext&)>& f) {
  painter_.save();
  // The painter's save() does not cover visible_, so a clip or translate made inside f has to be
  // undone here by hand.
  Rect saved = visible_;
  f(*this);
  visible_ = saved;
  painter_.restore();
}

namespace {
class CanvasNode : public ViewNode {
 public:
  explicit CanvasNode(std::function<void(GraphicsContext&, Size)> d) : draw(std::move(d)) {}
  const void* kind() const override { return kindOf<CanvasNode>(); }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  void paint(Element& el, Painter& p) const override {
    // The visible part is found in the painter's coordinates and moved into the canvas's own
    // further down, when the context is built.
    Rect vis = p.visible.intersected(el.frame);
    if (vis.isEmpty() || !draw) return;
    // It draws all its clip's box lets through: once for each damaged rectangle it shows.
    p.eachDamagePart(el.frame, [&] {
      p.q.save();
      p.q.setRenderHint(QPainter::Antialiasing, true);
      p.q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
      p.q.translate(el.frame.x, el.frame.y);
      GraphicsContext ctx(p.q, el.frame.size(), vis.offsetBy(-el.frame.x, -el.frame.y), el.env->foregroundColor(), p.time);
      draw(ctx, el.frame.size());
      p.q.restore();
    });
  }
  const char* debugName() const override { return "Canvas"; }
  std::function<void(GraphicsContext&, Size)> draw;
};

}  // namespace

View Canvas(std::function<void(GraphicsContext&, Size)> draw) { return View(std::make_shared<CanvasNode>(std::move(draw))); }

}  // namespace platform::ui
