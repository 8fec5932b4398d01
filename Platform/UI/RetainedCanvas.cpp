/*
 * Compares each paint's situation with the previous one and then draws directly, records the
 * drawing into an image, or lays the image it already has. The slot holds the situation and the
 * image, which must change together: an image left from another situation would be shown as
 * current. Update clears both, and an empty `last` equals no situation, so the next paint draws
 * directly.
 */
#include "Platform/UI/RetainedCanvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <optional>

#include "Platform/UI/Nodes.h"

namespace platform::ui {

namespace {

// Everything a repeated paint must share with the kept pixels.
struct PaintSituation {
  Rect area;  // visible part of the frame, root coordinates
  Rect frame;
  QTransform transform;
  double opacity = 1;
  Color foreground;
  bool operator==(const PaintSituation&) const = default;
};

struct RetainedCanvasSlot : ElementSlot {
  std::optional<PaintSituation> last;
  QImage pixels;  // for `last`, when kept
};

bool isWholePixel(double v) { return std::abs(v - std::round(v)) < 1e-6; }

class RetainedCanvasNode : public ViewNode {
 public:
  explicit RetainedCanvasNode(std::function<void(GraphicsContext&, Size)> d) : draw(std::move(d)) {}
  const void* kind() const override { return kindOf<RetainedCanvasNode>(); }
  void update(Element& el) const override {
    // A new view of the canvas may draw something else.
    auto& s = el.slotAs<RetainedCanvasSlot>();
    s.last.reset();
    s.pixels = QImage();
    ViewNode::update(el);
  }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }

  // Shared by both paths, so `q` must map root coordinates on entry. The clip is set before the
  // translation because the frame is in root coordinates; the closure then sees the frame's corner
  // as its origin.
  void drawInto(QPainter& q, Element& el, const Rect& visible, double time) const {
    q.save();
    q.setRenderHint(QPainter::Antialiasing, true);
    q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
    q.translate(el.frame.x, el.frame.y);
    GraphicsContext ctx(q, el.frame.size(), visible.offsetBy(-el.frame.x, -el.frame.y), el.env->foregroundColor(), time);
    draw(ctx, el.frame.size());
    q.restore();
  }

  void paint(Element& el, Painter& p) const override {
    const Rect area = p.visible.intersected(el.frame);
    if (area.isEmpty() || !draw) return;
    auto& s = el.slotAs<RetainedCanvasSlot>();
    const QTransform t = p.q.worldTransform();
    const double scale = t.m11();
    // Image pixels must fall one to one on device pixels, or laying them would resample the
    // drawing. This rules out rotation, shear, mirroring and unequal scales.
    const bool keepable = t.type() <= QTransform::TxScale && t.m22() == scale && scale > 0 &&
                          isWholePixel(area.x * scale + t.dx()) && isWholePixel(area.y * scale + t.dy()) &&
                          isWholePixel(area.width * scale) && isWholePixel(area.height * scale);
    const PaintSituation now{area, el.frame, t, p.q.opacity(), el.env->foregroundColor()};
    const bool repeated = keepable && s.last == now;
    s.last = now;
    if (!repeated) {
      s.pixels = QImage();
      drawInto(p.q, el, area, p.time);
      return;
    }
    if (s.pixels.isNull()) {
      // Drawn with the painter's opacity into a clear layer and then laid over at full opacity:
      // source-over composes the same either way.
      s.pixels = QImage(std::max(1, int(std::round(area.width * scale))), std::max(1, int(std::round(area.height * scale))),
                        QImage::Format_ARGB32_Premultiplied);
      // A new QImage holds uninitialised memory, which would show through wherever the drawing
      // leaves gaps.
      s.pixels.fill(Qt::transparent);
      QPainter q(&s.pixels);
      q.setRenderHints(p.q.renderHints());
      q.setOpacity(p.q.opacity());
      // For an area at (20, 30) and scale 2, root point (25, 30) lands on image pixel (10, 0).
      q.scale(scale, scale);
      q.translate(-area.x, -area.y);
      drawInto(q, el, area, p.time);
    }
    p.q.save();
    // The pixels already carry the opacity; applied again, 0.5 would become 0.25.
    p.q.setOpacity(1);
    p.q.drawImage(toQRect(area), s.pixels);
    p.q.restore();
  }
  const char* debugName() const override { return "Canvas"; }
  std::function<void(GraphicsContext&, Size)> draw;
};

}  // namespace

View RetainedCanvas(std::function<void(GraphicsContext&, Size)> draw) {
  return View(std::make_shared<RetainedCanvasNode>(std::move(draw)));
}

}  // namespace platform::ui
