#include "Platform/UI/DashedStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "Platform/UI/ImageOver.h"
#include "Platform/UI/PixelBlend.h"

namespace platform::ui {

namespace {

constexpr int kCurvePieces = 16;

// The path as straight pieces: its points and the length along it at each.
struct Polyline {
  std::vector<QPointF> points;
  std::vector<double> along;
  double length() const { return along.back(); }
  // The point `s` along it, in piece `i` (along[i] <= s <= along[i + 1]).
  QPointF at(std::size_t i, double s) const {
    const double span = along[i + 1] - along[i];
    return span > 0 ? points[i] + (points[i + 1] - points[i]) * ((s - along[i]) / span) : points[i];
  }
};

bool flatten(const QPainterPath& path, Polyline& out) {
  if (path.elementCount() < 2 || !path.elementAt(0).isMoveTo()) return false;
  auto add = [&](QPointF p) {
    const QPointF last = out.points.back();
    out.points.push_back(p);
    out.along.push_back(out.along.back() + std::hypot(p.x() - last.x(), p.y() - last.y()));
  };
  out.points = {path.elementAt(0)};
  out.along = {0};
  for (int i = 1; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) return false;
    if (e.isLineTo()) {
      add(e);
      continue;
    }
    if (i + 2 >= path.elementCount()) return false;
    const QPointF p0 = out.points.back(), p1 = e, p2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
    for (int k = 1; k <= kCurvePieces; ++k) {
      const double t = double(k) / kCurvePieces, u = 1 - t;
      add(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    i += 2;
  }
  return out.length() > 0;
}

// The part [t0, t1] of the piece from `a` to `b` inside `r` (Liang-Barsky); false when none.
bool clipPiece(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1) {
  t0 = 0, t1 = 1;
  const double d[2] = {b.x() - a.x(), b.y() - a.y()};
  const double lo[2] = {r.left() - a.x(), r.top() - a.y()}, hi[2] = {r.right() - a.x(), r.bottom() - a.y()};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (lo[k] > 0 || hi[k] < 0) return false;
      continue;
    }
    double e0 = lo[k] / d[k], e1 = hi[k] / d[k];
    if (e0 > e1) std::swap(e0, e1);
    t0 = std::max(t0, e0), t1 = std::min(t1, e1);
  }
  return t0 <= t1;
}

// The box of `points` (one at least).
QRectF boundsOf(const std::vector<QPointF>& points) {
  double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
  for (const QPointF& p : points) x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// A straight piece of a dash: its start, its direction and the inverse of its squared length.
struct Piece {
  QPointF a, ab;
  double inverse;
};

// What a stroke keeps from dash to dash so its dashes ask for no memory.
struct Scratch {
  std::vector<Piece> pieces;
  std::vector<const Piece*> near;
  // An axis-aligned dash's squared distances, per column and per row of its box, and the pixel
  // each gives on its own (the other distance 0), or 0 where it gives none.
  std::vector<double> columnD2, rowD2;
  std::vector<std::uint32_t> columnPixel, rowPixel;
};

// How a dash of radius `r` lays one colour: a pixel's coverage from its centre's squared distance.
struct Coverage {
  double r, outside, inside;
  std::uint32_t solid, whole, wholeLevel;
  float alpha;
  Coverage(double radius, std::uint32_t colour, float a)
      : r(radius),
        outside((radius + 0.5) * (radius + 0.5)),
        inside(radius > 0.5 ? (radius - 0.5) * (radius - 0.5) : -1),
        solid(colour),
        // A pixel the dash covers wholly gets the same colour all along it.
        wholeLevel(std::uint32_t(std::lround(a * 255))),
        alpha(a) {
    whole = pixels::byteMul(solid, wholeLevel);
  }
  // The premultiplied pixel laid at squared distance `d2`, 0 for none.
  std::uint32_t pixelAt(double d2) const {
    // Beyond the edge's half pixel it covers nothing, well inside it everything: no root needed.
    if (d2 >= outside) return 0;
    if (d2 <= inside) return wholeLevel == 0 ? 0 : whole;
    return pixels::solidCovering(solid, std::clamp(r - std::sqrt(d2) + 0.5, 0.0, 1.0), alpha);
  }
};

// The squared distance from each pixel centre from `first` on to the span [lo, hi] of one axis.
void distancesTo(double lo, double hi, int first, int count, std::vector<double>& out) {
  out.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const double c = first + i + 0.5, d = c < lo ? lo - c : (c > hi ? c - hi : 0);
    out[std::size_t(i)] = d * d;
  }
}

// A dash along a row or a column, as most of a connector's are: a pixel's squared distance is
// the sum of its column's and its row's, each worked out once, and the pixels along the dash's
// middle (one of them 0) share their colour. The same sums as the general case, far fewer of them.
void layAxisDash(QImage& target, const QRegion& area, const QRect& box, QPointF a, QPointF b, const Coverage& c,
                 Scratch& k) {
  distancesTo(std::min(a.x(), b.x()), std::max(a.x(), b.x()), box.left(), box.width(), k.columnD2);
  distancesTo(std::min(a.y(), b.y()), std::max(a.y(), b.y()), box.top(), box.height(), k.rowD2);
  auto pixelsOf = [&](const std::vector<double>& d2, std::vector<std::uint32_t>& out) {
    out.resize(d2.size());
    for (std::size_t i = 0; i < d2.size(); ++i) out[i] = c.pixelAt(d2[i]);
  };
  pixelsOf(k.columnD2, k.columnPixel);
  pixelsOf(k.rowD2, k.rowPixel);
  // Only the columns and rows near enough to show anything: the distances fall to the dash and
  // rise past it, so those form one stretch each.
  auto reach = [&](const std::vector<double>& d2, int first) {
    int lo = 0, hi = int(d2.size()) - 1;
    while (lo <= hi && d2[std::size_t(lo)] >= c.outside) ++lo;
    while (hi >= lo && d2[std::size_t(hi)] >= c.outside) --hi;
    return std::pair{first + lo, first + hi};
  };
  const auto [left, right] = reach(k.columnD2, box.left());
  const auto [top, bottom] = reach(k.rowD2, box.top());
  if (left > right || top > bottom) return;
  uchar* bits = target.bits();
  const qsizetype line = target.bytesPerLine();
  pixels::forEachWithin(area, QRect(QPoint(left, top), QPoint(right, bottom)), [&](const QRect& part) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      auto* d = reinterpret_cast<std::uint32_t*>(bits + line * y);
      const std::size_t row = std::size_t(y - box.top());
      const double rowD2 = k.rowD2[row];
      for (int x = part.left(); x <= part.right(); ++x) {
        const std::size_t column = std::size_t(x - box.left());
        const double columnD2 = k.columnD2[column];
        const std::uint32_t s = rowD2 == 0      ? k.columnPixel[column]
                                : columnD2 == 0 ? k.rowPixel[row]
                                                : c.pixelAt(columnD2 + rowD2);
        if (s) pixels::over(d[x], s);
      }
    }
  });
}

// A dash through `points` (device pixels, two at least) of radius `c.r`, inside `area`.
void layDash(QImage& target, const QRegion& area, const std::vector<QPointF>& points, const Coverage& c, Scratch& k) {
  const double r = c.r;
  const QRectF b = boundsOf(points);
  const QRect box(int(std::floor(b.left() - r - 1)), int(std::floor(b.top() - r - 1)), int(std::ceil(b.width() + 2 * r)) + 3,
                  int(std::ceil(b.height() + 2 * r)) + 3);
  if (points.size() == 2 && (points[0].x() == points[1].x() || points[0].y() == points[1].y())) {
    layAxisDash(target, area, box, points[0], points[1], c, k);
    return;
  }
  uchar* bits = target.bits();
  const qsizetype line = target.bytesPerLine();
  std::vector<Piece>& pieces = k.pieces;
  pieces.clear();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const QPointF ab = points[i + 1] - points[i];
    const double len2 = QPointF::dotProduct(ab, ab);
    pieces.push_back({points[i], ab, len2 > 0 ? 1 / len2 : 0});
  }
  // A row is near only the pieces of a bend that pass within the edge's reach of it: the others
  // are further than anything that covers a pixel, so leaving them out changes no distance that
  // shows, and a dash round a bend of sixteen pieces asks each pixel about one or two.
  const double reach = r + 0.5;
  std::vector<const Piece*>& near = k.near;
  pixels::forEachWithin(area, box, [&](const QRect& part) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      const double cy = y + 0.5;
      near.clear();
      double left = std::numeric_limits<double>::infinity(), right = -left;
      for (const Piece& piece : pieces) {
        const double y0 = std::min(piece.a.y(), piece.a.y() + piece.ab.y()), y1 = std::max(piece.a.y(), piece.a.y() + piece.ab.y());
        if (cy < y0 - reach || cy > y1 + reach) continue;
        near.push_back(&piece);
        left = std::min({left, piece.a.x() - reach, piece.a.x() + piece.ab.x() - reach});
        right = std::max({right, piece.a.x() + reach, piece.a.x() + piece.ab.x() + reach});
      }
      if (near.empty()) continue;
      auto* d = reinterpret_cast<std::uint32_t*>(bits + line * y);
      const int from = std::max(part.left(), int(std::floor(left - 0.5))), to = std::min(part.right(), int(std::ceil(right - 0.5)));
      for (int x = from; x <= to; ++x) {
        const QPointF centre(x + 0.5, cy);
        double nearest = std::numeric_limits<double>::infinity();
        for (const Piece* piece : near) {
          const QPointF ac = centre - piece->a;
          const double t = std::clamp(QPointF::dotProduct(ac, piece->ab) * piece->inverse, 0.0, 1.0);
          const QPointF off = ac - piece->ab * t;
          nearest = std::min(nearest, QPointF::dotProduct(off, off));
        }
        if (const std::uint32_t s = c.pixelAt(nearest)) pixels::over(d[x], s);
      }
    }
  });
}

// A pattern's period, and how far into it `phase` lies (0 up to the period).
double periodOf(const std::vector<double>& dash) { return std::accumulate(dash.begin(), dash.end(), 0.0); }
double phaseWithin(double phase, double period) { return std::fmod(std::fmod(phase, period) + period, period); }

// The dashes of `line` (the world's coordinates) laid into `target` inside `area`, `toDevice`
// mapping the world into its pixels.
void layStroke(const Polyline& line, QImage& target, const QRegion& area, const QTransform& toDevice, double width,
               const std::vector<double>& dash, double phase, const Coverage& coverage) {
  thread_local std::vector<QPointF> points;
  thread_local Scratch scratch;
  const double r = width / 2, period = periodOf(dash);
  const double pixel = 1 / toDevice.m11();
  // What the clip lets through, in the world, grown by a cap and a pixel: a dash beyond it shows nothing.
  const QRectF shown = toDevice.inverted().mapRect(QRectF(area.boundingRect())).adjusted(-r - pixel, -r - pixel, r + pixel, r + pixel);
  // Where along the path the pattern starts its first period at or before the path's start.
  const double start = -phaseWithin(phase, period);
  auto layAlong = [&](double from, double to) {
    from = std::max(from, 0.0), to = std::min(to, line.length());
    if (to < from) return;
    points.clear();
    // The piece `from` lies in, then each corner before `to`.
    const std::size_t last = line.points.size() - 2;
    std::size_t i = std::size_t(std::upper_bound(line.along.begin(), line.along.end(), from) - line.along.begin());
    i = std::min(i == 0 ? 0 : i - 1, last);
    points.push_back(line.at(i, from));
    while (i < last && line.along[i + 1] < to) points.push_back(line.points[++i]);
    points.push_back(line.at(i, to));
    const QRectF b = boundsOf(points);
    if (b.right() + r < shown.left() || b.left() - r > shown.right() || b.bottom() + r < shown.top() || b.top() - r > shown.bottom()) return;
    for (QPointF& p : points) p = toDevice.map(p);
    layDash(target, area, points, coverage, scratch);
  };
  // Each piece's stretch inside what shows, in order along the path; a dash already laid from an
  // earlier stretch is not laid again.
  double done = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
    double t0 = 0, t1 = 0;
    if (!clipPiece(line.points[i], line.points[i + 1], shown, t0, t1)) continue;
    const double span = line.along[i + 1] - line.along[i];
    const double lo = line.along[i] + t0 * span, hi = line.along[i] + t1 * span;
    for (double base = start + std::floor((lo - start) / period) * period - period; base <= hi; base += period) {
      double on = base;
      for (std::size_t k = 0; k < dash.size(); k += 2) {
        const double from = on, to = on + dash[k];
        on += dash[k] + dash[k + 1];
        if (to < lo - width || from > hi + width || from <= done) continue;
        layAlong(from, to);
        done = from;
      }
    }
  }
}

// A stroke's dashes as a picture of their own, for the frames that ask for the same stroke again:
// a connector marching one point a step along a pattern of 10 points shows the same dashes every
// ten frames. Its key is everything the dashes depend on, to a millionth of a point.
struct StrokeKey {
  std::vector<std::int64_t> values;
  bool operator==(const StrokeKey&) const = default;
};
struct StrokeKeyHash {
  std::size_t operator()(const StrokeKey& k) const {
    std::size_t h = k.values.size();
    for (std::int64_t v : k.values) h = (h ^ std::size_t(v)) * 0x100000001b3ull;
    return h;
  }
};
struct StrokePicture {
  QImage image;  // premultiplied, clear but for the dashes
  QPoint at;     // where it lies on the device
  CoveredRows covered;
};

// Into `k`, whose memory is kept from stroke to stroke: only a stroke kept anew copies it.
void keyOf(StrokeKey& k, const QPainterPath& path, double width, const std::vector<double>& dash, double phase,
           std::uint32_t solid, float alpha, const QTransform& toDevice) {
  k.values.clear();
  auto add = [&](double v) { k.values.push_back(std::llround(v * 1e6)); };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    k.values.push_back(int(e.type));
    add(e.x), add(e.y);
  }
  add(width);
  for (double d : dash) add(d);
  add(phaseWithin(phase, periodOf(dash)));
  k.values.push_back(solid);
  k.values.push_back(std::lround(alpha * 1e6));
  add(toDevice.m11()), add(toDevice.dx()), add(toDevice.dy());
}

// The kept pictures of this thread, dropped together once they hold too much.
constexpr std::size_t kMostStrokePictures = 512;
constexpr qsizetype kMostStrokeBytes = 16 << 20;
// A stroke whose picture would be larger than this is laid straight, dash by dash, every time.
constexpr qsizetype kLargestStrokePicture = 1 << 20;

const StrokePicture* keptStroke(const StrokeKey& key, const Polyline& line, const QTransform& toDevice, double width,
                                const std::vector<double>& dash, double phase, const Coverage& coverage) {
  thread_local std::unordered_map<StrokeKey, StrokePicture, StrokeKeyHash> pictures;
  thread_local qsizetype bytes = 0;
  if (auto it = pictures.find(key); it != pictures.end()) return &it->second;
  const QRectF reach = toDevice.mapRect(boundsOf(line.points)).adjusted(-coverage.r - 2, -coverage.r - 2, coverage.r + 2, coverage.r + 2);
  const QRect box = reach.toAlignedRect();
  if (box.isEmpty() || qsizetype(box.width()) * box.height() * 4 > kLargestStrokePicture) return nullptr;
  if (pictures.size() >= kMostStrokePictures || bytes > kMostStrokeBytes) {
    pictures.clear();
    bytes = 0;
  }
  StrokePicture picture{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft(), {}};
  picture.image.fill(Qt::transparent);
  layStroke(line, picture.image, QRegion(picture.image.rect()), toDevice * QTransform::fromTranslate(-box.x(), -box.y()), width,
            dash, phase, coverage);
  picture.covered = coveredRows(picture.image);
  bytes += picture.image.sizeInBytes();
  return &pictures.emplace(key, std::move(picture)).first->second;
}

}  // namespace

bool strokeDashedStraight(QPainter& q, const QPainterPath& path, double width, const std::vector<double>& dash,
                          double phase, const QColor& color) {
  if (!(width > 0) || dash.empty() || dash.size() % 2) return false;
  if (std::any_of(dash.begin(), dash.end(), [](double d) { return !(d > 0); })) return false;
  const auto pixels = straightPixelsUnderScale(q);
  if (!pixels) return false;
  // Kept from stroke to stroke on this thread, so a frame's dozen connectors ask for no memory.
  thread_local Polyline line;
  if (!flatten(path, line)) return false;
  QImage* target = pixels->target;
  const QRegion& area = pixels->area;
  const QTransform& toDevice = pixels->toDevice;
  if (area.isEmpty()) return true;

  const float alpha = float(std::clamp(color.alphaF() * pixels->opacity, 0.0, 1.0));
  const std::uint32_t solid = qPremultiply(qRgba(color.red(), color.green(), color.blue(), 255));
  const Coverage coverage(width / 2 * toDevice.m11(), solid, alpha);
  // The dashes lie apart by more than their edges reach, so no pixel takes from two of them: laid
  // into a clear picture and then over, they give the pixels they give laid straight.
  double gap = std::numeric_limits<double>::infinity();
  for (std::size_t k = 1; k < dash.size(); k += 2) gap = std::min(gap, dash[k] * toDevice.m11());
  if (gap > 2 * (coverage.r + 1)) {
    thread_local StrokeKey key;
    keyOf(key, path, width, dash, phase, solid, alpha, toDevice);
    if (const StrokePicture* kept = keptStroke(key, line, toDevice, width, dash, phase, coverage)) {
      layImageOver(*target, kept->at, kept->image, area, &kept->covered);
      return true;
    }
  }
  layStroke(line, *target, area, toDevice, width, dash, phase, coverage);
  return true;
}

}  // namespace platform::ui
