#include <QPaintDevice>
#include "Platform/UI/AnimatedElements.h"
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Platform/UI/Blur.h"
#include "Platform/UI/ClipMask.h"
#include "Platform/UI/ElementPicture.h"
#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/PixelAlignedImage.h"
#include "Platform/UI/PixelBlend.h"
#include "Platform/UI/Shape.h"

#if __has_include("Platform/UI/Effects/Effects.h")
#include "Platform/UI/Effects/Effects.h"
#define SKORVEL_UI_HAS_EFFECTS 1
#endif

namespace platform::ui {

namespace {

ProposedSize shrink(ProposedSize p, double dw, double dh) {
  auto f = [](std::optional<double> v, double d) -> std::optional<double> {
    if (!v) return v;
    return std::max(0.0, *v - d);
  };
  return {f(p.width, dw), f(p.height, dh)};
}

class PaddingNode : public KindedModifier<PaddingNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  PaddingNode(View c, EdgeInsets i) : KindedModifier(std::move(c)), insets(i) {}
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    Size s = el.children[0]->measure(shrink(p, insets.horizontal(), insets.vertical()));
    return {s.width + insets.horizontal(), s.height + insets.vertical()};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    el.children[0]->place(Rect(r.x + insets.leading, r.y + insets.top, std::max(0.0, r.width - insets.horizontal()),
                               std::max(0.0, r.height - insets.vertical())));
  }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    auto b = el.children[0]->node->firstBaseline(*el.children[0], {s.width - insets.horizontal(), s.height - insets.vertical()});
    return b ? std::optional<double>(*b + insets.top) : std::nullopt;
  }
  std::optional<double> lastBaseline(Element& el, Size s) const override {
    auto b = el.children[0]->node->lastBaseline(*el.children[0], {s.width - insets.horizontal(), s.height - insets.vertical()});
    return b ? std::optional<double>(*b + insets.top) : std::nullopt;
  }
  const char* debugName() const override { return "Padding"; }
  EdgeInsets insets;
};

class FixedFrameNode : public KindedModifier<FixedFrameNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  FixedFrameNode(View c, std::optional<double> w, std::optional<double> h, Alignment a)
      : KindedModifier(std::move(c)), width(w), height(h), alignment(a) {}
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    if (width && height) {
      el.children[0]->measure({*width, *height});
      return {*width, *height};
    }
    Size c = el.children[0]->measure({width ? width : p.width, height ? height : p.height});
    return {width.value_or(c.width), height.value_or(c.height)};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    Size c = el.children[0]->measure({width.value_or(r.width), height.value_or(r.height)});
    el.children[0]->place(Rect(alignedOrigin(r, c, alignment), c));
  }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    Size c = el.children[0]->measure(s);
    auto b = el.children[0]->node->firstBaseline(*el.children[0], c);
    return b ? std::optional<double>(*b + alignOffset(alignment.vertical, s.height, c.height)) : std::nullopt;
  }
  std::optional<double> lastBaseline(Element& el, Size s) const override {
    Size c = el.children[0]->measure(s);
    auto b = el.children[0]->node->lastBaseline(*el.children[0], c);
    return b ? std::optional<double>(*b + alignOffset(alignment.vertical, s.height, c.height)) : std::nullopt;
  }
  const char* debugName() const override { return "Frame"; }
  std::optional<double> width, height;
  Alignment alignment;
};

class FlexFrameNode : public KindedModifier<FlexFrameNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  FlexFrameNode(View c, FrameBounds b) : KindedModifier(std::move(c)), b(b) {}
  static std::optional<double> childProposal(std::optional<double> p, std::optional<double> mn,
                                             std::optional<double> ideal, std::optional<double> mx) {
    if (!p) return ideal ? ideal : p;
    double v = *p;
    if (mx) v = std::min(v, *mx);
    if (mn) v = std::max(v, *mn);
    return v;
  }
  static double result(std::optional<double> p, double child, std::optional<double> mn, std::optional<double> ideal,
                       std::optional<double> mx) {
    if (!mn && !mx) return ideal && !p ? *ideal : child;
    double v = p ? *p : ideal.value_or(child);
    double r;
    if (mn && mx) r = std::max(*mn, std::min(*mx, v));
    else if (mx) r = std::min(*mx, std::max(child, v));  // grows toward the offer, up to the bound
    else r = std::max(*mn, std::min(child, v));            // shrinks with the offer, down to the bound
    if (std::isinf(r)) r = std::max(child, mn.value_or(0));  // offering infinity never makes a frame infinite
    return r;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    ProposedSize cp{childProposal(p.width, b.minWidth, b.idealWidth, b.maxWidth),
                    childProposal(p.height, b.minHeight, b.idealHeight, b.maxHeight)};
    Size c = el.children[0]->measure(cp);
    return {result(p.width, c.width, b.minWidth, b.idealWidth, b.maxWidth),
            result(p.height, c.height, b.minHeight, b.idealHeight, b.maxHeight)};
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    ProposedSize cp{childProposal(r.width, b.minWidth, b.idealWidth, b.maxWidth),
                    childProposal(r.height, b.minHeight, b.idealHeight, b.maxHeight)};
    Size c = el.children[0]->measure(cp);
    el.children[0]->place(Rect(alignedOrigin(r, c, b.alignment), c));
  }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    Size c = el.children[0]->measure(s);
    auto bl = el.children[0]->node->firstBaseline(*el.children[0], c);
    return bl ? std::optional<double>(*bl + alignOffset(b.alignment.vertical, s.height, c.height)) : std::nullopt;
  }
  const char* debugName() const override { return "FlexFrame"; }
  FrameBounds b;
};

class FixedSizeNode : public KindedModifier<FixedSizeNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  FixedSizeNode(View c, bool h, bool v) : KindedModifier(std::move(c)), h(h), v(v) {}
  ProposedSize adjust(ProposedSize p) const {
    if (h) p.width.reset();
    if (v) p.height.reset();
    return p;
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return el.children[0]->measure(adjust(p)); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    Size c = el.children[0]->measure(adjust(r.size()));
    el.children[0]->place(Rect(alignedOrigin(r, c, Alignment::center()), c));
  }
  bool h, v;
};

struct OffsetSlot : ElementSlot {
  Animated<Point> offset;
};

class OffsetNode : public KindedModifier<OffsetNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  OffsetNode(View c, Point o) : KindedModifier(std::move(c)), offset(o) {}
  void update(Element& el) const override {
    auto& s = el.slotAs<OffsetSlot>();
    animationStarted(el, s.offset.set(offset, currentTransactionAnimation(), el.host.now()), AnimationReach::layout);
    ModifierNode::update(el);
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    Point o = el.slotAs<OffsetSlot>().offset.value(el.host.now());
    el.children[0]->place(r.offsetBy(o.x, o.y));
  }
  Point offset;
};

class PositionNode : public KindedModifier<PositionNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  PositionNode(View c, Point at) : KindedModifier(std::move(c)), at(at) {}
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    el.children[0]->measure(p);
    return p.replacingUnspecified();
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    Size c = el.children[0]->measure(r.size());
    el.children[0]->place(Rect(r.x + at.x - c.width / 2, r.y + at.y - c.height / 2, c.width, c.height));
  }
  Point at;
};

class PriorityNode : public KindedModifier<PriorityNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  PriorityNode(View c, double p) : KindedModifier(std::move(c)), priority(p) {}
  double layoutPriority() const override { return priority; }
  double priority;
};

class AspectRatioNode : public KindedModifier<AspectRatioNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  AspectRatioNode(View c, std::optional<double> r, bool fill) : KindedModifier(std::move(c)), ratio(r), fill(fill) {}
  Size fit(Element& el, ProposedSize p) const {
    double r = ratio.value_or(0);
    if (r <= 0) {
      Size ideal = el.children[0]->measure(ProposedSize());
      r = ideal.height > 0 ? ideal.width / ideal.height : 1;
    }
    if (!p.width && !p.height) {
      Size ideal = el.children[0]->measure(ProposedSize());
      return {ideal.width, ideal.width / r};
    }
    double w = p.width.value_or(infinity), h = p.height.value_or(infinity);
    if (std::isinf(w) && std::isinf(h)) return {w, h};
    double byW = w / r;  // height if width governs
    bool useWidth = fill ? byW >= h : byW <= h;
    if (std::isinf(h)) useWidth = true;
    if (std::isinf(w)) useWidth = false;
    return useWidth ? Size{w, byW} : Size{h * r, h};
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override {
    Size s = fit(el, p);
    return el.children[0]->measure(s);
  }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    Size c = el.children[0]->measure(fit(el, r.size()));
    el.children[0]->place(Rect(alignedOrigin(r, c, Alignment::center()), c));
  }
  std::optional<double> ratio;
  bool fill;
};

// Background (layer painted first) or overlay (painted last); the content decides the size.
class LayerNode : public ViewNode {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  LayerNode(View c, View l, Alignment a, bool behind) : content(std::move(c)), layer(std::move(l)), alignment(a), behind(behind) {}
  const void* kind() const override { return behind ? kindOf<struct BackgroundTag>() : kindOf<struct OverlayTag>(); }
  size_t contentIndex() const { return behind ? 1 : 0; }
  void update(Element& el) const override {
    if (behind) el.reconcileChildren({layer, content}); else el.reconcileChildren({content, layer});
  }
  Size sizeThatFits(Element& el, ProposedSize p) const override { return el.children[contentIndex()]->measure(p); }
  void place(Element& el, const Rect& r) const override {
    el.frame = r;
    el.children[contentIndex()]->place(r);
    Element& l = *el.children[1 - contentIndex()];
    Size ls = l.measure(r.size());
    l.place(Rect(alignedOrigin(r, ls, alignment), ls));
  }
  std::optional<double> firstBaseline(Element& el, Size s) const override {
    auto& c = *el.children[contentIndex()];
    return c.node->firstBaseline(c, s);
  }
  std::optional<double> lastBaseline(Element& el, Size s) const override {
    auto& c = *el.children[contentIndex()];
    return c.node->lastBaseline(c, s);
  }
  double layoutPriority() const override { return content.node()->layoutPriority(); }
  bool isSpacer() const override { return content.node()->isSpacer(); }
  const char* debugName() const override { return behind ? "Background" : "Overlay"; }
  View content, layer;
  Alignment alignment;
  bool behind;
};

// Each pixel of `picture` times the alpha of the same pixel of `mask` (both premultiplied, of one
// size), in the raster engine's byte arithmetic, alike wherever the pixel lies.
void keepWithinMask(QImage& picture, const QImage& mask) {
  const int width = picture.width(), height = picture.height();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    const auto* m = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = m[x] >> 24;
      if (a != 255) row[x] = a ? pixels::byteMul(row[x], a) : 0;
    }
  }
}

// A small rounded shape no wider than four of its corners is mostly corners and edges: it is
// pictured whole, one paint of what it holds, rather than once for each corner and edge (a chart's
// bars, a pill). A large one (a ticker's band) keeps the pictures to its corners, its middle
// painted straight into the window.
bool picturedWhole(const Rect& frame, double radius) {
  constexpr double kLargestArea = 64 * 64;
  return std::min(frame.width, frame.height) <= 4 * (2 * radius + 1) && frame.width * frame.height <= kLargestArea;
}

class ClipNode : public KindedModifier<ClipNode> {
 public:
  ClipNode(View c, Shape s) : KindedModifier(std::move(c)), shape(std::move(s)) {}
  bool paintsLike(const ViewNode& shown) const override {
    const Shape& o = static_cast<const ClipNode&>(shown).shape;
    // A custom path is a function: nothing tells whether it clips the same.
    return shape.kind != Shape::Kind::custom && o.kind == shape.kind && o.radii == shape.radii && o.style == shape.style &&
           o.insetAmount == shape.insetAmount && o.trimFrom == shape.trimFrom && o.trimTo == shape.trimTo;
  }
  bool clipsContent() const override { return true; }
  // A rounded frame on whole device pixels clips a paint that keeps clear of its corners as the
  // frame does: a rectangle, which the painter applies far more cheaply than a path (a strip
  // painted again under a rounded panel on every frame).
  bool clipsAsItsFrame(const Element& el, const Painter& p) const {
    if ((shape.kind != Shape::Kind::roundedRectangle && shape.kind != Shape::Kind::unevenRounded) || shape.insetAmount != 0 ||
        shape.trimFrom != 0 || shape.trimTo != 1)
      return false;
    const QTransform t = p.q.combinedTransform();
    if (t.type() > QTransform::TxTranslate) return false;
    const QRectF device = t.mapRect(toQRect(el.frame));
    auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(device.left()) || !whole(device.top()) || !whole(device.right()) || !whole(device.bottom())) return false;
    // Where the painter may draw at all: what it is clipped to.
    if (!p.q.hasClipping()) return false;
    const QRectF clip = p.q.clipBoundingRect();
    const Rect shown = Rect(clip.x(), clip.y(), clip.width(), clip.height()).intersected(el.frame);
    const double radius = *shape.cornerRadius(el.frame);
    return shown.isEmpty() || (!picturedWhole(el.frame, radius) && !meetsCorners(el.frame, 2 * radius + 1, shown));
  }
  // Whether what the painter may draw lies inside the shape, a device pixel clear of its edges
  // and clear of its corners: clipping to it changes nothing (a small part of a row painted again,
  // a pulsing dot's), and leaving the painter's clip a rectangle keeps the straight drawing.
  bool paintsInside(const Element& el, const Painter& p) const {
    if (!p.q.hasClipping() || shape.trimFrom != 0 || shape.trimTo != 1) return false;
    const Rect f = el.frame.insetBy(shape.insetAmount, shape.insetAmount);
    const std::optional<double> radius = shape.cornerRadius(f);
    if (!radius) return false;
    const QTransform t = p.q.combinedTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return false;
    const double pixel = 1 / std::min(t.m11(), t.m22());
    const QRectF c = p.q.clipBoundingRect();
    const Rect clip(c.x(), c.y(), c.width(), c.height());
    if (!f.insetBy(pixel, pixel).contains(clip)) return false;
    // The corners as paintCutAtCorners cuts them.
    return *radius <= 0 || (!picturedWhole(f, *radius) && !meetsCorners(f, 2 * *radius + std::max(pixel, 1.0), clip));
  }
  void paint(Element& el, Painter& p) const override {
    p.q.save();
    p.q.setRenderHint(QPainter::Antialiasing, true);
    Rect saved = p.visible;
    p.visible = p.visible.intersected(el.frame);
    if (p.visible.isEmpty()) {
      // Nothing shows.
    } else if (paintsInside(el, p)) {
      el.children[0]->paint(p);
    } else if ((shape.kind == Shape::Kind::rectangle && shape.insetAmount == 0) || clipsAsItsFrame(el, p)) {
      p.q.setClipRect(toQRect(el.frame), Qt::IntersectClip);
      el.children[0]->paint(p);
    } else if (!paintCutAtCorners(el, p)) {
      p.q.setClipPath(shape.path(el.frame), Qt::IntersectClip);
      const bool byPath = std::exchange(p.clippedByPath, true);
      el.children[0]->paint(p);
      p.clippedByPath = byPath;
    }
    p.visible = saved;
    p.q.restore();
  }
  // A rounded shape cuts what it holds by its path only near its corners (and, off whole points,
  // along its edges), and by whole-point rectangles elsewhere. The raster engine blends through an
  // antialiased clip path a level or so apart from through rectangles, so each pixel must be
  // clipped the same way whatever part of the shape a paint covers: a strip painted again clear of
  // the corners (clipsAsItsFrame, paintsInside) and a whole repaint then agree to the pixel.
  bool paintCutAtCorners(Element& el, Painter& p) const {
    if (shape.trimFrom != 0 || shape.trimTo != 1) return false;
    const Rect f = el.frame.insetBy(shape.insetAmount, shape.insetAmount);
    const std::optional<double> radius = shape.cornerRadius(f);
    if (!radius || *radius <= 0) return false;
    const QTransform t = p.q.combinedTransform();
    const double scale = t.m11();
    if (t.type() > QTransform::TxScale || scale <= 0 || std::abs(scale - t.m22()) > 1e-9 || std::abs(scale - std::round(scale)) > 1e-9)
      return false;
    // In whole points of the world, which are whole device pixels at a whole scale.
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    // An edge off them is pictured along its length, a point deep; one on them is not.
    auto inset = [&](double edge) { return whole(edge) ? 0.0 : 1.0; };
    const int x0 = int(std::ceil(f.x + inset(f.x) - 1e-6)), y0 = int(std::ceil(f.y + inset(f.y) - 1e-6));
    const int x1 = int(std::floor(f.maxX() - inset(f.maxX()) + 1e-6)), y1 = int(std::floor(f.maxY() - inset(f.maxY()) + 1e-6));
    if (x1 <= x0 || y1 <= y0) return false;
    const double side = 2 * *radius + 1;
    QRegion plain;
    if (!picturedWhole(f, *radius)) plain = QRect(x0, y0, x1 - x0, y1 - y0);
    for (const Rect& k : {Rect(f.x, f.y, side, side), Rect(f.maxX() - side, f.y, side, side), Rect(f.x, f.maxY() - side, side, side),
                          Rect(f.maxX() - side, f.maxY() - side, side, side)})
      plain -= QRegion(toQRect(k).toAlignedRect());
    const QRegion rest = QRegion(toQRect(f).toAlignedRect()) - plain;
    // Only the parts the painter lets through are painted.
    const QRect shown = p.q.hasClipping() ? p.q.clipBoundingRect().toAlignedRect() : toQRect(f).toAlignedRect();
    if (plain.intersects(shown)) {
      p.q.save();
      p.q.setClipRegion(plain, Qt::IntersectClip);
      el.children[0]->paint(p);
      p.q.restore();
    }
    // Near the corners the content is drawn whole into a picture of that part, cut by the shape
    // there and laid over: a clip path would blend each pixel by where the painter's other clips
    // (a window's update region) meet it, so a strip painted again would not match the whole.
    for (const QRect& part : rest) {
      // Only what shows: the edge strips of a tall panel (a long table's) run its whole height.
      const QRect r = part.intersected(shown);
      if (r.isEmpty()) continue;
      const QRect pixels = t.mapRect(QRectF(r)).toAlignedRect();
      // Painted a device pixel wider all round: the raster engine fills an image's last column
      // and row a level short of whole, which a part's edge inside the shape must not show.
      const QRect around = pixels.adjusted(-1, -1, 1, 1);
      const double pixel = 1 / scale;
      const Rect reach = Rect(r.x(), r.y(), r.width(), r.height()).insetBy(-pixel, -pixel);
      QImage picture = paintToDevicePixels(*el.children[0], p, t, around, p.visible.intersected(reach));
      // Cut by the shape: a mask of it over the whole picture, so what lies outside goes too.
      keepWithinMask(picture, clipMaskOf(shape, el.frame, t, around));
      picture = picture.copy(QRect(QPoint(1, 1), pixels.size()));
      // Laid by hand where the window's pixels allow: the raster engine blends a pixel a level
      // apart by where it falls in its run, and a part painted again starts its runs elsewhere.
      // Under a clip of several rectangles too (a rounded panel's plain part), unless one blends.
      if (!layImageStraight(p.q, QRectF(r), picture, !p.clippedByPath)) p.q.drawImage(QRectF(r), picture);
    }
    return true;
  }
  Shape shape;
};

struct ScalarSlot : ElementSlot {
  Animated<double> a, b;
};

class OpacityNode : public KindedModifier<OpacityNode> {
 public:
  OpacityNode(View c, double o) : KindedModifier(std::move(c)), opacity(o) {}
  void update(Element& el) const override {
    auto& s = el.slotAs<ScalarSlot>();
    animationStarted(el, s.a.set(opacity, currentTransactionAnimation(), el.host.now()), AnimationReach::paint);
    ModifierNode::update(el);
  }
  double paintOpacity(Element& el, double time) const override { return el.slotAs<ScalarSlot>().a.value(time); }
  bool paintsLike(const ViewNode& shown) const override { return static_cast<const OpacityNode&>(shown).opacity == opacity; }
  void paint(Element& el, Painter& p) const override {
    double o = el.slotAs<ScalarSlot>().a.value(p.time);
    if (o <= 0.001) return;
    p.q.save();
    p.q.setOpacity(p.q.opacity() * std::min(o, 1.0));
    el.children[0]->paint(p);
    p.q.restore();
  }
  double opacity;
};

class TransformNode : public KindedModifier<TransformNode> {
 public:
  TransformNode(View c, double sx, double sy, double degrees, UnitPoint anchor)
      : KindedModifier(std::move(c)), sx(sx), sy(sy), degrees(degrees), anchor(anchor) {}
  struct Values {
    double x = 1, y = 1, degrees = 0;
    bool identity() const { return x == 1 && y == 1 && degrees == 0; }
  };
  struct Slot : ElementSlot {
    Animated<double> sx, sy, rot;
    // What the last paint drew with: the next frame's damage covers where that drew as well.
    std::optional<Values> painted;
  };
  void update(Element& el) const override {
    auto& s = el.slotAs<Slot>();
    auto a = currentTransactionAnimation();
    double now = el.host.now();
    animationStarted(el, s.sx.set(sx, a, now), AnimationReach::paint);
    animationStarted(el, s.sy.set(sy, a, now), AnimationReach::paint);
    animationStarted(el, s.rot.set(degrees, a, now), AnimationReach::paint);
    ModifierNode::update(el);
  }
  void paint(Element& el, Painter& p) const override {
    auto& s = el.slotAs<Slot>();
    double x = s.sx.value(p.time), y = s.sy.value(p.time), r = s.rot.value(p.time);
    s.painted = Values{x, y, r};
    if (s.painted->identity()) { el.children[0]->paint(p); return; }
    Point a = anchor.in(el.frame);
    p.q.save();
    p.q.translate(a.x, a.y);
    if (r != 0) p.q.rotate(r);
    p.q.scale(x, y);
    p.q.translate(-a.x, -a.y);
    bool cull = p.cull;
    p.cull = false;
    el.children[0]->paint(p);
    p.cull = cull;
    p.q.restore();
  }
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const TransformNode&>(shown);
    return o.sx == sx && o.sy == sy && o.degrees == degrees && o.anchor == anchor;
  }
  // How far outside its frame the scaled or turned content draws: with the values it shows now and
  // those it was last painted with, the frames under it grown by what each draws outside them, as
  // transformed about the anchor. A subtree too large to measure may draw anywhere within its size
  // around the frame.
  double paintReach(const Element& el) const override {
    const auto* s = static_cast<const Slot*>(el.slot.get());
    std::vector<Values> shown;
    if (s) {
      const double now = el.host.now();
      shown.push_back({s->sx.value(now), s->sy.value(now), s->rot.value(now)});
      if (s->painted) shown.push_back(*s->painted);
    } else {
      shown.push_back({sx, sy, degrees});
    }
    if (std::all_of(shown.begin(), shown.end(), [](const Values& v) { return v.identity(); })) return 0;
    int budget = kMeasuredElements;
    std::optional<Rect> drawn = el.frame;
    for (const auto& c : el.children)
      if (drawn) drawn = unitedExtent(*drawn, *c, budget);
    if (!drawn) {
      double most = 1;
      for (const Values& v : shown) most = std::max({most, std::abs(v.x), std::abs(v.y)});
      return std::max(el.frame.width, el.frame.height) * most;
    }
    const Point a = anchor.in(el.frame);
    double reach = 0;
    for (const Values& v : shown) {
      QTransform t;
      t.translate(a.x, a.y);
      t.rotate(v.degrees);
      t.scale(v.x, v.y);
      t.translate(-a.x, -a.y);
      const QRectF b = t.mapRect(toQRect(*drawn));
      reach = std::max({reach, el.frame.x - b.left(), b.right() - el.frame.maxX(), el.frame.y - b.top(),
                        b.bottom() - el.frame.maxY()});
    }
    return std::ceil(reach);
  }
  // Elements measured under a transform before its reach falls back to the whole size.
  static constexpr int kMeasuredElements = 64;
  // `r` united with where `e` and its subtree draw in layout coordinates; nullopt past `budget`.
  static std::optional<Rect> unitedExtent(const Rect& r, const Element& e, int& budget) {
    if (--budget < 0) return std::nullopt;
    const double reach = e.node ? e.node->paintReach(e) : 0;
    std::optional<Rect> out = r.united(e.frame.insetBy(-reach, -reach));
    for (const auto& c : e.children)
      if (out) out = unitedExtent(*out, *c, budget);
    return out;
  }
  double sx, sy, degrees;
  UnitPoint anchor;
};

struct ImageCacheSlot : ElementSlot {
  QImage image;
  Rect area;
  bool valid = false;
};

// The shadow of a content, kept while its inputs stay the same: the content's silhouette (its
// alpha at the painted size and scale), the colour and the radius. A parent that rebuilds (a
// timeline ticking beside it, a hover) describes the same shadow again; comparing the content's
// alpha costs far less than blurring it again. The offset only moves the picture. As before, what
// changes under the content without the view being described again (an animation running inside
// a large card) does not make a new shadow: comparing on every frame would cost a paint of the
// whole content each time.
struct ShadowSlot : ElementSlot {
  QImage silhouette;  // Alpha8, what `image` was blurred from
  QImage image;
  Color color;
  double radius = -1;
  double scale = 0;
  Size size;
  bool contentMayHaveChanged = true;
};

class ShadowNode : public KindedModifier<ShadowNode> {
 public:
  ShadowNode(View c, ShadowStyle s) : KindedModifier(std::move(c)), style(s) {}
  void update(Element& el) const override {
    el.slotAs<ShadowSlot>().contentMayHaveChanged = true;
    ModifierNode::update(el);
  }
  void paint(Element& el, Painter& p) const override {
    if (!style.color.isClear()) {
      std::optional<ShadowSlot> made;  // a fresh repaint's, beside the window's
      auto& cache = el.host.isPaintingFresh() ? made.emplace() : el.slotAs<ShadowSlot>();
      double margin = std::ceil(style.radius * 2 + 2);
      double scale = std::max(1.0, p.q.transform().m11());
      // Whole pixels wide and high at this scale, so that where the shadow lands on whole device
      // pixels its picture is copied rather than resampled (the size stays put while it moves).
      auto wholePixels = [scale](double points) { return std::ceil(points * scale - 1e-6) / scale; };
      Rect area(el.frame.x - margin, el.frame.y - margin, wholePixels(el.frame.width + 2 * margin),
                wholePixels(el.frame.height + 2 * margin));
      const Size pixels{std::ceil(area.width * scale - 1e-6), std::ceil(area.height * scale - 1e-6)};
      const bool sameLook = !cache.image.isNull() && cache.size == pixels && cache.scale == scale &&
                            cache.color == style.color && cache.radius == style.radius;
      if (!sameLook || cache.contentMayHaveChanged) {
        QImage content = paintToImage(*el.children[0], area, scale, p.time);
        QImage silhouette = content.convertToFormat(QImage::Format_Alpha8);
        if (!sameLook || silhouette != cache.silhouette) {
          cache.image = shadowImage(content, style.radius * scale, style.color);
          cache.silhouette = std::move(silhouette);
          cache.size = pixels;
          cache.scale = scale;
          cache.color = style.color;
          cache.radius = style.radius;
        }
        cache.contentMayHaveChanged = false;
      }
      drawImagePixelAligned(p.q, QRectF(area.x + style.x, area.y + style.y, area.width, area.height), cache.image);
    }
    el.children[0]->paint(p);
  }
  double paintReach(const Element&) const override {
    return std::ceil(style.radius * 2 + 2) + std::abs(style.x) + std::abs(style.y) + 1;
  }
  bool paintsFromContent() const override { return true; }
  bool paintsLike(const ViewNode& shown) const override { return static_cast<const ShadowNode&>(shown).style == style; }
  ShadowStyle style;
};

class BlurNode : public KindedModifier<BlurNode> {
 public:
  BlurNode(View c, double r) : KindedModifier(std::move(c)), radius(r) {}
  void update(Element& el) const override {
    el.slotAs<ImageCacheSlot>().valid = false;
    ModifierNode::update(el);
  }
  void paint(Element& el, Painter& p) const override {
    if (radius <= 0) { el.children[0]->paint(p); return; }
    std::optional<ImageCacheSlot> made;  // a fresh repaint's, beside the window's
    auto& cache = el.host.isPaintingFresh() ? made.emplace() : el.slotAs<ImageCacheSlot>();
    double margin = std::ceil(radius * 2);
    Rect area(el.frame.x - margin, el.frame.y - margin, el.frame.width + 2 * margin, el.frame.height + 2 * margin);
    if (!cache.valid || cache.area.size() != area.size()) {
      QImage img = paintToImage(*el.children[0], area, 1, p.time);
      gaussianBlur(img, radius);
      cache.image = img;
      cache.valid = true;
    }
    cache.area = area;
    p.q.drawImage(toQRect(area), cache.image);
  }
  double paintReach(const Element&) const override { return std::ceil(radius * 2) + 1; }
  bool paintsFromContent() const override { return true; }
  double radius;
};

// The pictures of a colour effect, kept while what they depend on stays the same.
struct ColorEffectSlot : ElementSlot {
  QImage image;
  Rect area;
  double scale = 0;
  std::optional<Color> fill;
  std::vector<EffectArgument> arguments;
  bool valid = false;
  // Made on the device's own pixels: where in the first of them the frame's corner falls.
  std::optional<QPointF> onPixelsAt;
};

std::vector<effects::Argument> effectArguments(const std::vector<EffectArgument>& in) {
  std::vector<effects::Argument> out;
  out.reserve(in.size());
  for (const auto& a : in) {
    if (auto* d = std::get_if<double>(&a)) out.emplace_back(float(*d));
    else if (auto* s = std::get_if<Size>(&a)) out.emplace_back(effects::Float2{float(s->width), float(s->height)});
    else out.emplace_back(std::get<Color>(a).toQColor());
  }
  return out;
}

class ColorEffectNode : public KindedModifier<ColorEffectNode> {
 public:
  ColorEffectNode(View c, std::string n, std::vector<EffectArgument> a)
      : KindedModifier(std::move(c)), name(std::move(n)), arguments(std::move(a)) {}
  void update(Element& el) const override {
    auto& cache = el.slotAs<ColorEffectSlot>();
    // Over a flat fill the picture depends only on what paint() compares; other content may have
    // changed in any way, so its picture is made again.
    if (!flatColor(el) || cache.arguments != arguments) cache.valid = false;
    cache.arguments = arguments;
    ModifierNode::update(el);
  }
  void paint(Element& el, Painter& p) const override {
    if (!effects::isKnown(name)) return el.children[0]->paint(p);
    std::optional<ColorEffectSlot> made;  // a fresh repaint's, beside the window's
    auto& cache = el.host.isPaintingFresh() ? made.emplace() : el.slotAs<ColorEffectSlot>();
    const QTransform t = p.q.worldTransform();
    const double deviceRatio = p.q.device() ? p.q.device()->devicePixelRatioF() : 1.0;
    const double scale = std::max(1.0, std::hypot(t.m11(), t.m12()) * deviceRatio);
    const std::optional<Color> fill = flatColor(el);
    // Content that is not a plain fill is painted on the very device pixels it is laid on, as
    // painting it there would: a picture of it drawn at a fraction of a pixel is sampled between
    // pixels, stepped from where each run of them starts, so a strip painted again would not
    // show what the whole paint showed.
    std::optional<QRect> pixels;
    std::optional<QPointF> onPixelsAt;
    if (!fill && deviceRatio == 1 && !p.q.viewTransformEnabled() && t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
      const QRectF device = t.mapRect(toQRect(el.frame));
      pixels = device.toAlignedRect();
      onPixelsAt = device.topLeft() - QPointF(pixels->topLeft());
    }
    if (!cache.valid || cache.area.size() != el.frame.size() || cache.scale != scale || cache.fill != fill ||
        cache.onPixelsAt != onPixelsAt || (pixels && cache.image.size() != pixels->size())) {
      const auto args = effectArguments(arguments);
      if (pixels) {
        const QRectF area = t.inverted().mapRect(QRectF(*pixels));
        cache.image = paintToDevicePixels(*el.children[0], p, t, *pixels, Rect(area.x(), area.y(), area.width(), area.height()));
        if (!effects::apply(name, cache.image, args, scale)) cache.image = QImage();
      } else if (fill) {
        const QSize pixels(std::max(1, int(std::ceil(el.frame.width * scale))),
                           std::max(1, int(std::ceil(el.frame.height * scale))));
        cache.image = effects::filled(name, pixels, fill->toQColor(), args, scale);
      } else {
        cache.image = paintToImage(*el.children[0], el.frame, scale, p.time);
        cache.image.setDevicePixelRatio(scale);
        if (!effects::apply(name, cache.image, args, scale)) cache.image = QImage();
      }
      cache.scale = scale;
      cache.fill = fill;
      cache.onPixelsAt = onPixelsAt;
      cache.valid = !cache.image.isNull();
    }
    cache.area = el.frame;
    if (!cache.valid) return el.children[0]->paint(p);
    if (pixels) return drawImagePixelAligned(p.q, t.inverted().mapRect(QRectF(*pixels)), cache.image);
    // A smooth picture made at a reduced size is enlarged across the worker pool where it can.
    const bool reduced = fill && cache.image.width() < int(std::ceil(el.frame.width * scale));
    if (reduced && effects::drawEnlarged(p.q, toQRect(el.frame), cache.image)) return;
    drawImagePixelAligned(p.q, toQRect(el.frame), cache.image);
  }
  // The colour of a content that is a plain colour fill.
  static std::optional<Color> flatColor(const Element& el) {
    if (el.children.empty() || !el.children[0]->node) return std::nullopt;
    const ShapeStyle* style = el.children[0]->node->flatFill();
    if (!style || !style->color()) return std::nullopt;
    return *style->color();
  }
  bool paintsFromContent() const override { return true; }
  std::string name;
  std::vector<EffectArgument> arguments;
};

class BlendNode : public KindedModifier<BlendNode> {
 public:
  BlendNode(View c, BlendMode m) : KindedModifier(std::move(c)), mode(m) {}
  void paint(Element& el, Painter& p) const override {
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    switch (mode) {
      case BlendMode::normal: break;
      case BlendMode::plusLighter: m = QPainter::CompositionMode_Plus; break;
      case BlendMode::multiply: m = QPainter::CompositionMode_Multiply; break;
      case BlendMode::screen: m = QPainter::CompositionMode_Screen; break;
      case BlendMode::overlay: m = QPainter::CompositionMode_Overlay; break;
      case BlendMode::darken: m = QPainter::CompositionMode_Darken; break;
      case BlendMode::lighten: m = QPainter::CompositionMode_Lighten; break;
      case BlendMode::difference: m = QPainter::CompositionMode_Difference; break;
    }
    p.q.save();
    p.q.setCompositionMode(m);
    el.children[0]->paint(p);
    p.q.restore();
  }
  BlendMode mode;
};

class HiddenNode : public KindedModifier<HiddenNode> {
 public:
  using KindedModifier::KindedModifier;
  double paintOpacity(Element&, double) const override { return 0; }
  void paint(Element&, Painter&) const override {}
  void update(Element& el) const override {
    el.hitTestingDisabled = true;
    ModifierNode::update(el);
  }
};

class IdNode : public KindedModifier<IdNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  IdNode(View c, uint64_t id) : KindedModifier(std::move(c)), id(id) {}
  uint64_t explicitId() const override { return id; }
  uint64_t id;
};

class HitTestNode : public KindedModifier<HitTestNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  HitTestNode(View c, bool enabled) : KindedModifier(std::move(c)), enabled(enabled) {}
  void update(Element& el) const override {
    el.hitTestingDisabled = !enabled;
    ModifierNode::update(el);
  }
  bool enabled;
};

class AccessibilityNode : public KindedModifier<AccessibilityNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  AccessibilityNode(View c, AccessibilityInfo i) : KindedModifier(std::move(c)), info(std::move(i)) {}
  const AccessibilityInfo* accessibility() const override { return &info; }
  AccessibilityInfo info;
};

class InputNode : public KindedModifier<InputNode> {
 public:
  bool paintsLike(const ViewNode&) const override { return true; }
  InputNode(View c, InputHandlers h) : KindedModifier(std::move(c)), handlers(std::move(h)) {}
  const InputHandlers* input() const override { return &handlers; }
  const char* debugName() const override { return "Input"; }
  InputHandlers handlers;
};

// Accessibility modifiers stack: each adds to what an inner one set.
View withAccessibility(const View& v, const std::function<void(AccessibilityInfo&)>& f) {
  AccessibilityInfo info;
  if (auto* a = v.node()->accessibility(); a && v.node()->kind() == kindOf<AccessibilityNode>()) {
    info = *a;
    f(info);
    auto* an = static_cast<const AccessibilityNode*>(v.node().get());
    return View(std::make_shared<AccessibilityNode>(an->content, std::move(info)));
  }
  f(info);
  return View(std::make_shared<AccessibilityNode>(v, std::move(info)));
}

View withInput(const View& v, const std::function<void(InputHandlers&)>& f) {
  InputHandlers h;
  f(h);
  return View(std::make_shared<InputNode>(v, std::move(h)));
}

View env(const View& v, std::function<void(EnvironmentValues&)> f) {
  return View(std::make_shared<EnvironmentModifierNode>(v, std::move(f)));
}

}  // namespace

// ---- View modifier methods --------------------------------------------------------------------

View View::padding(double all) const { return padding(EdgeInsets::all(all)); }
View View::padding(double h, double v) const { return padding(EdgeInsets::symmetric(h, v)); }
View View::padding(Edges e, double amount) const { return padding(EdgeInsets::edges(e, amount)); }
View View::padding(EdgeInsets insets) const { return wrapped<PaddingNode>(insets); }
View View::frame(std::optional<double> w, std::optional<double> h, Alignment a) const { return wrapped<FixedFrameNode>(w, h, a); }
View View::frame(FrameBounds b) const { return wrapped<FlexFrameNode>(b); }
View View::fixedSize(bool h, bool v) const { return wrapped<FixedSizeNode>(h, v); }
View View::offset(double x, double y) const { return wrapped<OffsetNode>(Point{x, y}); }
View View::position(double x, double y) const { return wrapped<PositionNode>(Point{x, y}); }
View View::layoutPriority(double p) const { return wrapped<PriorityNode>(p); }
View View::aspectRatio(std::optional<double> r, bool fill) const { return wrapped<AspectRatioNode>(r, fill); }

View View::background(View v, Alignment a) const { return View(std::make_shared<LayerNode>(*this, std::move(v), a, true)); }
View View::background(ShapeStyle s) const { return background(Fill(std::move(s))); }
View View::background(ShapeStyle s, const Shape& shape) const { return background(shape.fill(std::move(s))); }
View View::overlay(View v, Alignment a) const { return View(std::make_shared<LayerNode>(*this, std::move(v), a, false)); }
View View::clipShape(const Shape& s) const { return wrapped<ClipNode>(s); }
View View::clipped() const { return clipShape(Rectangle()); }
View View::cornerRadius(double r) const { return clipShape(RoundedRectangle(r, CornerStyle::circular)); }
View View::opacity(double o) const { return wrapped<OpacityNode>(o); }
View View::scaleEffect(double s, UnitPoint a) const { return wrapped<TransformNode>(s, s, 0.0, a); }
View View::scaleEffect(double sx, double sy, UnitPoint a) const { return wrapped<TransformNode>(sx, sy, 0.0, a); }
View View::rotationEffect(double d, UnitPoint a) const { return wrapped<TransformNode>(1.0, 1.0, d, a); }
View View::shadow(Color c, double r, double x, double y) const { return wrapped<ShadowNode>(ShadowStyle{c, r, x, y}); }
View View::blendMode(BlendMode m) const { return wrapped<BlendNode>(m); }
View View::hidden(bool h) const { return h ? wrapped<HiddenNode>() : *this; }

namespace {
class LaysOverOnPurposeNode : public KindedModifier<LaysOverOnPurposeNode> {
 public:
  using KindedModifier::KindedModifier;
  bool paintsLike(const ViewNode&) const override { return true; }
  bool laysOverOnPurpose() const override { return true; }
  const char* debugName() const override { return "LaysOverOnPurpose"; }
};
}  // namespace

View View::laysOverOnPurpose() const { return wrapped<LaysOverOnPurposeNode>(); }

namespace {
class CutsOnPurposeNode : public KindedModifier<CutsOnPurposeNode> {
 public:
  using KindedModifier::KindedModifier;
  bool paintsLike(const ViewNode&) const override { return true; }
  bool cutsOnPurpose() const override { return true; }
  const char* debugName() const override { return "CutsOnPurpose"; }
};
}  // namespace

View View::cutsOnPurpose() const { return wrapped<CutsOnPurposeNode>(); }
View View::colorEffect(std::string name, std::vector<EffectArgument> arguments) const {
  return wrapped<ColorEffectNode>(std::move(name), std::move(arguments));
}
View View::blur(double r) const { return wrapped<BlurNode>(r); }

View View::font(Font f) const { return env(*this, [f](EnvironmentValues& e) { e.font = f; e.fontWeight.reset(); e.bold = false; }); }
View View::fontWeight(FontWeight w) const { return env(*this, [w](EnvironmentValues& e) { e.fontWeight = w; }); }
View View::fontDesign(FontDesign d) const { return env(*this, [d](EnvironmentValues& e) { e.fontDesign = d; }); }
View View::bold(bool on) const { return env(*this, [on](EnvironmentValues& e) { e.bold = on; }); }
View View::monospacedDigit() const { return env(*this, [](EnvironmentValues& e) { e.monospacedDigit = true; }); }
View View::tracking(double t) const { return env(*this, [t](EnvironmentValues& e) { e.tracking = t; }); }
View View::foregroundStyle(ShapeStyle s) const { return env(*this, [s](EnvironmentValues& e) { e.foreground = s; }); }
View View::foregroundStyle(ShapeStyle p, ShapeStyle s) const {
  return env(*this, [p, s](EnvironmentValues& e) { e.foreground = p; e.secondaryForeground = s; });
}
View View::tint(Color c) const { return env(*this, [c](EnvironmentValues& e) { e.tint = c; }); }
View View::lineLimit(std::optional<int> n, bool reserves) const {
  return env(*this, [n, reserves](EnvironmentValues& e) { e.lineLimit = n; e.reservesLineSpace = reserves; });
}
View View::truncationMode(TruncationMode m) const { return env(*this, [m](EnvironmentValues& e) { e.truncation = m; }); }
View View::multilineTextAlignment(TextAlignment a) const { return env(*this, [a](EnvironmentValues& e) { e.multilineAlignment = a; }); }
View View::minimumScaleFactor(double f) const { return env(*this, [f](EnvironmentValues& e) { e.minimumScaleFactor = f; }); }
View View::lineSpacing(double s) const { return env(*this, [s](EnvironmentValues& e) { e.lineSpacing = s; }); }
View View::textCase(TextCase c) const { return env(*this, [c](EnvironmentValues& e) { e.textCase = c; }); }
View View::disabled(bool d) const {
  if (!d) return *this;
  return env(*this, [](EnvironmentValues& e) { e.isEnabled = false; });
}
View View::buttonStyle(std::shared_ptr<const ButtonStyle> s) const {
  return env(*this, [s](EnvironmentValues& e) { e.buttonStyle = s; });
}
View View::toggleStyle(std::shared_ptr<const ToggleStyle> s) const {
  return env(*this, [s](EnvironmentValues& e) { e.toggleStyle = s; });
}
View View::pickerStyle(PickerStyle s) const { return env(*this, [s](EnvironmentValues& e) { e.pickerStyle = s; }); }
View View::transformEnvironment(std::function<void(EnvironmentValues&)> f) const { return env(*this, std::move(f)); }
View View::reduceMotion(bool on) const { return env(*this, [on](EnvironmentValues& e) { e.reduceMotion = on; }); }

View View::id(uint64_t id) const { return wrapped<IdNode>(hashCombine(id, 0x1d)); }
View View::id(std::string_view id) const { return wrapped<IdNode>(hashCombine(std::hash<std::string_view>()(id), 0x1e)); }
View View::help(std::string text) const { return withInput(*this, [&](InputHandlers& h) { h.help = std::move(text); }); }
View View::accessibilityLabel(std::string l) const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.label = l; }); }
View View::accessibilityGroupLabel(std::string l) const {
  return withAccessibility(*this, [&](AccessibilityInfo& a) { a.groupLabel = l; });
}
View View::accessibilityValue(std::string v) const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.value = v; }); }
View View::accessibilityHint(std::string v) const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.hint = v; }); }
View View::accessibilityHidden(bool hidden) const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.hidden = hidden; }); }
View View::accessibilityCombine() const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.combine = true; }); }
View View::accessibilityIdentifier(std::string v) const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.identifier = v; }); }
View View::accessibilityAddTraits(std::string t) const { return withAccessibility(*this, [&](AccessibilityInfo& a) { a.traits.push_back(t); }); }
View View::accessibilityChildren(std::shared_ptr<const LazyAccessibilityChildren> children) const {
  return withAccessibility(*this, [&](AccessibilityInfo& a) { a.lazyChildren = std::move(children); });
}

View View::onTapGesture(std::function<void()> action) const {
  return withInput(*this, [&](InputHandlers& h) { h.tap = [action](Element&, Point, int) { if (action) action(); }; });
}
View View::onTapGesture(int count, std::function<void(Point)> action) const {
  return withInput(*this, [&](InputHandlers& h) {
    h.tapCount = count;
    h.tap = [action](Element& el, Point p, int) { if (action) action(Point{p.x - el.frame.x, p.y - el.frame.y}); };
  });
}
View View::onTapGesture(std::function<void()> action, std::function<void()> doubleClickAction) const {
  return withInput(*this, [&](InputHandlers& h) {
    h.tap = [action, doubleClickAction](Element&, Point, int clickCount) {
      if (doubleClickAction && InputHandlers::endsDoubleClick(clickCount)) doubleClickAction();
      else if (action) action();
    };
  });
}
View View::onHover(std::function<void(bool)> action) const {
  return withInput(*this, [&](InputHandlers& h) { h.hover = [action](Element&, bool in) { if (action) action(in); }; });
}
View View::onContinuousHover(std::function<void(std::optional<Point>)> action) const {
  return withInput(*this, [&](InputHandlers& h) {
    h.continuousHover = [action](Element& el, std::optional<Point> p) {
      if (!action) return;
      if (p) action(Point{p->x - el.frame.x, p->y - el.frame.y}); else action(std::nullopt);
    };
  });
}
View View::onDrag(DragHandlers d) const { return withInput(*this, [&](InputHandlers& h) { h.drag = std::move(d); }); }
View View::simultaneousDrag(DragHandlers d) const {
  return withInput(*this, [&](InputHandlers& h) { h.simultaneousDrag = std::move(d); });
}
View View::onScrollWheel(std::function<void(double, double)> action) const {
  return withInput(*this, [&](InputHandlers& h) {
    h.scroll = [action](Element&, double dx, double dy) { if (action) action(dx, dy); return true; };
  });
}
View View::onMagnify(std::function<void(double)> action) const {
  return withInput(*this, [&](InputHandlers& h) { h.magnify = [action](Element&, double s) { if (action) action(s); }; });
}
View View::onKeyPress(std::function<KeyResult(const KeyPress&)> action) const {
  return withInput(*this, [&](InputHandlers& h) {
    h.key = [action](Element&, const KeyPress& k) { return action ? action(k) : KeyResult::ignored; };
  });
}
View View::focusable(bool on) const { return withInput(*this, [&](InputHandlers& h) { h.focusable = on; }); }
View View::allowsHitTesting(bool enabled) const { return wrapped<HitTestNode>(enabled); }
View View::contentShape(const Shape&) const { return *this; }  // hit testing already uses the whole frame
View View::keyboardShortcut(KeyEquivalent key, EventModifiers mods) const {
  return withInput(*this, [&](InputHandlers& h) {
    h.shortcut = std::make_pair(key, mods);
    h.shortcutAction = [](Element& el) {
      // Activates the first tappable element inside (the button the shortcut is on).
      Element* target = nullptr;
      el.visit([&](Element& e) {
        if (target || &e == &el) return;
        if (auto* in = e.node->input(); in && in->tap) target = &e;
      });
      if (target && target->env->isEnabled) target->node->input()->tap(*target, target->frame.center(), 1);
    };
  });
}
View View::cursor(CursorShape shape) const { return withInput(*this, [&](InputHandlers& h) { h.cursor = shape; }); }

}  // namespace platform::ui
