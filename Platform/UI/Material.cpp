#include "Platform/UI/Material.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/UI/Blur.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/OpaqueCover.h"
#include "Platform/UI/Painter.h"

namespace platform::ui {

namespace {

std::atomic<std::uint64_t> blursMade{0};

// What one material element keeps between frames: the backdrop it blurred last, as blocks of
// `factor` x `factor` device pixels averaged (a blur that wide loses nothing to it), where it
// was on the device, and the finished picture: the blur scaled back up and cut to the shape.
struct MaterialSlot : ElementSlot {
  QRect deviceArea;
  int factor = 1;
  double blurPixels = 0;
  QRectF frame;
  QImage backdrop;
  std::vector<quint32> samples;  // the backdrop's four samples a block, as read when last repainted
  QImage finished;
  QImage mask;  // the shape's coverage over the frame's device pixels
  QRectF maskFrame;
};

// The image a painter draws into, when it is one (a window's raster backing store included).
QImage* targetImage(QPainter& q) {
  if (q.device() && q.device()->devType() == QInternal::Image) return static_cast<QImage*>(q.device());
  if (QPaintEngine* engine = q.paintEngine())
    if (QPaintDevice* device = engine->paintDevice(); device && device->devType() == QInternal::Image)
      return static_cast<QImage*>(device);
  return nullptr;
}

// The block averages of `area` as the target shows it now, from four samples a block at its
// quarter points (the blur that follows evens out the rest). A sample outside what this paint
// repaints (`fresh`) still shows the last frame with the material itself over it: there the one
// read when it was last repainted stands, so each block is what a whole paint would find. The
// samples read are kept in `samples`; `read` is set to the blocks read anew (the rest are kept).
QImage currentBackdrop(const QImage& target, const QRect& area, int factor, const QRegion& fresh, const MaterialSlot& kept,
                       std::vector<quint32>& samples, QRect& read) {
  const int w = (area.width() + factor - 1) / factor, h = (area.height() + factor - 1) / factor;
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  const bool reuse = kept.samples.size() == std::size_t(4) * std::size_t(w) * std::size_t(h) && kept.deviceArea == area &&
                     kept.factor == factor && !(QRegion(area) - fresh).isEmpty();
  read = QRect(0, 0, w, h);
  if (reuse) {
    // Only blocks that meet what this paint repaints can read anything new; the others are the
    // kept ones as they stand.
    samples = kept.samples;
    const QRect within = fresh.boundingRect().intersected(area);
    if (within.isEmpty()) read = QRect();
    else
      read = QRect(QPoint((within.left() - area.left()) / factor, (within.top() - area.top()) / factor),
                   QPoint((within.right() - area.left()) / factor, (within.bottom() - area.top()) / factor));
    if (kept.backdrop.size() == out.size()) out = kept.backdrop.copy();
    else read = QRect(0, 0, w, h);
  } else {
    samples.resize(std::size_t(4) * std::size_t(w) * std::size_t(h));
  }
  if (read.isEmpty()) return out;
  const bool premultiplied = target.format() == QImage::Format_ARGB32_Premultiplied ||
                             target.format() == QImage::Format_RGB32;
  const QImage* source = &target;
  QImage converted;
  if (!premultiplied) {
    converted = target.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    source = &converted;
  }
  const QPoint origin = premultiplied ? area.topLeft() : QPoint(0, 0);
  const bool opaqueFormat = target.format() == QImage::Format_RGB32;
  const bool oneRect = fresh.rectCount() == 1;
  const QRect freshRect = fresh.boundingRect();
  for (int by = read.top(); by <= read.bottom(); ++by) {
    auto* row = reinterpret_cast<quint32*>(out.scanLine(by));
    const int y0 = area.top() + by * factor, y1 = std::min(y0 + factor, area.top() + area.height());
    const int sy[2] = {y0 + (y1 - y0) / 4, y0 + (3 * (y1 - y0)) / 4};
    const quint32* px[2] = {reinterpret_cast<const quint32*>(source->constScanLine(sy[0] - area.top() + origin.y())),
                            reinterpret_cast<const quint32*>(source->constScanLine(sy[1] - area.top() + origin.y()))};
    for (int bx = read.left(); bx <= read.right(); ++bx) {
      const int x0 = area.left() + bx * factor, x1 = std::min(x0 + factor, area.left() + area.width());
      quint32 a = 0, r = 0, g = 0, b = 0;
      const int sx[2] = {x0 + (x1 - x0) / 4, x0 + (3 * (x1 - x0)) / 4};
      quint32* kept4 = samples.data() + 4 * (std::size_t(by) * std::size_t(w) + std::size_t(bx));
      for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
          quint32& sample = kept4[2 * j + i];
          const QPoint at(sx[i], sy[j]);
          if (!reuse || (oneRect ? freshRect.contains(at) : fresh.contains(at))) {
            sample = px[j][sx[i] - area.left() + origin.x()];
            if (opaqueFormat) sample |= 0xff000000u;
          }
          a += sample >> 24;
          r += (sample >> 16) & 0xff;
          g += (sample >> 8) & 0xff;
          b += sample & 0xff;
        }
      }
      row[bx] = ((a / 4) << 24) | ((r / 4) << 16) | ((g / 4) << 8) | (b / 4);
    }
  }
  return out;
}

// Linear interpolation of two premultiplied pixels by w / 256, two channels at a time.
inline quint32 mix(quint32 a, quint32 b, quint32 w) {
  const quint32 v = 256 - w;
  const quint32 rb = (((a & 0xff00ff) * v + (b & 0xff00ff) * w) >> 8) & 0xff00ff;
  const quint32 ag = ((((a >> 8) & 0xff00ff) * v + ((b >> 8) & 0xff00ff) * w) >> 8) & 0xff00ff;
  return rb | (ag << 8);
}

// A premultiplied pixel times the coverage `c` (0 to 255).
inline quint32 cover(quint32 p, quint32 c) {
  const quint32 rb = ((p & 0xff00ff) * c + 0x800080) >> 8 & 0xff00ff;
  const quint32 ag = (((p >> 8) & 0xff00ff) * c + 0x800080) >> 8 & 0xff00ff;
  return rb | (ag << 8);
}

// The part `window` (in the big image's pixels) of `small` scaled up `factor` times, bilinear
// between block centres (rows first, then between two scaled rows), times the coverage of `mask`.
// Only the rows and columns of `part` (in `out`'s pixels, `window` being all of `out`) are written.
void scaleUp(const QImage& small, int factor, const QRect& window, const QImage& mask, QImage& out, QRect part) {
  if (out.size() != window.size() || out.format() != QImage::Format_ARGB32_Premultiplied) {
    out = QImage(window.size(), QImage::Format_ARGB32_Premultiplied);
    part = out.rect();
  }
  part = part.intersected(out.rect());
  if (part.isEmpty()) return;
  const int sw = small.width(), sh = small.height();
  std::vector<quint32> rowA(std::size_t(part.width())), rowB(std::size_t(part.width()));
  std::vector<int> x0(std::size_t(part.width()));
  std::vector<quint32> xw(std::size_t(part.width()));
  for (int x = 0; x < part.width(); ++x) {
    // Position in block units, block centres at k + 0.5.
    const double u = (window.left() + part.left() + x + 0.5) / factor - 0.5;
    const int k = std::clamp(int(std::floor(u)), 0, sw - 1);
    x0[std::size_t(x)] = k;
    xw[std::size_t(x)] = k + 1 < sw ? quint32(std::clamp((u - k) * 256, 0.0, 256.0)) : 0;
  }
  auto scaleRow = [&](int sy, std::vector<quint32>& into) {
    const auto* src = reinterpret_cast<const quint32*>(small.constScanLine(std::clamp(sy, 0, sh - 1)));
    for (std::size_t x = 0; x < into.size(); ++x) {
      const int k = x0[x];
      into[x] = xw[x] ? mix(src[k], src[k + 1], xw[x]) : src[k];
    }
  };
  int rowAOf = -1, rowBOf = -1;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    const double v = (window.top() + y + 0.5) / factor - 0.5;
    const int k = std::clamp(int(std::floor(v)), 0, sh - 1);
    const quint32 w = k + 1 < sh ? quint32(std::clamp((v - k) * 256, 0.0, 256.0)) : 0;
    if (rowAOf != k) {
      if (rowBOf == k) std::swap(rowA, rowB), rowAOf = k, rowBOf = -1;
      else scaleRow(k, rowA), rowAOf = k;
    }
    if (w && rowBOf != k + 1) scaleRow(k + 1, rowB), rowBOf = k + 1;
    auto* dst = reinterpret_cast<quint32*>(out.scanLine(y)) + part.left();
    const auto* coverage = reinterpret_cast<const quint32*>(mask.constScanLine(y)) + part.left();
    for (std::size_t x = 0; x < rowA.size(); ++x) {
      const quint32 c = coverage[x] >> 24;
      const quint32 p = w ? mix(rowA[x], rowB[x], w) : rowA[x];
      // Inside the shape (most of it) the coverage is whole.
      dst[x] = c == 255 ? p : c == 0 ? 0 : cover(p, c);
    }
  }
}

// The blocks of `within` where two backdrops of one size differ, as a rectangle of block indices
// (empty when none do).
QRect changedBlocks(const QImage& a, const QImage& b, const QRect& within) {
  int left = a.width(), right = -1, top = a.height(), bottom = -1;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y)) + within.left();
    const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y)) + within.left();
    if (std::memcmp(pa, pb, std::size_t(within.width()) * 4) == 0) continue;
    top = std::min(top, y), bottom = y;
    for (int x = within.left(); x <= within.right(); ++x)
      if (pa[x] != pb[x]) left = std::min(left, x), right = std::max(right, x);
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class MaterialNode : public ViewNode {
 public:
  MaterialNode(Shape s, Material m, double o) : shape(std::move(s)), material(m), opacity(o) {}
  const void* kind() const override { return kindOf<MaterialNode>(); }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const MaterialNode&>(shown);
    return o.material == material && o.opacity == opacity && o.shape.kind == shape.kind && o.shape.radii == shape.radii &&
           o.shape.insetAmount == shape.insetAmount && !shape.custom;
  }
  const char* debugName() const override { return "Material"; }

  void paint(Element& el, Painter& p) const override {
    // Blurring what is already painted behind it: under an opaque picture those pixels are not.
    if (p.cover && p.underCover) p.cover->readUnder = true;
    if (opacity <= 0 || el.frame.isEmpty()) return;
    const MaterialLook& look = materialLook(material);
    const Color tint = el.env->colorScheme == ColorScheme::dark ? look.darkTint : look.lightTint;
    const QPainterPath path = shape.path(el.frame);
    QPainter& q = p.q;
    q.save();
    q.setOpacity(q.opacity() * opacity);
    if (QImage* target = targetImage(q); target && q.deviceTransform().type() <= QTransform::TxScale) {
      paintBlur(el, p, *target, path, look);
      if (p.toRoot && !el.host.isPaintingAside()) {
        const QRectF shown = (q.worldTransform() * *p.toRoot).mapRect(toQRect(el.frame));
        el.host.noteBackdropReader(el, Rect(shown.x(), shown.y(), shown.width(), shown.height()), materialReach(material));
      }
    }
    q.fillPath(path, tint.toQColor());
    q.restore();
  }

 private:
  void paintBlur(Element& el, Painter& p, const QImage& target, const QPainterPath& path, const MaterialLook& look) const {
    QPainter& q = p.q;
    const QTransform toDevice = q.deviceTransform();
    const double scale = std::abs(toDevice.m11());
    const double reach = materialReach(material);
    const QRectF grown = toQRect(el.frame).adjusted(-reach, -reach, reach, reach);
    const QRect area = toDevice.mapRect(grown).toAlignedRect().intersected(target.rect());
    if (area.isEmpty()) return;
    // What this paint repaints behind the material: all the window's damage (painted behind it
    // before it in the one walk, though its own clip may be one part of it), else the clip.
    QRegion fresh(target.rect());
    if (p.toRoot && !p.damagePixels.isEmpty()) {
      fresh &= p.engineToDevice.isIdentity() ? p.damagePixels : p.engineToDevice.inverted().map(p.damagePixels);
    } else {
      if (q.hasClipping()) fresh &= toDevice.map(q.clipRegion());
      if (const QPaintEngine* engine = q.paintEngine(); engine && !engine->systemClip().isEmpty()) fresh &= engine->systemClip();
    }

    // The paint check's whole repaint beside the window's reads and blurs as the window's would,
    // and leaves the window's pictures as they were.
    MaterialSlot aside;
    if (el.host.isPaintingAside() && !el.host.isPaintingFresh()) aside = el.slotAs<MaterialSlot>();
    MaterialSlot& kept = el.host.isPaintingAside() ? aside : el.slotAs<MaterialSlot>();
    const double blurPixels = look.blurRadius * scale;
    // Blocks a quarter of the blur radius wide: a blur that wide hides any detail inside them.
    const int factor = std::max(1, int(blurPixels / 4));
    std::vector<quint32> samples;
    QRect read;
    QImage backdrop = currentBackdrop(target, area, factor, fresh, kept, samples, read);
    kept.samples = std::move(samples);
    const QRectF frame = toDevice.mapRect(toQRect(el.frame));
    // Compared by pixels, not by target: the host's picture of a repeated frame has the same ones.
    const QRect frameArea = frame.toAlignedRect();
    const bool sameSetting = !kept.finished.isNull() && kept.deviceArea == area && kept.factor == factor &&
                             kept.blurPixels == blurPixels && kept.frame == frame;
    // Blocks not read anew are the kept ones.
    const QRect changed = !sameSetting ? QRect(0, 0, backdrop.width(), backdrop.height())
                          : read.isEmpty() || kept.backdrop.size() != backdrop.size() ? QRect()
                                                                                       : changedBlocks(backdrop, kept.backdrop, read);
    if (!changed.isEmpty()) {
      QImage blurred = backdrop;
      gaussianBlur(blurred, blurPixels / factor);
      ++blursMade;
      if (kept.mask.isNull() || kept.maskFrame != frame) {
        kept.mask = QImage(frameArea.size(), QImage::Format_ARGB32_Premultiplied);
        kept.mask.fill(Qt::transparent);
        QPainter m(&kept.mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.translate(-frameArea.topLeft());
        m.fillPath(toDevice.map(path), Qt::black);
        m.end();
        kept.maskFrame = frame;
      }
      // What the change can reach through the blur, in the finished picture's pixels.
      const int reachBlocks = int(std::ceil(blurPixels * 1.5 / factor)) + 2;
      const QRect reached = changed.adjusted(-reachBlocks, -reachBlocks, reachBlocks, reachBlocks);
      const QRect window(frameArea.topLeft() - area.topLeft(), frameArea.size());
      const QRect part = sameSetting ? QRect(reached.left() * factor, reached.top() * factor, reached.width() * factor,
                                             reached.height() * factor)
                                           .translated(-window.topLeft())
                                     : QRect(QPoint(0, 0), frameArea.size());
      scaleUp(blurred, factor, window, kept.mask, kept.finished, part);
      kept.backdrop = std::move(backdrop);
      kept.deviceArea = area;
      kept.factor = factor;
      kept.blurPixels = blurPixels;
      kept.frame = frame;
    }
    // Laid over the device pixels it belongs to.
    q.drawImage(toDevice.inverted().mapRect(QRectF(kept.frame.toAlignedRect())), kept.finished);
  }

 public:
  Shape shape;
  Material material;
  double opacity;
};

}  // namespace

const MaterialLook& materialLook(Material material) { return kMaterialLooks[static_cast<int>(material)]; }

double materialReach(Material material) { return std::ceil(materialLook(material).blurRadius * 1.5); }

View materialFill(const Shape& shape, Material material, double opacity) {
  return View(std::make_shared<MaterialNode>(shape, material, opacity));
}

View MaterialFill(Material material, double opacity) { return materialFill(Rectangle(), material, opacity); }

std::uint64_t materialBlursMade() { return blursMade.load(); }

}  // namespace platform::ui
