#include "Skorvel/Pages/TraceWorkspace/TimelineCanvasDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/UI/ImageOver.h"
#include "Platform/UI/PixelBlend.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;
namespace pc = platform::concurrency;

namespace {

// Palette entries 0...3, then error and slow.
unsigned barColorIndex(const SpanLayout& l) {
  if (l.isError) return 4;
  if (l.isCritical) return 5;
  return l.paletteIndex;
}

ui::Color barColor(unsigned index) {
  switch (index) {
    case 0: return C::accentBar;
    case 1: return C::accent;
    case 2: return C::success;
    case 3: return C::textSecondary;
    case 4: return C::danger;
    default: return C::warning.opacity(0.7);
  }
}

ui::Color markerColor(TimelineEventMarkerKind k) {
  using K = TimelineEventMarkerKind;
  switch (k) {
    case K::promptEval: return C::accent;
    case K::decode: return C::accentBar;
    case K::tokenLifecycle: return C::success;
    case K::stall: return C::danger;
    case K::recommendation:
    case K::anomaly: return C::warning;
    case K::hardware: return C::textSecondary;
    case K::unknown: return C::textTertiary;
  }
  return C::textTertiary;
}

QPainterPath rounded(const TimelineRect& r, double radius) {
  return ui::RoundedRectangle(radius).path(ui::Rect(r.x, r.y, r.width, r.height));
}

// A lane or a long bar reaches far past the part being drawn; the rasteriser would walk all of
// it. Its ends are brought in to a few points outside `view` (corners and all): the rows of a
// shape with the same top and bottom edges cover each pixel between its ends the same, so what
// shows is unchanged and only the far ends, never drawn, move.
TimelineRect nearPart(const TimelineRect& r, double radius, const TimelineRect& view) {
  const double reach = 8 + 2 * std::max(0.0, radius);
  const double x0 = std::max(r.x, view.x - reach), x1 = std::min(r.maxX(), view.maxX() + reach);
  if (x0 == r.x && x1 == r.maxX()) return r;
  if (x1 - x0 < 2 * reach) return r;
  return {x0, r.y, x1 - x0, r.height};
}

bool isPlainScale(const QTransform& t) { return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0; }

// The part of visibleRect() inside the painter's clip, grown by what strokes and the selection
// outline reach beyond a shape.
TimelineRect drawnPart(ui::GraphicsContext& g) {
  const ui::Rect v = g.visibleRect();
  const TimelineRect shown{v.x, v.y, v.width, v.height};
  if (!g.painter().hasClipping()) return shown;
  const QRectF c = g.painter().clipBoundingRect().adjusted(-3, -3, 3, 3);
  const double x0 = std::max(shown.x, c.left()), y0 = std::max(shown.y, c.top());
  return {x0, y0, std::max(0.0, std::min(shown.maxX(), c.right()) - x0), std::max(0.0, std::min(shown.maxY(), c.bottom()) - y0)};
}

// Switches the painter between canvas coordinates and whole device pixels, where the kept
// pixels of small shapes are copied.
class DeviceSpace {
 public:
  explicit DeviceSpace(QPainter& q) : q_(q), world_(q.worldTransform()), device_(q.deviceTransform().inverted() * q.worldTransform()) {}
  ~DeviceSpace() { leave(); }
  DeviceSpace(const DeviceSpace&) = delete;
  DeviceSpace& operator=(const DeviceSpace&) = delete;
  void enter() {
    if (!inDevice_) q_.setWorldTransform(device_);
    inDevice_ = true;
  }
  void leave() {
    if (inDevice_) q_.setWorldTransform(world_);
    inDevice_ = false;
  }

 private:
  QPainter& q_;
  QTransform world_, device_;
  bool inDevice_ = false;
};

// std::lround without the library call, for the few roundings of each of a frame's thousands of
// bars: the part past the integer is exact, so halves go away from zero as there.
inline long roundHalfAway(double v) {
  const long t = long(v);
  const double rest = v - double(t);
  return t + (rest >= 0.5) - (rest <= -0.5);
}

// A device coordinate as its pixel and the 64ths past it (the rasteriser's own precision).
struct Snap {
  int pixel = 0, frac = 0;
};
Snap snap(double v) {
  // In 64ths, halves rounded up; the pixel and the 64ths past it are then its bits.
  const int q = int(std::floor(v * 64 + 0.5));
  return {q >> 6, q & 63};
}

enum class SpriteShape : std::uint64_t { bar, dot, triangle };

// What one small shape's pixels depend on, packed: shape, colour, sub-pixel offsets, size and
// scale in 64ths. Nothing when a part does not fit its bits.
// The same from sizes and scales already in 64ths.
std::optional<std::uint64_t> spriteKeyOf(SpriteShape shape, unsigned color, Snap x, Snap y, long qw, long qh, long qx, long qy) {
  if (color > 15 || qw < 0 || qw >= (1 << 13) || qh < 0 || qh >= (1 << 13) || qx <= 0 || qx >= (1 << 9) || qy <= 0 || qy >= (1 << 9))
    return std::nullopt;
  return std::uint64_t(shape) | std::uint64_t(color) << 2 | std::uint64_t(x.frac) << 6 | std::uint64_t(y.frac) << 13 |
         std::uint64_t(qw) << 20 | std::uint64_t(qh) << 33 | std::uint64_t(qx) << 46 | std::uint64_t(qy) << 55;
}
std::optional<std::uint64_t> spriteKey(SpriteShape shape, unsigned color, Snap x, Snap y, double w, double h, double sx, double sy) {
  return spriteKeyOf(shape, color, x, y, std::lround(w * 64), std::lround(h * 64), std::lround(sx * 64), std::lround(sy * 64));
}

// Where sprites can be laid straight into the painter's pixels: a premultiplied image under the
// raster engine, drawing plainly over, clipped (if at all) to one rectangle of whole pixels.
struct SpriteTarget {
  QImage* image = nullptr;
  QRect clip;
};

// Asked in device space (`ds` entered), where the clip reads in the image's pixels: the painter
// draws straight into an image, inside one rectangle.
SpriteTarget spriteTarget(QPainter& q, DeviceSpace& ds) {
  ds.enter();
  QImage* image = nullptr;
  QRegion area;
  if (!ui::drawsStraightIntoImage(q, image, area) || area.rectCount() > 1) return {};
  return {image, area.boundingRect()};
}

// The smallest rectangle that holds every pixel of `img` that is not clear (empty for none).
QRect coveredPart(const QImage& img) {
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (line[x] != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// Every bit of a key moves the slot: keys differ mostly in their middle bits (offsets, widths).
std::size_t recentSlot(std::uint64_t key, std::size_t count) { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 40) % count; }

// The kept pixels of a small shape whose box starts at device (x, y) and is w × h device
// pixels, painted first with `paint` (in device pixels from the box's corner); nothing for a
// shape that covers no pixel. A full cache is cleared first, after `beforeClear` (which lays
// what still points at its sprites).
template <class Paint, class BeforeClear>
const TimelineDrawingCache::Sprite* spriteFor(TimelineDrawingCache& cache, std::uint64_t key, Snap x, Snap y, double w, double h,
                                              double reach, Paint&& paint, BeforeClear&& beforeClear) {
  TimelineDrawingCache::Recent& recent = cache.recent[recentSlot(key, cache.recent.size())];
  const TimelineDrawingCache::Sprite* sprite = recent.sprite && recent.key == key ? recent.sprite : nullptr;
  if (!sprite) {
    auto it = cache.sprites.find(key);
    if (it == cache.sprites.end()) {
      if (cache.sprites.size() >= 8192) {
        beforeClear();
        cache.clearSprites();
      }
      const int margin = int(std::ceil(reach)) + 2;
      QImage img(int(std::ceil(w + x.frac / 64.0)) + 2 * margin, int(std::ceil(h + y.frac / 64.0)) + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
      img.fill(Qt::transparent);
      QPainter sp(&img);
      sp.setRenderHint(QPainter::Antialiasing, true);
      sp.translate(margin + x.frac / 64.0, margin + y.frac / 64.0);
      paint(sp);
      sp.end();
      // Copying clear pixels changes nothing: only the covered ones are kept.
      const QRect covered = coveredPart(img);
      it = cache.sprites.emplace(key, TimelineDrawingCache::makeSprite(img.copy(covered), covered.topLeft() - QPoint(margin, margin))).first;
    }
    sprite = &it->second;
    // Asked after a clear above, so the slot is filled afresh.
    TimelineDrawingCache::Recent& slot = cache.recent[recentSlot(key, cache.recent.size())];
    slot = {key, sprite};
  }
  return sprite->width == 0 ? nullptr : sprite;
}

// Copies the kept pixels of a small shape (see spriteFor).
template <class Paint>
void drawSprite(TimelineDrawingCache& cache, QPainter& q, DeviceSpace& ds, const SpriteTarget& target, std::uint64_t key, Snap x, Snap y,
                double w, double h, double reach, Paint&& paint) {
  const TimelineDrawingCache::Sprite* sprite = spriteFor(cache, key, x, y, w, h, reach, paint, [] {});
  if (!sprite) return;
  const QPoint at = QPoint(x.pixel, y.pixel) + sprite->offset;
  if (target.image) {
    blendSpriteOver(*target.image, at, sprite->image, target.clip);
    return;
  }
  ds.enter();
  q.drawImage(at, sprite->image);
}

// ---- Elbows ----------------------------------------------------------------------------------

const ui::StrokeStyle& connectorDash() {
  static const ui::StrokeStyle s{.lineWidth = 0.5, .miterLimit = 10, .dash = {3, 2}};
  return s;
}

// Qt draws a pen at most one device pixel wide with its cosmetic stroker, which counts a dash
// pattern (given in line widths) in device pixels instead. How long one unit of the pattern is
// in points along an axis of device scale `s`:
double dashUnit(double lineWidth, const QTransform& toDevice, double s) {
  return lineWidth * std::max(toDevice.m11(), toDevice.m22()) <= 1 ? 1 / s : lineWidth;
}

// A start moved by whole dash periods towards `toward`, so the dashes stay where they were.
double alignedStart(double start, double toward, double direction, double period) {
  const double gap = (toward - start) * direction;
  return gap > 0 ? start + direction * period * std::floor(gap / period) : start;
}

// Draws shared lines once and weighs each of their pixels by the number of elbows that pass it:
// stacking n identical strokes of alpha a leaves 1 − (1 − a)ⁿ of their colour, which is what a
// pixel gets here, summed as logarithms over every line that covers it.
class ElbowWeigher {
 public:
  // `device` grows by more than a dash period: Qt's cosmetic stroker puts the dashes of a line
  // that starts outside the image it draws into out of step, so every line starts inside it.
  ElbowWeigher(TimelineDrawingCache& cache, const QTransform& toDevice, QRect device)
      : cache_(cache),
        d_(grown(device, toDevice)),
        sx_(toDevice.m11()),
        sy_(toDevice.m22()),
        tx_(toDevice.dx()),
        ty_(toDevice.dy()),
        unitX_(dashUnit(connectorDash().lineWidth, toDevice, sx_)),
        unitY_(dashUnit(connectorDash().lineWidth, toDevice, sy_)) {
    if (cache_.scratch.width() < d_.width() || cache_.scratch.height() < d_.height()) {
      cache_.scratch = QImage(std::max(cache_.scratch.width(), d_.width()), std::max(cache_.scratch.height(), d_.height()),
                              QImage::Format_ARGB32_Premultiplied);
      cache_.scratch.fill(Qt::transparent);
      cache_.weights.assign(std::size_t(cache_.scratch.width()) * std::size_t(cache_.scratch.height()), 0.f);
    }
    stride_ = cache_.scratch.width();
    scratchBits_ = cache_.scratch.bits();
    scratchLine_ = cache_.scratch.bytesPerLine();
    if (cache_.weighedColumns.size() < std::size_t(cache_.scratch.height()))
      cache_.weighedColumns.assign(std::size_t(cache_.scratch.height()), {std::numeric_limits<int>::max(), 0});
    painter_.begin(&cache_.scratch);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setClipRect(QRect(0, 0, d_.width(), d_.height()));
    painter_.setTransform(toDevice * QTransform::fromTranslate(-d_.x(), -d_.y()));
  }

  // By alpha `v`: what a pixel that a line drawn once gave alpha `v` lets through of what lies
  // under it, as a logarithm, so the weights of the lines over a pixel add up.
  static const std::array<float, 256>& restOfAlpha() {
    static const std::array<float, 256> logOfRest = [] {
      std::array<float, 256> t{};
      for (int v = 0; v < 256; ++v) t[std::size_t(v)] = float(std::log(std::max(1.0 - v / 255.0, 1.0 / 1024)));
      return t;
    }();
    return logOfRest;
  }
  // Past this weight the colour is full: e^w · 255 stays under the half that would round it down
  // to 254. The many elbows of a long run pass most pixels far past it.
  static constexpr float saturated = -6.3f;
  // The alpha level of a pixel whose lines weigh `weight` in all: 1 − e^weight.
  static int levelOf(float weight) { return weight <= saturated ? 255 : int(std::lround((1 - std::exp(double(weight))) * 255)); }
  // The premultiplied pixel of alpha level `v` in a colour of the given channels.
  static QRgb pixelOfLevel(float red, float green, float blue, int v) {
    return qRgba(int(std::lround(red * v)), int(std::lround(green * v)), int(std::lround(blue * v)), v);
  }

  // One period of the dashes (3 + 2 line widths) along x and y, in points.
  double periodX() const { return 10 * unitX_; }
  double periodY() const { return 10 * unitY_; }
  // The phase, as a stroke style gives it, at which a horizontal line goes on after `down`
  // points of vertical line.
  double phaseAfter(double down) const { return down / unitY_ * connectorDash().lineWidth; }

  static QRect grown(QRect d, const QTransform& t) {
    const int m = int(std::ceil(14 * std::max(t.m11(), t.m22()))) + 12;
    return d.adjusted(-m, -m, m, m);
  }

  double deviceX(double x) const { return sx_ * x + tx_; }
  double deviceY(double y) const { return sy_ * y + ty_; }

  // A horizontal line at y from x0 to x1 whose dashes start `phase` into their pattern; the
  // column at device x is passed by weight(x) elbows.
  template <class Weight>
  void horizontal(double y, double x0, double x1, double phase, Weight&& weight, const ui::StrokeStyle& style = connectorDash(),
                  ui::Color color = C::borderStrong) {
    stroke(QPointF(x0, y), QPointF(x1, y), phase, style, color);
    const int c0 = int(std::floor(deviceX(std::min(x0, x1)))) - 2 - d_.x(), c1 = int(std::ceil(deviceX(std::max(x0, x1)))) + 2 - d_.x();
    const int r0 = int(std::floor(deviceY(y) - sy_)) - 1 - d_.y(), r1 = int(std::ceil(deviceY(y) + sy_)) + 1 - d_.y();
    fold(c0, c1, r0, r1, true, weight);
  }
  template <class Weight>
  void vertical(double x, double y0, double y1, Weight&& weight) {
    stroke(QPointF(x, y0), QPointF(x, y1), 0, connectorDash(), C::borderStrong);
    const int c0 = int(std::floor(deviceX(x) - sx_)) - 1 - d_.x(), c1 = int(std::ceil(deviceX(x) + sx_)) + 1 - d_.x();
    const int r0 = int(std::floor(deviceY(std::min(y0, y1)))) - 2 - d_.y(), r1 = int(std::ceil(deviceY(std::max(y0, y1)))) + 2 - d_.y();
    fold(c0, c1, r0, r1, false, weight);
  }

  // Ends the drawing of lines into the scratch, on the thread that drew them.
  void finish() {
    if (painter_.isActive()) painter_.end();
  }

  // Lays the weighed lines, all of `line`'s colour, over `q` in one copy.
  void compose(QPainter& q, DeviceSpace& ds, ui::Color line = C::borderStrong) {
    finish();
    if (bx0_ >= bx1_) return;
    const QColor color = line.toQColor();
    const float red = color.redF(), green = color.greenF(), blue = color.blueF();
    // A weight's alpha level and a level's pixel are worked out once: the counts of elbows that
    // pass a column recur from lane to lane, and many weights share a level.
    std::array<QRgb, 256> pixelsOfLevels;
    std::array<bool, 256> levelKnown{};
    struct Level {
      float weight = 1;  // weights are sums of logarithms of fractions: never above 0
      int level = 0;
    };
    std::array<Level, 1024> levels{};
    auto levelPixel = [&](int v) {
      if (!levelKnown[std::size_t(v)]) {
        levelKnown[std::size_t(v)] = true;
        pixelsOfLevels[std::size_t(v)] = pixelOfLevel(red, green, blue, v);
      }
      return pixelsOfLevels[std::size_t(v)];
    };
    auto pixelOf = [&](float weight) {
      // A saturated weight, each column of a long run by another count, needs no lookup.
      if (weight <= saturated) return levelPixel(255);
      std::uint32_t bits;
      std::memcpy(&bits, &weight, sizeof bits);
      Level& slot = levels[(bits * 0x9E3779B9u) >> 22];
      if (slot.weight != weight) slot = {weight, levelOf(weight)};
      return levelPixel(slot.level);
    };
    // Dashes repeat: a weight like the one before gives the pixel it gave.
    float lastWeight = 0;
    QRgb lastPixel = 0;
    // Only the weighed columns of each row are visited: the lines are thin, their box is not.
    for (int r = by0_; r < by1_; ++r) {
      const auto [first, last] = cache_.weighedColumns[std::size_t(r)];
      QRgb* line = scratchRow(r);
      float* w = cache_.weights.data() + std::size_t(r) * std::size_t(stride_);
      for (int c = first; c < last; ++c) {
        if (w[c] == 0) continue;
        if (w[c] != lastWeight) {
          lastWeight = w[c];
          lastPixel = pixelOf(w[c]);
        }
        line[c] = lastPixel;
        w[c] = 0;
      }
    }
    // Laid straight into the painter's pixels row by row where it can be (the rest of the box
    // is clear, so leaving it out changes nothing), else as one copy of the box.
    const SpriteTarget target = spriteTarget(q, ds);
    if (target.image) {
      for (int r = by0_; r < by1_; ++r) {
        const auto [first, last] = cache_.weighedColumns[std::size_t(r)];
        if (first < last)
          blendRowOver(*target.image, QPoint(d_.x() + first, d_.y() + r),
                       reinterpret_cast<const std::uint32_t*>(cache_.scratch.constScanLine(r)) + first, last - first, target.clip);
      }
    } else {
      ds.enter();
      q.drawImage(QPoint(d_.x() + bx0_, d_.y() + by0_), cache_.scratch, QRect(bx0_, by0_, bx1_ - bx0_, by1_ - by0_));
    }
    // Only the weighed columns of a row hold pixels: fold() cleared every other one it read.
    uchar* bits = cache_.scratch.bits();
    const qsizetype bytesPerLine = cache_.scratch.bytesPerLine();
    for (int r = by0_; r < by1_; ++r) {
      auto& [first, last] = cache_.weighedColumns[std::size_t(r)];
      if (first < last) std::fill_n(reinterpret_cast<QRgb*>(bits + bytesPerLine * r) + first, last - first, QRgb(0));
      first = std::numeric_limits<int>::max(), last = 0;
    }
  }

 private:
  // As GraphicsContext::stroke draws the line, with one pen for the lines of a style, colour and
  // phase that follow one another (the tens of thousands of elbows of a long run share a few), so
  // the engine keeps what it worked out for it, and one path whose storage every line reuses.
  void stroke(QPointF a, QPointF b, double phase, const ui::StrokeStyle& style, ui::Color color) {
    if (!penStyle_ || phase != penPhase_ || color != penColor_ || style != *penStyle_) {
      penStyle_ = style;
      penPhase_ = phase, penColor_ = color;
      ui::StrokeStyle phased = style;
      phased.dashPhase = phase;
      pen_ = ui::makePen(QBrush(color.toQColor()), phased);
    }
    if (path_.elementCount() != 2) {
      path_ = QPainterPath(a);
      path_.lineTo(b);
    } else {
      path_.setElementPositionAt(0, a.x(), a.y());
      path_.setElementPositionAt(1, b.x(), b.y());
    }
    painter_.strokePath(path_, pen_);
  }

  // A row of the scratch, through the pointer its painter draws through: scanLine() would
  // detach (and count a change) on every call.
  QRgb* scratchRow(int r) const { return reinterpret_cast<QRgb*>(scratchBits_ + scratchLine_ * r); }

  // Moves what the last stroke left in the scratch into the weights; `byColumn` says whether
  // the weight follows the column (a horizontal line) or the row.
  template <class Weight>
  void fold(int c0, int c1, int r0, int r1, bool byColumn, Weight&& weight) {
    c0 = std::max(c0, 0), r0 = std::max(r0, 0);
    c1 = std::min(c1, d_.width()), r1 = std::min(r1, d_.height());
    if (c0 >= c1 || r0 >= r1) return;
    weightsOf_.resize(std::size_t(byColumn ? c1 - c0 : r1 - r0));
    weight(byColumn ? c0 + d_.x() : r0 + d_.y(), weightsOf_);
    const std::array<float, 256>& restOf = restOfAlpha();
    for (int r = r0; r < r1; ++r) {
      QRgb* line = scratchRow(r);
      float* w = cache_.weights.data() + std::size_t(r) * std::size_t(stride_);
      int first = std::numeric_limits<int>::max(), last = 0;
      for (int c = c0; c < c1; ++c) {
        const int v = qAlpha(line[c]);
        if (!v) continue;
        line[c] = 0;
        const int n = weightsOf_[std::size_t(byColumn ? c - c0 : r - r0)];
        w[c] += float(std::max(n, 1)) * restOf[std::size_t(v)];
        first = std::min(first, c), last = c + 1;
      }
      if (last == 0) continue;
      auto& span = cache_.weighedColumns[std::size_t(r)];
      span = {std::min(span.first, first), std::max(span.second, last)};
      bx0_ = std::min(bx0_, first), bx1_ = std::max(bx1_, last), by0_ = std::min(by0_, r), by1_ = std::max(by1_, r + 1);
    }
  }

  TimelineDrawingCache& cache_;
  QRect d_;
  double sx_, sy_, tx_, ty_;
  double unitX_, unitY_;
  int stride_ = 0;
  uchar* scratchBits_ = nullptr;
  qsizetype scratchLine_ = 0;
  QPainter painter_;
  QPainterPath path_;
  QPen pen_;
  std::optional<ui::StrokeStyle> penStyle_;
  double penPhase_ = 0;
  ui::Color penColor_;
  std::vector<int> weightsOf_;
  int bx0_ = std::numeric_limits<int>::max(), bx1_ = 0, by0_ = std::numeric_limits<int>::max(), by1_ = 0;
};

// One elbow as a path, for painters that neither scale nor move alone.
void strokeElbow(ui::GraphicsContext& g, const SpanLayout& parent, const SpanLayout& child) {
  const TimelineRect& p = parent.rect;
  QPainterPath path;
  path.moveTo(p.midX(), p.maxY());
  path.lineTo(p.midX(), child.rect.midY());
  path.lineTo(child.rect.x, child.rect.midY());
  g.stroke(path, C::borderStrong, connectorDash());
}

// The device pixels a part of the canvas touches.
QRect devicePixelsOf(const QTransform& toDevice, const TimelineRect& view) {
  return toDevice.mapRect(QRectF(view.x, view.y, view.width, view.height)).toAlignedRect();
}

// Weighs into `w` the elbows that meet `view`: every run of the lanes in it and every trunk that
// crosses it.
void weighConnectors(ElbowWeigher& w, const TimelineLayout& l, const TimelineConnectorIndex& ix, const TimelineRect& view) {
  const auto& ls = l.layouts();
  // Grown by the line's reach, so a line that only grazes the part counts as meeting it.
  const double x0 = view.x - 1, x1 = view.maxX() + 1, y0 = view.y - 1, y1 = view.maxY() + 1;
  const auto [lane0, lane1] = l.lanesIn(view.y, view.maxY());
  const auto [run0, run1] = ix.runsOfLanes(lane0, lane1);
  const auto& lefts = l.lefts();
  auto cx = [&](std::uint32_t k) { return lefts[ix.children()[k]]; };

  for (std::size_t r = run0; r < run1; ++r) {
    const auto& run = ix.runs()[r];
    const TimelineRect& p = ls[run.parent].rect;
    const double px = p.midX(), cy = ls[ix.children()[run.begin]].rect.midY();
    if (cy < y0 || cy > y1) continue;
    const double phase = w.phaseAfter(std::abs(cy - p.maxY()));
    // Children right of the parent's middle, then those left of it; each side's lines all start
    // at the middle, the farthest child's covering all the others'.
    std::uint32_t split = run.begin;
    {
      std::uint32_t lo = run.begin, hi = run.end;
      while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (cx(mid) < px) lo = mid + 1;
        else hi = mid;
      }
      split = lo;
    }
    if (split < run.end && px <= x1 && cx(run.end - 1) >= x0) {
      const double start = alignedStart(px, view.x - 2, 1, w.periodX()), end = std::min(cx(run.end - 1), view.maxX() + 2);
      if (end > start)
        w.horizontal(cy, start, end, phase, [&](int first, std::vector<int>& out) {
          // Children lie by x: the first right of the part is found by halving, not by walking.
          std::uint32_t j = split;
          for (std::uint32_t hi = run.end; j < hi;) {
            const std::uint32_t mid = j + (hi - j) / 2;
            if (w.deviceX(cx(mid)) <= first + 0.5) j = mid + 1;
            else hi = mid;
          }
          for (std::size_t k = 0; k < out.size(); ++k) {
            while (j < run.end && w.deviceX(cx(j)) <= double(first) + double(k) + 0.5) ++j;
            out[k] = int(run.end - j);
          }
        });
    }
    if (run.begin < split && px >= x0 && cx(run.begin) <= x1) {
      const double start = alignedStart(px, view.maxX() + 2, -1, w.periodX()), end = std::max(cx(run.begin), view.x - 2);
      if (end < start)
        w.horizontal(cy, start, end, phase, [&](int first, std::vector<int>& out) {
          std::uint32_t j = run.begin;
          for (std::uint32_t hi = split; j < hi;) {
            const std::uint32_t mid = j + (hi - j) / 2;
            if (w.deviceX(cx(mid)) < double(first) + 0.5) j = mid + 1;
            else hi = mid;
          }
          for (std::size_t k = 0; k < out.size(); ++k) {
            while (j < split && w.deviceX(cx(j)) < double(first) + double(k) + 0.5) ++j;
            out[k] = int(j - run.begin);
          }
        });
    }
  }

  const auto& ys = ix.childMidYs();
  for (const auto& t : ix.trunks()) {
    const TimelineRect& p = ls[t.parent].rect;
    const double px = p.midX(), py = p.maxY();
    if (px < x0 || px > x1) continue;
    if (t.split < t.end && py <= y1 && ys[t.end - 1] >= y0) {
      const double start = alignedStart(py, view.y - 2, 1, w.periodY()), end = std::min(ys[t.end - 1], view.maxY() + 2);
      if (end > start)
        w.vertical(px, start, end, [&](int first, std::vector<int>& out) {
          // A lane's children share their middle: each row's count is found by halving, not by
          // walking past every child of the lanes above (thousands each, in a long agent run),
          // and only on the rows that pass a lane (most rows pass none).
          auto j = ys.begin() + t.split;
          const auto last = ys.begin() + t.end;
          for (std::size_t k = 0; k < out.size(); ++k) {
            const double row = double(first) + double(k) + 0.5;
            auto passed = [&](double y) { return w.deviceY(y) <= row; };
            if (j != last && passed(*j)) j = std::partition_point(j, last, passed);
            out[k] = int(t.end - std::uint32_t(j - ys.begin()));
          }
        });
    }
    if (t.begin < t.split && py >= y0 && ys[t.begin] <= y1) {
      const double start = alignedStart(py, view.maxY() + 2, -1, w.periodY()), end = std::max(ys[t.begin], view.y - 2);
      if (end < start)
        w.vertical(px, start, end, [&](int first, std::vector<int>& out) {
          auto j = ys.begin() + t.begin;
          const auto last = ys.begin() + t.split;
          for (std::size_t k = 0; k < out.size(); ++k) {
            const double row = double(first) + double(k) + 0.5;
            auto above = [&](double y) { return w.deviceY(y) < row; };
            if (j != last && above(*j)) j = std::partition_point(j, last, above);
            out[k] = int(std::uint32_t(j - ys.begin()) - t.begin);
          }
        });
    }
  }
  w.finish();
}

// How many bands the elbows of a part are weighed in, each on a thread of its own: a part of a
// long run at a zoom that shows it whole holds tens of thousands of elbows (the first picture of
// a 100,000-span trace), a scroll step's strip or a small trace a few hundred.
int connectorBands(const TimelineLayout& l, const TimelineConnectorIndex& ix, const TimelineRect& view, const QRect& device) {
  constexpr std::size_t kRunsWorthBands = 4096;
  constexpr int kPixelsPerBand = 128, kMostBands = 4;
  const auto [lane0, lane1] = l.lanesIn(view.y, view.maxY());
  const auto [run0, run1] = ix.runsOfLanes(lane0, lane1);
  if (run1 - run0 < kRunsWorthBands) return 1;
  const int threads = int(std::min<std::size_t>(kMostBands, pc::WorkerPool::shared().threadCount() + 1));
  return std::clamp(std::max(device.width(), device.height()) / kPixelsPerBand, 1, threads);
}

// The elbows that meet `view`. Weighed in bands across its longer side where there are many:
// each band weighs what meets it as a part painted on its own would (a part's pixels are those
// of the whole), and is laid clipped to its own pixels, so the bands together lay the pixels of
// one weighing.
void drawConnectors(ui::GraphicsContext& g, const TimelineLayout& l, const TimelineConnectorIndex& ix, TimelineDrawingCache& cache,
                    const TimelineRect& view) {
  QPainter& q = g.painter();
  const QTransform toDevice = q.deviceTransform();
  if (!isPlainScale(toDevice)) {
    const auto& ls = l.layouts();
    for (std::size_t i = 0; i < ls.size(); ++i)
      if (const auto p = ix.parentOf(i); p >= 0) strokeElbow(g, ls[std::size_t(p)], ls[i]);
    return;
  }
  const QRect device = devicePixelsOf(toDevice, view);
  if (device.isEmpty()) return;
  DeviceSpace ds(q);
  const int bands = connectorBands(l, ix, view, device);
  if (bands == 1) {
    ElbowWeigher w(cache, toDevice, device);
    weighConnectors(w, l, ix, view);
    w.compose(q, ds);
    return;
  }
  while (cache.bands.size() < std::size_t(bands)) cache.bands.push_back(std::make_unique<TimelineDrawingCache>());
  // Band k holds the device pixels [edge(k), edge(k + 1)) across the part's longer side, and
  // weighs what meets them within the reach a part gives its painter's clip (drawnPart).
  const bool columns = device.width() >= device.height();
  const int from = columns ? device.left() : device.top(), across = columns ? device.width() : device.height();
  auto edge = [&](int k) { return from + int(std::lround(double(across) * k / bands)); };
  auto pixelsOf = [&](int k) {
    return columns ? QRect(edge(k), device.top(), edge(k + 1) - edge(k), device.height())
                   : QRect(device.left(), edge(k), device.width(), edge(k + 1) - edge(k));
  };
  const double scale = columns ? toDevice.m11() : toDevice.m22(), offset = columns ? toDevice.dx() : toDevice.dy();
  const double start = columns ? view.x : view.y, end = columns ? view.maxX() : view.maxY();
  auto bandView = [&](int k) {
    const double a = std::max(start, (edge(k) - offset) / scale - 3), b = std::min(end, (edge(k + 1) - offset) / scale + 3);
    const double length = std::max(0.0, b - a);
    return columns ? TimelineRect{a, view.y, length, view.height} : TimelineRect{view.x, a, view.width, length};
  };
  std::vector<std::unique_ptr<ElbowWeigher>> weighers(static_cast<std::size_t>(bands));
  pc::forkJoin(std::size_t(bands), std::size_t(bands - 1), [&](std::size_t k) {
    const TimelineRect part = bandView(int(k));
    const QRect pixels = devicePixelsOf(toDevice, part);
    if (pixels.isEmpty()) return;
    weighers[k] = std::make_unique<ElbowWeigher>(*cache.bands[k], toDevice, pixels);
    weighConnectors(*weighers[k], l, ix, part);
  });
  for (int k = 0; k < bands; ++k) {
    if (!weighers[std::size_t(k)]) continue;
    q.save();
    ds.enter();
    q.setClipRect(pixelsOf(k), Qt::IntersectClip);
    ds.leave();
    weighers[std::size_t(k)]->compose(q, ds);
    // Left before the painter's state comes back, so the next band enters device pixels anew.
    ds.leave();
    q.restore();
  }
}

}  // namespace

std::shared_ptr<TimelineDrawingCache> sharedTimelineDrawingCache() {
  thread_local const auto cache = std::make_shared<TimelineDrawingCache>();
  return cache;
}

namespace {

// Premultiplied `s` over `d`, `n` pixels, as the raster engine lays them.
inline void blendPixels(std::uint32_t* d, const std::uint32_t* s, int n) { platform::ui::pixels::blendRowOver(d, s, n); }

// Written through the pointer the painter draws through: asking for bits() could detach.
inline std::uint32_t* rowOf(QImage& target, int y) {
  return reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(static_cast<const QImage&>(target).constBits()) + target.bytesPerLine() * y);
}

// The tile of a lane's dashed middle line for its place and scale: the painter draws eight periods
// of the line as the weigher would, and the fourth is kept, in the weigher's pixels.
const TimelineDrawingCache::DashTile& dashTileFor(TimelineDrawingCache& cache, int period, double startFraction, double middleFraction,
                                                  double sx, double sy, ui::StrokeStyle style, ui::Color color) {
  for (const auto& t : cache.dashTiles)
    if (t.period == period && t.startFraction == startFraction && t.middleFraction == middleFraction && t.scaleX == sx && t.scaleY == sy)
      return t;
  if (cache.dashTiles.size() >= 16) cache.dashTiles.clear();
  constexpr int copies = 8, rows = 8, top = 4;
  QImage img(period * copies, rows, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(QTransform(sx, 0, 0, sy, startFraction, top + middleFraction));
    QPainterPath path(QPointF(0, 0));
    path.lineTo(copies * period / sx, 0);
    style.dashPhase = 0;
    ui::GraphicsContext sg(p, {}, {}, ui::Color::black(), 0);
    sg.stroke(path, color, style);
  }
  const QColor c = color.toQColor();
  const float red = c.redF(), green = c.greenF(), blue = c.blueF();
  TimelineDrawingCache::DashTile t{startFraction, middleFraction, sx, sy, period, rows, top, {}};
  t.pixels.resize(std::size_t(period * rows));
  for (int y = 0; y < rows; ++y)
    for (int j = 0; j < period; ++j) {
      // As the weigher lays a line drawn once over the pixel.
      const int level = ElbowWeigher::levelOf(ElbowWeigher::restOfAlpha()[std::size_t(qAlpha(img.pixel(3 * period + j, y)))]);
      t.pixels[std::size_t(y * period + j)] = ElbowWeigher::pixelOfLevel(red, green, blue, level);
    }
  cache.dashTiles.push_back(std::move(t));
  return cache.dashTiles.back();
}

// Lays `tile` over device columns [c0, c1) of a line whose start lies in column `startPixel` and
// whose middle lies in row `middleRow`, inside `clip`.
void layDashTile(QImage& target, const QRect& clip, const TimelineDrawingCache::DashTile& tile, int startPixel, int middleRow, int c0,
                 int c1) {
  c0 = std::max(c0, clip.left()), c1 = std::min(c1, clip.right() + 1);
  if (c0 >= c1) return;
  thread_local std::vector<std::uint32_t> row;
  row.resize(std::size_t(c1 - c0));
  for (int k = 0; k < tile.rows; ++k) {
    const int y = middleRow - tile.top + k;
    if (y < clip.top() || y > clip.bottom()) continue;
    const std::uint32_t* pattern = tile.pixels.data() + std::size_t(k * tile.period);
    if (std::all_of(pattern, pattern + tile.period, [](std::uint32_t p) { return p == 0; })) continue;
    int j = ((c0 - startPixel) % tile.period + tile.period) % tile.period;
    for (std::size_t c = 0; c < row.size(); ++c) {
      row[c] = pattern[j];
      if (++j == tile.period) j = 0;
    }
    blendPixels(rowOf(target, y) + c0, row.data(), c1 - c0);
  }
}

// The straight middle of a band (a lane's background) between device rows `top` and `bottom`,
// over columns [c0, c1), inside `clip`: away from its rounded ends the band covers every pixel
// of a row alike, so each row is one pixel (the premultiplied `color` times the share of the
// row it covers) laid over all the columns, as the raster engine lays a solid colour.
void fillBandRows(QImage& target, const QRect& clip, double top, double bottom, int c0, int c1, QRgb color) {
  c0 = std::max(c0, clip.left()), c1 = std::min(c1, clip.right() + 1);
  const int r0 = std::max(int(std::floor(top)), clip.top()), r1 = std::min(int(std::ceil(bottom)), clip.bottom() + 1);
  if (c0 >= c1 || r0 >= r1) return;
  const int n = c1 - c0;
  for (int y = r0; y < r1; ++y) {
    const double covered = std::min(bottom, double(y + 1)) - std::max(top, double(y));
    const int coverage = int(covered * 256);
    if (coverage <= 0) continue;
    const QRgb src = coverage >= 256 ? color : platform::ui::pixels::byteMul(color, std::uint32_t(coverage));
    std::uint32_t* d = rowOf(target, y) + c0;
    const std::uint32_t rest = 255 - qAlpha(src);
    if (rest == 0) {
      std::fill_n(d, n, src);
      continue;
    }
    int c = 0;
#if defined(__SSE2__)
    const __m128i s4 = _mm_set1_epi32(int(src));
    for (; c + 4 <= n; c += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c),
                       platform::ui::pixels::overFour(s4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c))));
#endif
    for (; c < n; ++c) d[c] = src + platform::ui::pixels::byteMul(d[c], rest);
  }
}
}  // namespace

void blendSpriteOver(QImage& target, QPoint at, const QImage& sprite, const QRect& clip) {
  const QRect area = QRect(at, sprite.size()) & clip & target.rect();
  if (area.isEmpty()) return;
  // Bars come left to right, each a column of short rows: fetching the part of each row to the
  // right now hides the wait for the next bars' pixels.
  const int ahead = std::min(area.right() + 16, target.width() - 1);
  for (int r = area.top(); r <= area.bottom(); ++r) {
    std::uint32_t* d = rowOf(target, r);
#if defined(__SSE2__)
    _mm_prefetch(reinterpret_cast<const char*>(d + ahead), _MM_HINT_T0);
#endif
    const auto* s = reinterpret_cast<const std::uint32_t*>(sprite.constScanLine(r - at.y())) + (area.left() - at.x());
    blendPixels(d + area.left(), s, area.width());
  }
}

void blendRowOver(QImage& target, QPoint at, const std::uint32_t* pixels, int count, const QRect& clip) {
  const QRect area = QRect(at, QSize(count, 1)) & clip & target.rect();
  if (area.isEmpty()) return;
  blendPixels(rowOf(target, area.top()) + area.left(), pixels + (area.left() - at.x()), area.width());
}

TimelineDrawingCache::Sprite TimelineDrawingCache::makeSprite(QImage image, QPoint offset) {
  Sprite s{std::move(image), offset, {}, nullptr, 0};
  s.pixels = reinterpret_cast<const std::uint32_t*>(s.image.constBits());
  s.stride = int(s.image.bytesPerLine() / 4);
  if (!s.image.isNull()) s.width = s.image.width(), s.height = s.image.height();
  const std::size_t bytes = std::size_t(s.image.width()) * 4;
  for (int r = 1; r < s.image.height(); ++r)
    if (std::memcmp(s.image.constScanLine(r), s.image.constScanLine(r - 1), bytes) != 0) s.changedRows.push_back(std::uint16_t(r));
  return s;
}

SpriteRows::SpriteRows(QImage& target, const QRect& clip) {
  const QRect c = clip & target.rect();
  left_ = c.left(), top_ = c.top(), right_ = c.right() + 1, bottom_ = c.bottom() + 1;
  bits_ = const_cast<uchar*>(static_cast<const QImage&>(target).constBits());
  bytesPerLine_ = target.bytesPerLine();
}

void SpriteRows::add(const TimelineDrawingCache::Sprite& sprite, QPoint at) {
  const int x0 = std::max(at.x(), left_), x1 = std::min(at.x() + sprite.width, right_);
  const int y0 = std::max(at.y(), top_), y1 = std::min(at.y() + sprite.height, bottom_);
  if (x0 >= x1 || y0 >= y1) return;
  // A lane of tens of thousands of bars is laid a few thousand at a time: the same pixels, and
  // no list of them all that the frame's memory would have to hold.
  if (pieces_.size() >= kMostPieces) flush();
  pieces_.push_back({sprite.pixels + (x0 - at.x()), sprite.stride, x0, x1, y0, y1, at.y(), &sprite.changedRows});
}

void SpriteRows::flush() {
  if (pieces_.empty()) return;
  int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
  int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
  for (const Piece& p : pieces_)
    left = std::min(left, p.left), right = std::max(right, p.right), top = std::min(top, p.top), bottom = std::max(bottom, p.bottom);
  // Rows where some piece starts, ends or changes from the row above must be blended; the
  // others repeat the row above wherever the pixels under them do.
  changed_.assign(std::size_t(bottom - top), 0);
  const std::vector<std::uint16_t>* lastRows = nullptr;
  int lastOrigin = 0, lastTop = 0, lastBottom = 0;
  for (const Piece& p : pieces_) {
    changed_[std::size_t(p.top - top)] = 1;
    if (p.bottom < bottom) changed_[std::size_t(p.bottom - top)] = 1;
    // Neighbouring bars of a lane mostly share their rows' pattern.
    if (p.changedRows == lastRows && p.rowOrigin == lastOrigin && p.top == lastTop && p.bottom == lastBottom) continue;
    lastRows = p.changedRows, lastOrigin = p.rowOrigin, lastTop = p.top, lastBottom = p.bottom;
    for (const std::uint16_t r : *p.changedRows) {
      const int y = p.rowOrigin + int(r);
      if (y > p.top && y < p.bottom) changed_[std::size_t(y - top)] = 1;
    }
  }
  const std::size_t bytes = std::size_t(right - left) * 4;
  auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(bits_ + bytesPerLine_ * y) + left; };
  // First, before any pixel changes, which rows are blended and which copy a row laid above:
  // two blended rows since the pieces last changed are remembered, the first (the lane's
  // background) and the last that differed from it (a dash of the lane's middle line), which
  // the row after a dash mostly matches again. A row repeats one of them where its pixels equal
  // the ones that row had.
  blended_.clear();
  copies_.clear();
  int base = -1, other = -1;
  for (int y = top; y < bottom; ++y) {
    if (changed_[std::size_t(y - top)]) base = other = -1;
    const std::uint32_t* row = rowAt(y);
    if (base >= 0 && std::memcmp(row, rowAt(base), bytes) == 0) {
      copies_.push_back({y, base});
      continue;
    }
    if (other >= 0 && std::memcmp(row, rowAt(other), bytes) == 0) {
      copies_.push_back({y, other});
      continue;
    }
    blended_.push_back(y);
    // A row is remembered only when the next one may repeat it.
    if (y + 1 < bottom && !changed_[std::size_t(y + 1 - top)]) (base < 0 ? base : other) = y;
  }
  // Then the pieces, each over all its blended rows before the next: the pixels of a row are
  // laid in the order the pieces came, and a piece never reads pixels the one before it (its
  // neighbour, overlapping it in a dense lane) has only just written.
  for (const Piece& p : pieces_) {
    const auto from = std::lower_bound(blended_.begin(), blended_.end(), p.top);
    for (auto it = from; it != blended_.end() && *it < p.bottom; ++it)
      blendPixels(rowAt(*it) + (p.left - left), p.pixels + std::ptrdiff_t(*it - p.rowOrigin) * p.stride, p.right - p.left);
  }
  // Last, the repeats, each of a row blended above it.
  for (const auto& [y, from] : copies_) std::memcpy(rowAt(y), rowAt(from), bytes);
  pieces_.clear();
}

// Lane backgrounds, then their dashed middle lines (3 on, 4 off, in line widths), whose dashes
// start at the lane's left edge, for the lanes [lane0, lane1) that meet `view`.
void drawLanes(ui::GraphicsContext& g, const TimelineLayout& l, TimelineDrawingCache& cache, const TimelineRect& view, std::size_t lane0,
               std::size_t lane1) {
  const TimelineCanvasMetrics& m = l.metrics();
  const double laneWidth = g.size().width - m.leftPadding - m.rightPadding;
  const ui::StrokeStyle laneDash{.lineWidth = 0.5, .lineCap = ui::LineCap::butt, .lineJoin = ui::LineJoin::miter, .miterLimit = 10, .dash = {3, 4}};
  const ui::Color laneLine = C::divider.opacity(0.62);
  QPainter& q = g.painter();
  const QTransform toDevice = q.deviceTransform();
  const bool plain = isPlainScale(toDevice);
  const double sx = toDevice.m11(), sy = toDevice.m22();
  // Where pixels can be laid by hand: there the painter draws only the rounded ends of a lane that
  // show, and its straight middle, all of it in most parts, is filled row by row.
  DeviceSpace ds(q);
  const SpriteTarget target = plain ? spriteTarget(q, ds) : SpriteTarget{};
  ds.leave();
  std::vector<TimelineRect> mids;
  for (std::size_t i = lane0; i < lane1; ++i) {
    const TimelineRect r{m.leftPadding, m.rowTop(i) - 2, laneWidth, m.rowHeight + 4};
    if (!r.intersects(view)) continue;
    mids.push_back(r);
    const ui::Color color = i % 2 ? C::windowBackground : C::surfaceRaised.opacity(0.56);
    const QPainterPath shape = rounded(nearPart(r, m.laneCornerRadius, view), m.laneCornerRadius);
    if (!target.image) {
      g.fill(shape, color);
      continue;
    }
    // Columns [c0, c1) lie past both rounded ends, whose pixels the painter draws.
    const double x0 = sx * r.x + toDevice.dx(), x1 = sx * r.maxX() + toDevice.dx(), reach = sx * m.laneCornerRadius;
    const int c0 = int(std::ceil(x0 + reach)) + 1, c1 = int(std::floor(x1 - reach)) - 1;
    if (c1 <= c0) {
      g.fill(shape, color);
      continue;
    }
    fillBandRows(*target.image, target.clip, sy * r.y + toDevice.dy(), sy * r.maxY() + toDevice.dy(), c0, c1, qPremultiply(color.toQColor().rgba()));
    for (const QRect ends : {QRect(QPoint(int(std::floor(x0)) - 1, target.clip.top()), QPoint(c0 - 1, target.clip.bottom())),
                             QRect(QPoint(c1, target.clip.top()), QPoint(int(std::ceil(x1)) + 1, target.clip.bottom()))}) {
      const QRect part = ends & target.clip;
      if (part.isEmpty()) continue;
      q.save();
      ds.enter();
      q.setClipRect(part, Qt::IntersectClip);
      ds.leave();
      g.fill(shape, color);
      q.restore();
    }
  }
  if (mids.empty()) return;
  if (!plain) {
    for (const TimelineRect& r : mids) {
      QPainterPath mid;
      mid.moveTo(r.x, r.midY());
      mid.lineTo(r.maxX(), r.midY());
      g.stroke(mid, laneLine, laneDash);
    }
    return;
  }
  const double period = 14 * dashUnit(laneDash.lineWidth, toDevice, sx);
  const int periodPixels = int(std::lround(period * sx));
  // Every lane's line starts and ends at the same x. A period of whole pixels repeats the same
  // pixels, copied from a tile; only the last periods, where a dash is cut at the lane's end, are
  // drawn by the painter.
  const bool tiled = target.image && periodPixels > 0 && periodPixels <= 64 && std::abs(period * sx - periodPixels) < 1e-9;
  const TimelineRect& lane = mids.front();
  const double startDevice = sx * lane.x + toDevice.dx();
  const int startPixel = int(std::floor(startDevice));
  const int tailPixel = int(std::floor(sx * lane.maxX() + toDevice.dx())) - 2 * periodPixels;
  const double tailStart = (double(tailPixel) - toDevice.dx()) / sx;
  std::optional<ElbowWeigher> lines;
  auto weigher = [&]() -> ElbowWeigher& {
    if (!lines) lines.emplace(cache, toDevice, devicePixelsOf(toDevice, view));
    return *lines;
  };
  for (const TimelineRect& r : mids) {
    double from = std::max(r.x, view.x - 4);
    const double to = std::min(r.maxX(), view.maxX() + 4);
    if (!(to > from)) continue;
    if (tiled) {
      const double middle = sy * r.midY() + toDevice.dy();
      layDashTile(*target.image, target.clip,
                  dashTileFor(cache, periodPixels, startDevice - startPixel, middle - std::floor(middle), sx, sy, laneDash, laneLine),
                  startPixel, int(std::floor(middle)), std::max(startPixel, int(std::floor(sx * from + toDevice.dx())) - 1),
                  std::min(tailPixel, int(std::ceil(sx * to + toDevice.dx())) + 1));
      if (to <= tailStart) continue;
      from = std::max(from, tailStart - period);
    }
    weigher().horizontal(
        r.midY(), r.x + period * std::floor((from - r.x) / period), to, 0, [](int, std::vector<int>& out) { std::fill(out.begin(), out.end(), 1); },
        laneDash, laneLine);
  }
  if (!lines) return;
  q.save();
  if (tiled) {
    // The painter's lines lay only their tails: the tiles hold the columns before.
    ds.enter();
    q.setClipRect(QRect(QPoint(tailPixel, target.clip.top()), QPoint(std::max(tailPixel, target.clip.right()), target.clip.bottom())),
                  Qt::IntersectClip);
    ds.leave();
  }
  lines->compose(q, ds, laneLine);
  q.restore();
}

void drawTimelineBars(ui::GraphicsContext& g, const TimelineBarsInput& in) {
  const TimelineLayout& l = in.layout;
  const TimelineCanvasMetrics& m = l.metrics();
  const TimelineRect view = drawnPart(g);
  if (view.width <= 0 || view.height <= 0) return;
  const auto [lane0, lane1] = l.lanesIn(view.y, view.maxY());

  drawLanes(g, l, in.cache, view, lane0, lane1);

  drawConnectors(g, l, in.connectors, in.cache, view);

  QPainter& q = g.painter();
  const QTransform toDevice = q.deviceTransform();
  const bool sprites = isPlainScale(toDevice);
  const double sx = toDevice.m11(), sy = toDevice.m22();
  DeviceSpace ds(q);
  const SpriteTarget target = sprites ? spriteTarget(q, ds) : SpriteTarget{};
  // A lane's sprites are laid together, and before anything the painter draws over them.
  std::optional<SpriteRows> rows;
  if (target.image) rows.emplace(*target.image, target.clip);
  const ui::Font labelFont = TraceViewerTokens::Font::monoSmall;
  // What every bar of a frame (or of a lane) shares is worked out once: the scale and, per bar
  // top and height, the device row and the height in 64ths.
  const long qx = std::lround(sx * 64), qy = std::lround(sy * 64);
  double lastTop = std::numeric_limits<double>::quiet_NaN(), lastHeight = lastTop;
  Snap laneY;
  long qh = 0;
  for (std::size_t lane = lane0; lane < lane1; ++lane) {
    const auto [from, to] = l.barsIn(lane, view.x, view.maxX());
    for (std::size_t i = from; i < to; ++i) {
      const SpanLayout& bar = l.layouts()[i];
      if (!bar.rect.intersects(view)) continue;
      const unsigned color = barColorIndex(bar);
      const double w = bar.rect.width * sx, h = bar.rect.height * sy;
      // Narrow bars, the thousands of a long trace, are copied from their kept pixels.
      std::optional<std::uint64_t> key;
      Snap bx, by;
      if (sprites && w <= 32) {
        // A plain scale maps x to sx·x + dx, as QTransform::map does.
        if (bar.rect.y != lastTop) lastTop = bar.rect.y, laneY = snap(sy * bar.rect.y + toDevice.dy());
        if (h != lastHeight) lastHeight = h, qh = roundHalfAway(h * 64);
        bx = snap(sx * bar.rect.x + toDevice.dx());
        by = laneY;
        key = spriteKeyOf(SpriteShape::bar, color, bx, by, roundHalfAway(w * 64), qh, qx, qy);
      }
      if (key) {
        const TimelineDrawingCache::Sprite* sprite = spriteFor(in.cache, *key, bx, by, w, h, sx, [&](QPainter& sp) {
          sp.scale(sx, sy);
          ui::GraphicsContext sg(sp, g.size(), {}, ui::Color::black(), 0);
          const QPainterPath shape = rounded({0, 0, double(std::lround(w * 64)) / 64 / sx, double(std::lround(h * 64)) / 64 / sy}, m.barCornerRadius);
          sg.fill(shape, barColor(color).opacity(0.88));
          sg.stroke(shape, C::borderStrong, 1);
        }, [&] { if (rows) rows->flush(); });
        if (sprite) {
          const QPoint at = QPoint(bx.pixel, by.pixel) + sprite->offset;
          if (rows) {
            rows->add(*sprite, at);
          } else {
            ds.enter();
            q.drawImage(at, sprite->image);
          }
        }
      }
      const std::uint64_t id = bar.spanId;
      const bool hovered = in.hovered == id && in.selected != id, selected = in.selected == id;
      const bool labelled = bar.rect.width > m.labelMinimumWidth && !(i == l.laneBegin(lane) && bar.rect.x < in.laneLabelsReach);
      if (key && !hovered && !selected && !labelled) continue;
      if (rows) rows->flush();
      ds.leave();
      const QPainterPath shape = rounded(nearPart(bar.rect, m.barCornerRadius, view), m.barCornerRadius);
      if (!key) {
        g.fill(shape, barColor(color).opacity(0.88));
        g.stroke(shape, C::borderStrong, 1);
      }
      if (hovered) g.fill(shape, C::accentSoft);
      if (selected) {
        const TimelineRect grown{bar.rect.x - 1, bar.rect.y - 1, bar.rect.width + 2, bar.rect.height + 2};
        g.stroke(rounded(nearPart(grown, m.barCornerRadius - 1, view), m.barCornerRadius - 1), C::textPrimary, 2);
      }
      if (labelled) {
        g.layer([&](ui::GraphicsContext& c) {
          c.clip(ui::Rect(bar.rect.x + 4, bar.rect.y + 2, bar.rect.width - 8, bar.rect.height - 4));
          c.draw(timelineBarLabel(bar.span->name), ui::Point(bar.rect.x + 4, bar.rect.midY()), labelFont, C::textPrimary.opacity(0.92),
                 ui::UnitPoint(0, 0.5));
        });
      }
    }
    if (rows) rows->flush();
  }
}

void drawTimelineMarkers(ui::GraphicsContext& g, const TimelineEventMarker* markers, std::size_t count, TimelineDrawingCache& cache) {
  const TimelineRect view = drawnPart(g);
  const ui::Font labelFont = TraceViewerTokens::Font::monoSmall;
  QPainter& q = g.painter();
  const QTransform toDevice = q.deviceTransform();
  const bool sprites = isPlainScale(toDevice);
  const double sx = toDevice.m11(), sy = toDevice.m22();
  DeviceSpace ds(q);
  const SpriteTarget target = sprites ? spriteTarget(q, ds) : SpriteTarget{};
  for (std::size_t i = 0; i < count; ++i) {
    const TimelineEventMarker& mk = markers[i];
    if (mk.x < view.x - 12 || mk.x > view.maxX() + 40 || mk.y < view.y - 12 || mk.y > view.maxY() + 12) continue;
    const ui::Color color = markerColor(mk.kind);
    const bool stall = mk.kind == TimelineEventMarkerKind::stall;
    // The glyph's box: the triangle's corners, or the dot's square.
    const TimelineRect box = stall ? TimelineRect{mk.x - 7, mk.y - 8, 14, 13} : TimelineRect{mk.x - 3.5, mk.y - 3.5, 7, 7};
    std::optional<std::uint64_t> key;
    Snap bx, by;
    if (sprites) {
      const QPointF corner = toDevice.map(QPointF(box.x, box.y));
      bx = snap(corner.x()), by = snap(corner.y());
      key = spriteKey(stall ? SpriteShape::triangle : SpriteShape::dot, unsigned(mk.kind), bx, by, box.width * sx, box.height * sy, sx, sy);
    }
    auto glyph = [&](ui::GraphicsContext& c, double x, double y) {
      QPainterPath path;
      if (stall) {
        path.moveTo(x + 7, y);
        path.lineTo(x, y + 13);
        path.lineTo(x + 14, y + 13);
        path.closeSubpath();
      } else {
        path.addEllipse(QRectF(x, y, 7, 7));
      }
      c.fill(path, color);
    };
    if (key) {
      drawSprite(cache, q, ds, target, *key, bx, by, box.width * sx, box.height * sy, 1, [&](QPainter& sp) {
        sp.scale(sx, sy);
        ui::GraphicsContext sg(sp, g.size(), {}, ui::Color::black(), 0);
        glyph(sg, 0, 0);
      });
    } else {
      ds.leave();
      glyph(g, box.x, box.y);
    }
    if (drawsLabel(mk.kind)) {
      ds.leave();
      g.draw(mk.label(), ui::Point(mk.x + 8, mk.y - 4), labelFont, C::textPrimary);
    }
  }
}

}  // namespace skorvel
