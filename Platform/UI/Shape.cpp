#include "Platform/UI/Shape.h"
#include "Platform/UI/AnimatedElements.h"

#include <QLineF>
#include <QPolygonF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/UI/CircleStraight.h"
#include "Platform/UI/ImageOver.h"
#include "Platform/UI/Nodes.h"
#include "Platform/UI/ThinStroke.h"

namespace platform::ui {

namespace {
// How much further than its radius a corner reaches along its sides: a continuous one starts earlier.
double cornerStretch(CornerStyle style) { return style == CornerStyle::continuous ? 1.28 : 1.0; }

// A rounded corner; continuous corners start earlier and bend more gently than a circular arc.
// With `cut`, only what of the rectangle lies in it: a corner is kept where both its sides lie
// uncut (the corner as drawn whole), dropped where either side is cut.
void roundedRect(QPainterPath& p, const Rect& r, CornerRadii c, CornerStyle style, const Rect* cut = nullptr) {
  double limit = std::min(r.width, r.height) / 2;
  bool cont = style == CornerStyle::continuous;
  double k = cornerStretch(style);
  auto clampR = [&](double v) { return std::clamp(v, 0.0, cont ? limit / k : limit); };
  double tl = clampR(c.topLeading), tr = clampR(c.topTrailing), br = clampR(c.bottomTrailing), bl = clampR(c.bottomLeading);
  // Control points sit this fraction of the corner length from the corner (0.4477: a circular arc).
  double f = cont ? 0.297 : 0.4477;
  double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
  const double cl = cut ? cut->x : x0, ct = cut ? cut->y : y0, cr = cut ? cut->maxX() : x1, cb = cut ? cut->maxY() : y1;
  const bool left = cl <= x0, top = ct <= y0, right = cr >= x1, bottom = cb >= y1;
  if (left && top) p.moveTo(x0 + tl * k, y0);
  else p.moveTo(cl, ct);
  if (top && right) {
    p.lineTo(x1 - tr * k, y0);
    if (tr > 0) p.cubicTo(x1 - tr * k * f, y0, x1, y0 + tr * k * f, x1, y0 + tr * k);
  } else p.lineTo(cr, ct);
  if (right && bottom) {
    p.lineTo(x1, y1 - br * k);
    if (br > 0) p.cubicTo(x1, y1 - br * k * f, x1 - br * k * f, y1, x1 - br * k, y1);
  } else p.lineTo(cr, cb);
  if (bottom && left) {
    p.lineTo(x0 + bl * k, y1);
    if (bl > 0) p.cubicTo(x0 + bl * k * f, y1, x0, y1 - bl * k * f, x0, y1 - bl * k);
  } else p.lineTo(cl, cb);
  if (left && top) {
    p.lineTo(x0, y0 + tl * k);
    if (tl > 0) p.cubicTo(x0, y0 + tl * k * f, x0 + tl * k * f, y0, x0 + tl * k, y0);
  } else p.lineTo(cl, ct);
  p.closeSubpath();
}
}  // namespace

namespace {
// The path's segments as cubic curves (a line as the curve through its thirds) with their lengths
// and the length before each, measured once. Walking them gives the points that
// QPainterPath::pointAtPercent gives, by the same arithmetic, without measuring the whole path
// again for every point.
class SegmentWalker {
 public:
  explicit SegmentWalker(const QPainterPath& p) : total_(p.length()) {
    if (p.elementCount() == 1) lone_ = p.elementAt(0);
    const int last = p.elementCount() - 1;
    double before = 0;
    for (int i = 0; i <= last; ++i) {
      const QPainterPath::Element& e = p.elementAt(i);
      if (e.type == QPainterPath::LineToElement) {
        const QPointF a = p.elementAt(i - 1), b = e;
        const double length = QLineF(a, b).length();
        const QPointF delta = b - a;
        segments_.push_back({{a, a + delta / 3, a + 2 * delta / 3, b}, before, length, i == last});
        before += length;
      } else if (e.type == QPainterPath::CurveToElement) {
        const QPointF a = p.elementAt(i - 1), c1 = e, c2 = p.elementAt(i + 1), b = p.elementAt(i + 2);
        QPainterPath curve(a);
        curve.cubicTo(c1, c2, b);
        const double length = curve.length();
        segments_.push_back({{a, c1, c2, b}, before, length, i + 2 == last});
        before += length;
        i += 2;
      }
    }
  }
  // The point at fraction t of the length; t must not decrease between calls.
  QPointF pointAt(double t) {
    if (lone_) return *lone_;
    while (next_ < segments_.size()) {
      const Segment& s = segments_[next_];
      if (s.last || (s.before + s.length) / total_ >= t) break;
      ++next_;
    }
    if (next_ == segments_.size()) return QPointF();
    const Segment& s = segments_[next_];
    const double u = qBound(0.0, (total_ * t - s.before) / s.length, 1.0);
    const double m = 1. - u;
    auto along = [&](double p1, double p2, double p3, double p4) {
      double a = p1 * m + p2 * u, b = p2 * m + p3 * u;
      const double c = p3 * m + p4 * u;
      a = a * m + b * u;
      b = b * m + c * u;
      return a * m + b * u;
    };
    return {along(s.p[0].x(), s.p[1].x(), s.p[2].x(), s.p[3].x()), along(s.p[0].y(), s.p[1].y(), s.p[2].y(), s.p[3].y())};
  }

 private:
  struct Segment {
    QPointF p[4];
    double before = 0, length = 0;
    bool last = false;  // the path's final element: it takes every t left over
  };
  double total_;
  std::optional<QPointF> lone_;  // a path of one point is that point at every fraction
  std::vector<Segment> segments_;
  size_t next_ = 0;
};
}  // namespace

QPainterPath trimmedPath(const QPainterPath& p, double from, double to) {
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  if (from <= 0 && to >= 1) return p;
  QPainterPath out;
  if (to <= from) return out;
  SegmentWalker walker(p);
  double len = p.length();
  int steps = std::max(8, int(len * (to - from) / 2));
  steps = std::min(steps, 2000);
  for (int i = 0; i <= steps; ++i) {
    double t = from + (to - from) * double(i) / steps;
    QPointF pt = walker.pointAt(std::clamp(t, 0.0, 1.0));
    if (i == 0) out.moveTo(pt); else out.lineTo(pt);
  }
  return out;
}

QPen makePen(const QBrush& brush, const StrokeStyle& s) {
  QPen pen(brush, s.lineWidth);
  pen.setCapStyle(s.lineCap == LineCap::round ? Qt::RoundCap : s.lineCap == LineCap::square ? Qt::SquareCap : Qt::FlatCap);
  pen.setJoinStyle(s.lineJoin == LineJoin::round ? Qt::RoundJoin : s.lineJoin == LineJoin::bevel ? Qt::BevelJoin : Qt::MiterJoin);
  pen.setMiterLimit(s.miterLimit);
  if (!s.dash.empty() && s.lineWidth > 0) {
    QList<qreal> pattern;
    for (double d : s.dash) pattern.push_back(std::max(d, 0.01) / s.lineWidth);
    if (pattern.size() % 2) pattern.append(pattern);
    pen.setDashPattern(pattern);
    pen.setDashOffset(s.dashPhase / s.lineWidth);
  }
  return pen;
}

double StrokeStyle::reach(double width, bool cornerless) const {
  const bool round = (cornerless || lineJoin == LineJoin::round) && lineCap != LineCap::square;
  return width / 2 * (round ? 1.0 : std::max(std::sqrt(2.0), miterLimit));
}

QPainterPath Shape::path(const Rect& in) const {
  Rect r = in.insetBy(insetAmount, insetAmount);
  QPainterPath p;
  if (r.width < 0 || r.height < 0) return p;
  switch (kind) {
    case Kind::rectangle: p.addRect(toQRect(r)); break;
    case Kind::roundedRectangle:
    case Kind::unevenRounded: roundedRect(p, r, radii, style); break;
    case Kind::capsule: {
      double rad = std::min(r.width, r.height) / 2;
      roundedRect(p, r, {rad, rad, rad, rad}, CornerStyle::circular);
      break;
    }
    case Kind::circle: {
      double d = std::min(r.width, r.height);
      p.addEllipse(QRectF(r.midX() - d / 2, r.midY() - d / 2, d, d));
      break;
    }
    case Kind::ellipse: p.addEllipse(toQRect(r)); break;
    case Kind::custom: if (custom) p = custom(r); break;
  }
  if (trimFrom > 0 || trimTo < 1) p = trimmedPath(p, trimFrom, trimTo);
  return p;
}

namespace {

// A rounded rectangle's or a capsule's cut to about `wanted`: `r` inset, its corners, and the
// part kept, cut only across the straight edges.
struct RoundedCut {
  Rect r, cut;
  CornerRadii radii;
  CornerStyle corners;
};

// The corners a rounded rectangle or a capsule bends with in `r` (inset already applied).
std::optional<std::pair<CornerRadii, CornerStyle>> roundedCorners(const Shape& s, const Rect& r) {
  switch (s.kind) {
    case Shape::Kind::roundedRectangle:
    case Shape::Kind::unevenRounded: return std::pair{s.radii, s.style};
    case Shape::Kind::capsule: {
      const double rad = std::min(r.width, r.height) / 2;
      return std::pair{CornerRadii{rad, rad, rad, rad}, CornerStyle::circular};
    }
    default: return std::nullopt;
  }
}

std::optional<RoundedCut> roundedCut(const Shape& s, const Rect& in, const Rect& wanted) {
  if (s.trimFrom > 0 || s.trimTo < 1) return std::nullopt;
  const Rect r = in.insetBy(s.insetAmount, s.insetAmount);
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  const auto bends = roundedCorners(s, r);
  if (!bends) return std::nullopt;
  const auto [radii, corners] = *bends;
  // How far a corner reaches from the rectangle's edges (a continuous one starts earlier).
  const double limit = std::min(r.width, r.height) / 2;
  const double k = cornerStretch(corners);
  const double reach = std::min(std::max({radii.topLeading, radii.topTrailing, radii.bottomLeading, radii.bottomTrailing}) * k, limit);
  // A side is cut only across the straight edges, clear of the corners: near its own corners the
  // rectangle's edge stands, near the far ones the cut moves out to where they start.
  if (r.x + reach >= r.maxX() - reach && r.y + reach >= r.maxY() - reach) return std::nullopt;
  double cl = std::max(wanted.x, r.x), ct = std::max(wanted.y, r.y), cr = std::min(wanted.maxX(), r.maxX()),
         cb = std::min(wanted.maxY(), r.maxY());
  if (cl >= cr || ct >= cb) return std::nullopt;
  auto side = [](double& low, double& high, double from, double to, double reach) {
    if (from + reach >= to - reach) {  // no straight part across: this way uncut
      low = from, high = to;
      return;
    }
    low = low < from + reach ? from : std::min(low, to - reach);
    high = high > to - reach ? to : std::max(high, from + reach);
  };
  side(cl, cr, r.x, r.maxX(), reach);
  side(ct, cb, r.y, r.maxY(), reach);
  return RoundedCut{r, Rect(cl, ct, cr - cl, cb - ct), radii, corners};
}

}  // namespace

std::optional<QPainterPath> Shape::pathWithin(const Rect& in, const Rect& wanted) const {
  const std::optional<RoundedCut> c = roundedCut(*this, in, wanted);
  if (!c || (c->cut.x <= c->r.x && c->cut.y <= c->r.y && c->cut.maxX() >= c->r.maxX() && c->cut.maxY() >= c->r.maxY()))
    return std::nullopt;
  QPainterPath p;
  roundedRect(p, c->r, c->radii, c->corners, &c->cut);
  return p;
}

std::optional<Rect> Shape::plainPartWithin(const Rect& in, const Rect& wanted) const {
  if (trimFrom > 0 || trimTo < 1) return std::nullopt;
  const Rect r = in.insetBy(insetAmount, insetAmount);
  const Rect part = r.intersected(wanted);
  if (part.isEmpty()) return std::nullopt;
  if (kind == Kind::rectangle) return part;
  const auto bends = roundedCorners(*this, r);
  if (!bends) return std::nullopt;
  const auto [c, corners] = *bends;
  // Each corner bends within the square of its reach, and stays outside the circle that meets both
  // edges where the bend starts (a circular corner is that circle; a continuous one bends later,
  // nearer the corner). Inside that circle the shape covers every pixel as a rectangle would.
  const double limit = std::min(r.width, r.height) / 2, k = cornerStretch(corners);
  const double largest = corners == CornerStyle::continuous ? limit / k : limit;
  auto clear = [&](double radius, double cornerX, double cornerY, double px, double py) {
    const double reach = std::clamp(radius, 0.0, largest) * k;
    const double cx = cornerX + (cornerX < r.midX() ? reach : -reach), cy = cornerY + (cornerY < r.midY() ? reach : -reach);
    const bool bent = (cornerX < r.midX() ? px < cx : px > cx) && (cornerY < r.midY() ? py < cy : py > cy);
    return !bent || std::hypot(px - cx, py - cy) <= reach;
  };
  if (!clear(c.topLeading, r.x, r.y, part.x, part.y) || !clear(c.topTrailing, r.maxX(), r.y, part.maxX(), part.y) ||
      !clear(c.bottomTrailing, r.maxX(), r.maxY(), part.maxX(), part.maxY()) ||
      !clear(c.bottomLeading, r.x, r.maxY(), part.x, part.maxY()))
    return std::nullopt;
  return part;
}

std::optional<double> Shape::cornerRadius(const Rect& r) const {
  if (kind == Kind::rectangle) return 0.0;
  const auto bends = roundedCorners(*this, r);
  if (!bends) return std::nullopt;
  const CornerRadii& c = bends->first;
  return std::max({c.topLeading, c.bottomLeading, c.bottomTrailing, c.topTrailing});
}

bool meetsCorners(const Rect& frame, double side, const Rect& area) {
  const Rect& f = frame;
  for (const Rect& k : {Rect(f.x, f.y, side, side), Rect(f.maxX() - side, f.y, side, side), Rect(f.x, f.maxY() - side, side, side),
                        Rect(f.maxX() - side, f.maxY() - side, side, side)})
    if (k.intersects(area)) return true;
  return false;
}

Shape Rectangle() { return Shape{}; }
Shape RoundedRectangle(double radius, CornerStyle style) {
  Shape s;
  s.kind = Shape::Kind::roundedRectangle;
  s.radii = {radius, radius, radius, radius};
  s.style = style;
  return s;
}
Shape UnevenRoundedRectangle(CornerRadii radii, CornerStyle style) {
  Shape s;
  s.kind = Shape::Kind::unevenRounded;
  s.radii = radii;
  s.style = style;
  return s;
}
Shape Capsule(CornerStyle) { Shape s; s.kind = Shape::Kind::capsule; return s; }
Shape Circle() { Shape s; s.kind = Shape::Kind::circle; return s; }
Shape Ellipse() { Shape s; s.kind = Shape::Kind::ellipse; return s; }
Shape PathShape(std::function<QPainterPath(const Rect&)> path) {
  Shape s;
  s.kind = Shape::Kind::custom;
  s.custom = std::move(path);
  return s;
}

namespace {
struct ShapeSlot : ElementSlot {
  Animated<double> from, to;
  Animated<Color> color;
};

// The raster engine splits an antialiased shape of more than about a hundred spans over the
// worker pool it shares with the application and waits for it, which on an animation's frame
// (a pulsing status dot) costs more than the pixels. A small shape is drawn in bands of a few
// device rows instead, each too few spans to be split; a band is a clip of whole device pixels,
// so every pixel keeps the coverage it had.
constexpr int kBandRows = 4;

// The device pixels of a shape drawn in bands; empty where it is drawn at once.
QRect bandedPixels(QPainter& q, const QRectF& bounds) {
  constexpr int kLargestSide = 64;
  const QTransform toDevice = q.deviceTransform();
  const QRect pixels = toDevice.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
  if (!q.paintEngine() || q.paintEngine()->type() != QPaintEngine::Raster || !toDevice.isInvertible() ||
      pixels.height() <= kBandRows || pixels.height() > kLargestSide || pixels.width() > kLargestSide)
    return {};
  return pixels;
}

// Whether any piece of `path`, flattened, comes into `box`: a stroke within reach of nothing
// there draws nothing there.
bool outlineMeets(const QPainterPath& path, const QRectF& box) {
  for (const QPolygonF& piece : path.toSubpathPolygons()) {
    for (qsizetype i = 0; i + 1 < piece.size(); ++i) {
      const QPointF a = piece[i], b = piece[i + 1];
      if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right() ||
          std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        continue;
      // The piece's line through the box: its corners are not all on one side of it.
      const QPointF d = b - a;
      auto side = [&](QPointF c) { return d.x() * (c.y() - a.y()) - d.y() * (c.x() - a.x()); };
      const double s[4] = {side(box.topLeft()), side(box.topRight()), side(box.bottomLeft()), side(box.bottomRight())};
      if (!(std::min({s[0], s[1], s[2], s[3]}) > 0 || std::max({s[0], s[1], s[2], s[3]}) < 0)) return true;
    }
    if (piece.size() == 1 && box.contains(piece[0])) return true;
  }
  return false;
}

// The segments of `path` whose control points come into `box`, each whole and in its place, a
// run of them one subpath: within the box, their stroke lays the same coverage as the whole
// path's, which flattens, offsets and joins each segment alone, and whose segments left out add
// nothing to a row there (each crosses the row as often up as down). A piece's new ends lie
// outside the box. Not for a dashed pen, whose dashes run from each subpath's start.
QPainterPath segmentsWithin(const QPainterPath& path, const QRectF& box) {
  QPainterPath out;
  QPointF at;
  bool continuing = false;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      at = e;
      continuing = false;
      continue;
    }
    const bool curve = e.isCurveTo() && i + 2 < path.elementCount();
    const QPointF end = curve ? QPointF(path.elementAt(i + 2)) : QPointF(e);
    QRectF reach = QRectF(at, end).normalized();
    if (curve) reach = reach.united(QRectF(e, path.elementAt(i + 1)).normalized());
    // A flat segment's box has no width or height; grown a hair so that it still meets.
    if (reach.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(box)) {
      if (!continuing) out.moveTo(at);
      if (curve) out.cubicTo(e, path.elementAt(i + 1), end);
      else out.lineTo(end);
      continuing = true;
    } else {
      continuing = false;
    }
    at = end;
    if (curve) i += 2;
  }
  out.setFillRule(path.fillRule());
  return out;
}

// The painter's clip in device pixels, grown to whole ones and one more (its antialiased edge).
QRect clipOnDevice(const QPainter& q, const QTransform& toDevice) {
  return toDevice.mapRect(q.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
}

template <class Draw>
void drawSmallInBands(QPainter& q, const QRectF& bounds, const Draw& draw) {
  const QRect pixels = bandedPixels(q, bounds);
  if (pixels.isEmpty()) return draw();
  const QTransform toDevice = q.deviceTransform();
  const QTransform world = q.worldTransform();
  const QTransform straight = toDevice.inverted() * world;  // world coordinates that are device pixels
  // Bands the clip leaves out draw nothing (a part of the window painted beside the shape).
  const QRect clip = q.hasClipping() ? clipOnDevice(q, toDevice) : pixels;
  for (int y = pixels.top(); y <= pixels.bottom(); y += kBandRows) {
    if (y > clip.bottom() || y + kBandRows <= clip.top()) continue;
    q.save();
    q.setWorldTransform(straight);
    q.setClipRect(QRect(pixels.left(), y, pixels.width(), std::min(kBandRows, pixels.bottom() + 1 - y)), Qt::IntersectClip);
    q.setWorldTransform(world);
    draw();
    q.restore();
  }
}

class ShapeNode : public ViewNode {
 public:
  enum class Mode { fill, stroke, strokeBorder };
  ShapeNode(Shape s, Mode m, ShapeStyle st, StrokeStyle stroke)
      : shape(std::move(s)), mode(m), style(std::move(st)), stroke(std::move(stroke)) {}
  const void* kind() const override { return kindOf<ShapeNode>(); }
  void update(Element& el) const override {
    auto& s = el.slotAs<ShapeSlot>();
    auto anim = currentTransactionAnimation();
    double now = el.host.now();
    animationStarted(el, s.from.set(shape.trimFrom, anim, now), AnimationReach::paint);
    animationStarted(el, s.to.set(shape.trimTo, anim, now), AnimationReach::paint);
    if (auto* c = style.color()) animationStarted(el, s.color.set(*c, anim, now), AnimationReach::paint);
    el.children.clear();
  }
  Size sizeThatFits(Element&, ProposedSize p) const override { return p.replacingUnspecified(); }
  void paint(Element& el, Painter& p) const override {
    auto& s = el.slotAs<ShapeSlot>();
    Shape sh = shape;
    sh.trimFrom = s.from.value(p.time);
    sh.trimTo = s.to.value(p.time);
    ShapeStyle st = style;
    if (style.color()) st = s.color.value(p.time);
    const Rect r = el.frame;
    const QBrush brush = st.brush(r, el.env->foregroundColor(), p.q, 1, paintArea(r));
    if (paintsStraight(sh, st, r, p.q)) return;
    // A row that two parts of the window meet (a marching dash at its start, a pulsing dot at its
    // end) is painted within each on its own: within the box around both the corners and the
    // outline would be filled whole, for the few pixels that change.
    auto draw = [&] { paintWithinClip(sh, st, r, brush, p.q); };
    if (const std::optional<Rect> area = paintArea(r)) p.eachDamagePart(*area, draw);
    else draw();
  }
  void paintWithinClip(Shape sh, const ShapeStyle& st, const Rect& r, const QBrush& brush, QPainter& q) const {
    if (missesClip(sh, r, q) || outsideClip(r, q)) return;
    q.save();
    q.setRenderHint(QPainter::Antialiasing, true);
    if (mode == Mode::fill) {
      // Where the painter paints a small part of a rounded rectangle (a row under a pulsing dot or
      // a marching dash), only what of it lies a device pixel around the clip is filled. Clear of
      // the corners that is a rectangle, and a plain colour fills its whole pixels straight into the
      // window's. Otherwise it is the shape cut across its straight edges only: it costs the clip's
      // pixels rather than the whole outline's, and every pixel in the clip keeps its coverage,
      // which the rasterizer sums along each row from the left edge, and which a corner, kept whole
      // or left out, changes only under itself.
      const std::optional<Rect> clip = clipAround(q);
      const std::optional<Rect> plain = clip && st.color() ? sh.plainPartWithin(r, *clip) : std::nullopt;
      if (plain && fillStraight(q, toQRect(*plain), st.color()->toQColor())) {
        q.restore();
        return;
      }
      if (const std::optional<QPainterPath> middle = clip ? sh.pathWithin(r, *clip) : std::nullopt) {
        q.fillPath(*middle, brush);
        q.restore();
        return;
      }
      const QPainterPath path = sh.path(r);
      drawSmallInBands(q, path.boundingRect(), [&] { q.fillPath(path, brush); });
    } else {
      sh.insetAmount = pathInset(sh);
      const QPainterPath path = sh.path(r);
      const double reach = stroke.lineWidth / 2 + 2;  // the pen's half width and its joins
      const QRectF bounds = path.boundingRect().adjusted(-reach, -reach, reach, reach);
      const QPen pen = makePen(brush, stroke);
      if (stroke.lineWidth <= 0 || bandedPixels(q, bounds).isEmpty()) {  // a zero width is a hairline
        // A large outline (a page's frame) far from the few pixels painted is not stroked whole
        // for nothing. Its reach: the pen's (a hairline is a device pixel wide), a pixel of
        // antialiasing and the flattening's own error.
        if (q.hasClipping()) {
          const double pixel = devicePixel(q);
          const double far = penReach(std::max(stroke.lineWidth, pixel)) + 2 * pixel + 1;
          const QRectF box = q.clipBoundingRect().adjusted(-far, -far, far, far);
          if (!outlineMeets(path, box)) {
            q.restore();
            return;
          }
          // Only the part of a large outline the clip lets through (a panel's border beside a
          // pulsing dot) is stroked and filled.
          if (stroke.dash.empty() && !box.contains(path.boundingRect())) {
            strokeAlikeUnderAnyClip(q, segmentsWithin(path, box), pen);
            q.restore();
            return;
          }
        }
        strokeAlikeUnderAnyClip(q, path, pen);
      } else {
        // Outlined once and filled band by band: stroking it again for each band (a pulsing
        // dot's ring, on every frame) cost more than its pixels.
        const QPainterPath outline = QPainterPathStroker(pen).createStroke(path);
        drawSmallInBands(q, bounds, [&] { q.fillPath(outline, brush); });
      }
    }
    q.restore();
  }
  // How far inside the frame the path lies: a border is stroked inside it.
  double pathInset(const Shape& sh) const { return sh.insetAmount + (mode == Mode::strokeBorder ? stroke.lineWidth / 2 : 0); }
  // A small circle or ring in one colour, straight into the pixels.
  bool paintsStraight(const Shape& sh, const ShapeStyle& st, const Rect& r, QPainter& q) const {
    if (sh.kind != Shape::Kind::circle || sh.trimFrom > 0 || sh.trimTo < 1 || !st.color()) return false;
    if (mode != Mode::fill && (!stroke.dash.empty() || stroke.lineWidth <= 0)) return false;
    const Rect in = r.insetBy(pathInset(sh), pathInset(sh));
    if (in.width < 0 || in.height < 0) return false;
    const double radius = std::min(in.width, in.height) / 2;
    return fillCircleStraight(q, QPointF(in.midX(), in.midY()), radius, mode == Mode::fill ? 0 : stroke.lineWidth,
                              st.color()->toQColor());
  }
  // The painter's clip grown to whole device pixels and one more, in the world's coordinates.
  static std::optional<Rect> clipAround(QPainter& q) {
    if (!q.hasClipping()) return std::nullopt;
    const QTransform toDevice = q.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) return std::nullopt;
    const QRectF c = toDevice.inverted().mapRect(QRectF(clipOnDevice(q, toDevice)));
    return Rect(c.x(), c.y(), c.width(), c.height());
  }
  // Whether the painter's clip lies wholly off what the shape may draw (a part of the window
  // painted beside it).
  bool outsideClip(const Rect& r, QPainter& q) const {
    if (!q.hasClipping()) return false;
    const std::optional<Rect> area = paintArea(r);
    if (!area) return false;
    return !q.clipBoundingRect().intersects(toQRect(area->insetBy(-1, -1)));
  }
  // Whether the painter's clip lies where a stroked rectangle draws nothing: inside it, clear of
  // its edges and corners by the pen's reach (a small part of a row painted again inside its
  // outline, a pulsing dot's).
  bool missesClip(const Shape& sh, const Rect& r, QPainter& q) const {
    if (mode == Mode::fill || !q.hasClipping() || sh.trimFrom > 0 || sh.trimTo < 1) return false;
    const Rect path = r.insetBy(pathInset(sh), pathInset(sh));
    const std::optional<double> radius = sh.cornerRadius(path);
    if (!radius) return false;
    // The pen's half width and a pixel of antialiasing; a square corner's miter reaches further.
    const double reach = stroke.lineWidth / 2 * (*radius > 0 ? 1.0 : std::max(1.0, stroke.miterLimit)) + 2;
    const QRectF c = q.clipBoundingRect();
    const Rect clip(c.x(), c.y(), c.width(), c.height());
    if (path.insetBy(reach, reach).contains(clip) && !meetsCorners(path, 2 * *radius + reach, clip)) return true;
    // Inside a corner's square but within the bend of what the pen leaves clear (a pulsing dot at
    // the end of a selected row): the shape inset past the pen and a pixel keeps its radius, so it
    // bends inside the pen's inner edge.
    Shape inner = sh;
    inner.insetAmount = pathInset(sh) + stroke.lineWidth / 2 + 1;
    const std::optional<Rect> clear = inner.plainPartWithin(r, clip);
    return clear && *clear == clip;
  }
  const char* debugName() const override { return "Shape"; }
  bool paintsLike(const ViewNode& shown) const override {
    const auto& o = static_cast<const ShapeNode&>(shown);
    // A custom path is a function: nothing tells whether it draws the same.
    if (shape.kind == Shape::Kind::custom || o.shape.kind != shape.kind) return false;
    return o.shape.radii == shape.radii && o.shape.style == shape.style && o.shape.insetAmount == shape.insetAmount &&
           o.shape.trimFrom == shape.trimFrom && o.shape.trimTo == shape.trimTo && o.mode == mode && o.style == style &&
           (mode == Mode::fill || o.stroke == stroke);
  }
  double paintReach(const Element&) const override { return mode == Mode::stroke ? stroke.lineWidth / 2 + 1 : 0; }
  // A fill keeps inside its frame, a stroke within its pen's reach of it (a miter's, a square
  // cap's): a pulsing ring repaints its own pixels, not the margin kept for any view around them.
  std::optional<Rect> paintArea(const Rect& frame) const override {
    if (shape.kind == Shape::Kind::custom || shape.insetAmount < 0) return std::nullopt;
    if (mode == Mode::fill) return frame;
    // A hairline is a device pixel wide whatever the scale.
    if (stroke.lineWidth <= 0) return std::nullopt;
    const double reach = penReach(stroke.lineWidth) + 1;
    return frame.insetBy(-reach, -reach);
  }
  double penReach(double width) const {
    return stroke.reach(width, shape.kind == Shape::Kind::circle || shape.kind == Shape::Kind::ellipse);
  }
  // A rectangle's rounded corners leave too little uncovered to read a text through.
  bool fillsFrameOpaquely() const override {
    const bool rectangular = shape.kind == Shape::Kind::rectangle || shape.kind == Shape::Kind::roundedRectangle ||
                             shape.kind == Shape::Kind::unevenRounded;
    return mode == Mode::fill && rectangular && shape.insetAmount <= 0 && shape.trimFrom <= 0 && shape.trimTo >= 1 && style.color() &&
           style.color()->alpha >= 1;
  }
  Shape shape;
  Mode mode;
  ShapeStyle style;
  StrokeStyle stroke;
};
}  // namespace

View::View(const Shape& shape) : View(shape.fill()) {}

View Shape::fill(ShapeStyle s) const { return View(std::make_shared<ShapeNode>(*this, ShapeNode::Mode::fill, std::move(s), StrokeStyle{})); }
View Shape::stroke(ShapeStyle s, double w) const { return stroke(std::move(s), StrokeStyle{.lineWidth = w}); }
View Shape::stroke(ShapeStyle s, StrokeStyle st) const {
  return View(std::make_shared<ShapeNode>(*this, ShapeNode::Mode::stroke, std::move(s), std::move(st)));
}
View Shape::strokeBorder(ShapeStyle s, double w) const { return strokeBorder(std::move(s), StrokeStyle{.lineWidth = w}); }
View Shape::strokeBorder(ShapeStyle s, StrokeStyle st) const {
  return View(std::make_shared<ShapeNode>(*this, ShapeNode::Mode::strokeBorder, std::move(s), std::move(st)));
}

}  // namespace platform::ui
