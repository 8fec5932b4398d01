#include "Platform/UI/CachedCanvas.h"

#include <QPainter>
#include <QRegion>
#include <cmath>
#include <cstring>
#include <optional>

#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/PictureSituation.h"
#include "Platform/UI/ViewHost.h"

namespace platform::ui {

void CanvasRepaint::request() const {
  if (Element* e = target_->get()) e->host.setNeedsRepaint();
}

namespace {

// Everything the kept pixels depend on but the part that shows.
struct PictureLook {
  AnyValue key;
  Size size;
  double scaleX = 0, scaleY = 0;
  QPointF fraction;  // where the canvas's origin lies inside its device pixel
  Color foreground;
  bool operator==(const PictureLook&) const = default;
};

struct CachedCanvasSlot : ElementSlot {
  std::optional<PictureLook> look;  // of `image`, when kept
  QImage image;
  QRect kept;  // the pixels `image` holds, counted from the device pixel of the canvas's origin
  QImage spare;
  CoveredRows covered;  // of `image`, so a copy reads only what is not clear
  // Without a key: the part last drawn straight onto the page, to tell a repeat.
  std::optional<std::pair<PictureLook, QRect>> drawnDirectly;
  bool laid = false;  // whether the window's last paint laid kept pixels
};

// The device pixels that `r` (in the transform's source coordinates) touches.
QRect touchedPixels(const QTransform& t, const Rect& r) {
  const QRectF d = t.mapRect(toQRect(r));
  const int x0 = int(std::floor(d.left())), y0 = int(std::floor(d.top()));
  const int x1 = int(std::ceil(d.right())), y1 = int(std::ceil(d.bottom()));
  return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Moves the pixels of `from` in `image` so their corner lands at `to`; the rows go in the order
// that reads each before it is overwritten.
void shiftInPlace(QImage& image, const QRect& from, QPoint to) {
  if (from.isEmpty() || from.topLeft() == to) return;
  uchar* bits = image.bits();
  const qsizetype line = image.bytesPerLine();
  const std::size_t bytes = std::size_t(from.width()) * 4;
  auto move = [&](int r) {
    std::memmove(bits + line * (to.y() + r) + std::ptrdiff_t(to.x()) * 4, bits + line * (from.y() + r) + std::ptrdiff_t(from.x()) * 4, bytes);
  };
  if (to.y() <= from.y())
    for (int r = 0; r < from.height(); ++r) move(r);
  else
    for (int r = from.height() - 1; r >= 0; --r) move(r);
}

// Clear premultiplied pixels are all zero bits.
void clearPixels(QImage& image, const QRect& r) {
  uchar* bits = image.bits();
  const qsizetype line = image.bytesPerLine();
  for (int y = r.top(); y <= r.bottom(); ++y) std::memset(bits + line * y + std::ptrdiff_t(r.x()) * 4, 0, std::size_t(r.width()) * 4);
}

// The pixels whose centres lie inside `r`: each edge rounded to the nearest pixel boundary, as
// the raster engine rounds it.
QRect roundedPixels(const QRectF& r) {
  const int x0 = qRound(r.left()), y0 = qRound(r.top());
  return QRect(x0, y0, std::max(0, qRound(r.right()) - x0), std::max(0, qRound(r.bottom()) - y0));
}

Rect canvasRect(const QTransform& toPixels, const QRect& pixels) {
  const QRectF r = toPixels.inverted().mapRect(QRectF(pixels));
  return Rect(r.x(), r.y(), r.width(), r.height());
}

class CachedCanvasNode : public ViewNode {
 public:
  explicit CachedCanvasNode(CachedCanvasContent c) : content(std::move(c)) {}
  const void* kind() const override { return kindOf<CachedCanvasNode>(); }
  void update(Element& el) const override {
    // Without a key the picture is the view's: a new view may draw something else.
    if (content.key.empty()) el.slot.reset();
    ViewNode::update(el);
  }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  const char* debugName() const override { return "Canvas"; }
  // A keyed picture built again with the same key is the same picture (its kept pixels are laid
  // again); live parts follow state outside the view, so a canvas with them is not compared.
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const CachedCanvasNode&>(shown).content;
    return !content.key.empty() && o.key == content.key && !content.liveParts && !o.liveParts;
  }

  void paint(Element& el, Painter& p) const override {
    content.repaint.bind(el);
    const Rect vis = p.visible.intersected(el.frame);
    if (vis.isEmpty() || !content.draw) return;
    const QTransform toDevice = QTransform::fromTranslate(el.frame.x, el.frame.y) * p.q.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) return paintDirectly(el, p, vis);
    // Pixels are counted from the device pixel that holds the canvas's origin, so a move by
    // whole pixels (a scroll) keeps them where they were in the picture.
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPoint base(int(std::floor(origin.x())), int(std::floor(origin.y())));
    const QTransform toPixels = toDevice * QTransform::fromTranslate(-base.x(), -base.y());
    const Size size = el.frame.size();
    const Rect local = vis.offsetBy(-el.frame.x, -el.frame.y);
    const QRect want = touchedPixels(toPixels, local).intersected(touchedPixels(toPixels, Rect(0, 0, size.width, size.height)));
    if (want.isEmpty()) return;

    const PictureLook look{content.key, size, toDevice.m11(), toDevice.m22(), origin - QPointF(base), el.env->foregroundColor()};
    auto& s = el.slotAs<CachedCanvasSlot>();
    const bool keyed = !content.key.empty();
    const bool reusable = s.look == look && !s.image.isNull() && s.kept.intersects(want);
    // As the window's own paint in this situation: its kept pixels where they hold all it wants,
    // else drawn directly, with nothing kept or forgotten.
    if (el.host.isPaintingAside() && (el.host.isPaintingFresh() || !(reusable && s.kept.contains(want))))
      return paintDirectly(el, p, vis);
    if (!reusable) {
      s.look.reset();
      s.image = QImage();
      if (!keyed && s.drawnDirectly != std::pair{look, want}) {
        s.drawnDirectly = std::pair{look, want};
        notePictureLaid(el, p, 0, s.laid, false);
        return paintDirectly(el, p, vis);
      }
      s.drawnDirectly.reset();
    }
    // A part of what is kept (a layer effect rendering around a small change) is laid from the
    // kept pixels as they are: keeping only that part would draw the rest again on the next
    // paint of it all.
    if (!reusable || !s.kept.contains(want)) keep(el, s, look, toPixels, want, p.time);
    notePictureLaid(el, p, 0, s.laid, true);

    // The live parts, in whole device pixels inside what shows.
    QRegion live;
    std::vector<QRect> parts;
    if (content.liveParts && content.drawLive)
      for (const Rect& r : content.liveParts()) {
        const QRect px = touchedPixels(toPixels, r).intersected(want);
        if (px.isEmpty()) continue;
        parts.push_back(px.translated(base));
        live += px.translated(base);
      }

    const QTransform world = p.q.worldTransform();
    const QRect onDevice = want.translated(base);
    p.q.save();
    // Straight device pixels: the world transform that cancels the device's own scale.
    p.q.setWorldTransform(p.q.deviceTransform().inverted() * world);
    QImage* page = nullptr;
    QRegion open;
    const QPoint keptAt = s.kept.topLeft() + base;
    if (drawsStraightIntoImage(p.q, page, open)) {
      layImageOver(*page, keptAt, s.image, (open & onDevice) - live, &s.covered);
    } else {
      if (!live.isEmpty()) p.q.setClipRegion(QRegion(onDevice) - live, Qt::IntersectClip);
      p.q.drawImage(onDevice.topLeft(), s.image, want.translated(-s.kept.topLeft()));
    }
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
      GraphicsContext ctx(p.q, size, local, el.env->foregroundColor(), p.time);
      content.drawLive(ctx, size);
      p.q.restore();
    }
  }

  // Makes `s.image` hold `want`: what it shares with the kept pixels is copied, the rest drawn.
  void keep(Element& el, CachedCanvasSlot& s, const PictureLook& look, const QTransform& toPixels, const QRect& want, double time) const {
    QImage next;
    QRegion missing(want);
    if (s.look && !s.image.isNull() && s.image.size() == want.size()) {
      // A scroll of a part the same size: the shared pixels move inside the kept image, and
      // only what comes into view is cleared, neither a second image nor a clear of it all.
      const QRect shared = s.kept.intersected(want);
      shiftInPlace(s.image, shared.translated(-s.kept.topLeft()), shared.topLeft() - want.topLeft());
      missing -= QRegion(shared);
      next = std::move(s.image);
      for (const QRect& part : missing) clearPixels(next, part.translated(-want.topLeft()));
    } else {
      next = std::move(s.spare);
      if (next.size() != want.size()) next = QImage(want.size(), QImage::Format_ARGB32_Premultiplied);
      next.fill(Qt::transparent);
      if (s.look && !s.image.isNull()) {
        const QRect shared = s.kept.intersected(want);
        QPainter copy(&next);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(shared.topLeft() - want.topLeft(), s.image, shared.translated(-s.kept.topLeft()));
        copy.end();
        missing -= QRegion(shared);
      }
    }
    const Size size = el.frame.size();
    const Rect shown = canvasRect(toPixels, want).intersected(Rect(0, 0, size.width, size.height));
    // The canvas's bounds in whole pixels, as the raster engine rounds a rectangle clip under a
    // scale: the same pixels, but a clip that drawing straight into the image can read (a
    // canvas between two device pixels would otherwise clip at a fraction of one).
    const QRect bounds = roundedPixels(toPixels.mapRect(QRectF(0, 0, size.width, size.height)));
    for (const QRect& part : missing) {
      QPainter ip(&next);
      ip.setRenderHint(QPainter::Antialiasing, true);
      ip.setRenderHint(QPainter::TextAntialiasing, true);
      ip.setClipRect((part & bounds).translated(-want.topLeft()));
      ip.setTransform(toPixels * QTransform::fromTranslate(-want.x(), -want.y()));
      // All that shows is visible, as for a live part; the clip says what is missing.
      GraphicsContext ctx(ip, size, shown, look.foreground, time);
      content.draw(ctx, size);
    }
    if (!s.image.isNull()) s.spare = std::move(s.image);
    s.image = std::move(next);
    s.covered = coveredRows(s.image);
    s.kept = want;
    s.look = look;
  }

  // As a plain canvas: everything, live parts included.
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

View CachedCanvas(AnyValue key, CanvasDrawing draw) { return CachedCanvas({.key = std::move(key), .draw = std::move(draw)}); }

View CachedCanvas(CanvasDrawing draw) { return CachedCanvas({.draw = std::move(draw)}); }

}  // namespace platform::ui
