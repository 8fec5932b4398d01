#include "Platform/UI/CachedCanvas.h"

#include <QPainter>
#include <cmath>

#include "Platform/UI/Nodes.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

void CanvasRepaint::request() const {
  if (Element* e = target_->get()) e->host.setNeedsRepaint();
}

namespace {

struct CachedCanvasSlot : ElementSlot {
  AnyValue key;
  QImage image;
  QRect pixels;         // where the image lies, in device pixels
  QTransform toDevice;  // canvas coordinates to device pixels when it was drawn
  Size size;
};

// The device pixels that `r` (in the transform's source coordinates) touches.
QRect touchedPixels(const QTransform& t, const Rect& r) {
  const QRectF d = t.mapRect(toQRect(r));
  const int x0 = int(std::floor(d.left())), y0 = int(std::floor(d.top()));
  const int x1 = int(std::ceil(d.right())), y1 = int(std::ceil(d.bottom()));
  return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

Rect canvasRect(const QTransform& toDevice, const QRect& pixels) {
  const QRectF r = toDevice.inverted().mapRect(QRectF(pixels));
  return Rect(r.x(), r.y(), r.width(), r.height());
}

class CachedCanvasNode : public ViewNode {
 public:
  explicit CachedCanvasNode(CachedCanvasContent c) : content(std::move(c)) {}
  const void* kind() const override { return kindOf<CachedCanvasNode>(); }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  const char* debugName() const override { return "CachedCanvas"; }

  void paint(Element& el, Painter& p) const override {
    content.repaint.bind(el);
    const Rect vis = p.visible.intersected(el.frame);
    if (vis.isEmpty() || !content.draw) return;
    // Canvas coordinates to device pixels.
    const QTransform toDevice = QTransform::fromTranslate(el.frame.x, el.frame.y) * p.q.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) return paintDirectly(el, p, vis);
    const Rect local = vis.offsetBy(-el.frame.x, -el.frame.y);
    const QRect pixels = touchedPixels(toDevice, local);
    if (pixels.isEmpty()) return;

    auto& cache = el.slotAs<CachedCanvasSlot>();
    if (!(cache.key == content.key) || cache.toDevice != toDevice || cache.pixels != pixels || cache.size != el.frame.size() ||
        cache.image.isNull()) {
      cache.image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
      cache.image.fill(Qt::transparent);
      QPainter ip(&cache.image);
      ip.setRenderHint(QPainter::Antialiasing, true);
      ip.setRenderHint(QPainter::TextAntialiasing, true);
      ip.setTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
      ip.setClipRect(QRectF(0, 0, el.frame.width, el.frame.height));
      GraphicsContext ctx(ip, el.frame.size(), canvasRect(toDevice, pixels).intersected(Rect(0, 0, el.frame.width, el.frame.height)),
                          el.env->foregroundColor(), p.time);
      content.draw(ctx, el.frame.size());
      ip.end();
      cache.key = content.key;
      cache.toDevice = toDevice;
      cache.pixels = pixels;
      cache.size = el.frame.size();
    }

    // The live parts, in whole device pixels inside what shows.
    QRegion live;
    std::vector<QRect> parts;
    if (content.liveParts && content.drawLive)
      for (const Rect& r : content.liveParts()) {
        const QRect px = touchedPixels(toDevice, r).intersected(pixels);
        if (px.isEmpty()) continue;
        parts.push_back(px);
        live += px;
      }

    const QTransform world = p.q.worldTransform();
    p.q.save();
    // Straight device pixels: the world transform that cancels the device's own scale.
    p.q.setWorldTransform(p.q.deviceTransform().inverted() * world);
    if (!live.isEmpty()) p.q.setClipRegion(QRegion(pixels) - live, Qt::IntersectClip);
    p.q.drawImage(pixels.topLeft(), cache.image);
    p.q.restore();

    for (const QRect& px : parts) {
      p.q.save();
      p.q.setRenderHint(QPainter::Antialiasing, true);
      // Clipped in whole device pixels, so the part meets the copied pixels without a seam.
      p.q.setWorldTransform(p.q.deviceTransform().inverted() * world);
      p.q.setClipRect(px, Qt::IntersectClip);
      p.q.setWorldTransform(world);
      p.q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
      p.q.translate(el.frame.x, el.frame.y);
      GraphicsContext ctx(p.q, el.frame.size(), local, el.env->foregroundColor(), p.time);
      content.drawLive(ctx, el.frame.size());
      p.q.restore();
    }
  }

  // As a plain canvas: everything, every frame, live parts included.
  void paintDirectly(Element& el, Painter& p, const Rect& vis) const {
    p.q.save();
    p.q.setRenderHint(QPainter::Antialiasing, true);
    p.q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
    p.q.translate(el.frame.x, el.frame.y);
    GraphicsContext ctx(p.q, el.frame.size(), vis.offsetBy(-el.frame.x, -el.frame.y), el.env->foregroundColor(), p.time);
    (content.drawLive ? content.drawLive : content.draw)(ctx, el.frame.size());
    p.q.restore();
  }

  CachedCanvasContent content;
};

}  // namespace

View CachedCanvas(CachedCanvasContent content) { return View(std::make_shared<CachedCanvasNode>(std::move(content))); }

}  // namespace platform::ui
