// The moving pictures of the onboarding screens: light added over the backdrop fill. Each is a
// pure function of (size, time), so a frame is reproducible from its time. The smooth flux field
// is evaluated per pixel at a reduced resolution; the others are a few hundred primitives
// (glows, dots, lines, rings, traces) rasterised here in additive light. Every picture is cut
// into horizontal bands painted on the worker pool (each band skips the primitives that miss
// it), and the circuit board's traces, which never move, are drawn once per size into a cached
// layer of light that each frame adds.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QPainter>
#include <QPainterPath>

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/UI/Effects/EffectSupport.h"
#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Effects/ImageBands.h"

namespace platform::ui::effects::detail {
namespace {

constexpr Rgb kAccent{0.43f, 0.47f, 0.98f};
constexpr Rgb kCyan{0.13f, 0.83f, 0.93f};
constexpr Rgb kViolet{0.70f, 0.42f, 0.98f};
constexpr Rgb kAmber{1.0f, 0.66f, 0.28f};
constexpr Rgb kWhite{0.92f, 0.94f, 1.0f};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

struct Pt {
  float x = 0, y = 0;
};
float dist2(Pt a, Pt b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

float timeArg(const EffectInput& in) { return scalarArg(in.arguments, 0, 0); }

// Adds `light` times `coverage` to a pixel as additive composition does: every channel,
// alpha included, saturating, then kept within the alpha.
inline QRgb addCovered(QRgb px, Rgb light, float coverage) {
  const float k = coverage * 255.0f;
  const int lr = static_cast<int>(light.r * k + 0.5f), lg = static_cast<int>(light.g * k + 0.5f),
            lb = static_cast<int>(light.b * k + 0.5f);
  const int a = std::min(255, qAlpha(px) + std::max({lr, lg, lb}));
  return qRgba(std::min(a, qRed(px) + lr), std::min(a, qGreen(px) + lg), std::min(a, qBlue(px) + lb), a);
}

// How much of a pixel's width [d - 0.5, d + 0.5] lies within [-half, half].
inline float overlap(float d, float half) { return std::clamp(std::min(d + 0.5f, half) - std::max(d - 0.5f, -half), 0.0f, 1.0f); }

Rgb clampedLight(Rgb c, float amount) {
  return {std::clamp(c.r * amount, 0.0f, 1.0f), std::clamp(c.g * amount, 0.0f, 1.0f), std::clamp(c.b * amount, 0.0f, 1.0f)};
}

// Additive light over the rows [firstRow, firstRow + rowCount) of the image, in points.
// Primitives that cannot reach those rows are skipped. Glows, dots, lines, rectangles and
// ellipse rings are rasterised here, pixel by pixel over the few pixels they reach, with the
// coverage of an antialiased painter: the painter's own path filling costs far more per
// primitive than these small shapes do. Other paths go to a painter.
class Light {
 public:
  Light(QImage& image, const EffectInput& in, int firstRow, int rowCount)
      : image_(&image),
        bits_(image.bits()),
        stride_(image.bytesPerLine()),
        width_(image.width()),
        first_(firstRow),
        end_(firstRow + rowCount),
        ppp_(static_cast<float>(std::max<qreal>(in.pointsPerPixel, 1e-3))) {
    // Antialiasing reaches a pixel past an edge; two keep clear of rounding.
    const qreal margin = 2 * ppp_;
    visible_ = QRectF(0, firstRow * ppp_, image.width() * ppp_, rowCount * ppp_).adjusted(-margin, -margin, margin, margin);
  }
  // Under additive composition the premultiplied colour is what gets added, so the colour is
  // given with an alpha equal to its brightest channel: premultiplied, it is exactly the light.
  static QColor colour(Rgb c, float amount) {
    const Rgb l = clampedLight(c, amount);
    const float a = std::max({l.r, l.g, l.b});
    if (a <= 0) return QColor(0, 0, 0, 0);
    return QColor::fromRgbF(l.r / a, l.g / a, l.b / a, a);
  }
  // A soft round glow: `amount` at the centre, 0.38 of it at 0.35 of the radius, nothing at
  // `radius`, linear between.
  void glow(Pt c, float radius, Rgb colour, float amount) {
    if (amount <= 0.002f || radius <= 0 || misses(c, c, radius)) return;
    const Rgb inner = clampedLight(colour, amount), middle = clampedLight(colour, amount * 0.38f);
    const float r = radius / ppp_, cx = c.x / ppp_, cy = c.y / ppp_;
    const int top = std::max(first_, static_cast<int>(std::floor(cy - r))),
              bottom = std::min(end_ - 1, static_cast<int>(std::ceil(cy + r)));
    for (int y = top; y <= bottom; ++y) {
      const float dy = y + 0.5f - cy;
      const float chord2 = r * r - dy * dy;
      if (chord2 <= 0) continue;
      const float chord = std::sqrt(chord2);
      const int x0 = std::max(0, static_cast<int>(std::floor(cx - chord))),
                x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + chord)));
      auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
      for (int x = x0; x <= x1; ++x) {
        const float dx = x + 0.5f - cx;
        const float f = std::sqrt(dx * dx + dy * dy) / r;
        if (f >= 1) continue;
        row[x] = addCovered(row[x], f < 0.35f ? mix(inner, middle, f / 0.35f) : scale(middle, (1 - f) / 0.65f), 1.0f);
      }
    }
  }
  void dot(Pt c, float radius, Rgb colour, float amount) {
    if (misses(c, c, radius)) return;
    const Rgb light = clampedLight(colour, amount);
    const float r = radius / ppp_;
    forPixels(c, c, r + 1, [&](float dx, float dy) { return std::pair{light, overlap(std::sqrt(dx * dx + dy * dy), r)}; });
  }
  // A straight line with round caps.
  void line(Pt a, Pt b, float width, Rgb colour, float amount) {
    if (amount <= 0.002f || misses(a, b, width / 2)) return;
    const Rgb light = clampedLight(colour, amount);
    const float half = width / 2 / ppp_;
    const float ex = (b.x - a.x) / ppp_, ey = (b.y - a.y) / ppp_;
    const float length2 = ex * ex + ey * ey;
    const float ax = a.x / ppp_, ay = a.y / ppp_, bx = b.x / ppp_, by = b.y / ppp_;
    const float reach = half + 1;
    const int left = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
    const int top = std::max(first_, static_cast<int>(std::floor(std::min(ay, by) - reach)));
    const int bottom = std::min(end_ - 1, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
    // In each row only the columns within reach of the line: around where the line crosses the
    // row, as far as the reach measured along the row.
    const float slope = std::fabs(ey) > 1e-4f ? ex / ey : 0.0f;
    const float spread = std::fabs(ey) > 1e-4f ? reach * std::sqrt(length2) / std::fabs(ey) : 1e9f;
    for (int y = top; y <= bottom; ++y) {
      const float dy = y + 0.5f - ay;
      int x0 = left, x1 = right;
      if (spread < 1e8f) {
        const float cross = ax + dy * slope;
        x0 = std::max(left, static_cast<int>(std::floor(cross - spread)));
        x1 = std::min(right, static_cast<int>(std::ceil(cross + spread)));
      }
      auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
      for (int x = x0; x <= x1; ++x) {
        const float dx = x + 0.5f - ax;
        const float along = length2 > 0 ? std::clamp((dx * ex + dy * ey) / length2, 0.0f, 1.0f) : 0.0f;
        const float px = dx - along * ex, py = dy - along * ey;
        const float coverage = overlap(std::sqrt(px * px + py * py), half);
        if (coverage > 0) row[x] = addCovered(row[x], light, coverage);
      }
    }
  }
  // The outline of an axis-aligned ellipse around c with radii rx and ry.
  void ring(Pt c, float rx, float ry, float width, Rgb colour, float amount) {
    if (amount <= 0.002f || rx <= 0 || ry <= 0) return;
    const float reach = width / 2;
    if (misses({c.x - rx, c.y - ry}, {c.x + rx, c.y + ry}, reach)) return;
    const Rgb light = clampedLight(colour, amount);
    const float a = rx / ppp_, b = ry / ppp_, half = width / 2 / ppp_;
    const float cx = c.x / ppp_, cy = c.y / ppp_;
    const float outerX = a + half + 1, outerY = b + half + 1, innerX = a - half - 1, innerY = b - half - 1;
    const int top = std::max(first_, static_cast<int>(std::floor(cy - outerY))),
              bottom = std::min(end_ - 1, static_cast<int>(std::ceil(cy + outerY)));
    for (int y = top; y <= bottom; ++y) {
      const float dy = y + 0.5f - cy;
      const float o = 1 - dy * dy / (outerY * outerY);
      if (o <= 0) continue;
      const float xo = outerX * std::sqrt(o);
      const float i = innerX > 0 && innerY > 0 ? 1 - dy * dy / (innerY * innerY) : 0.0f;
      const float xi = i > 0 ? innerX * std::sqrt(i) : 0.0f;
      auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
      auto span = [&](float from, float to) {
        const int x0 = std::max(0, static_cast<int>(std::floor(cx + from))),
                  x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + to)));
        for (int x = x0; x <= x1; ++x) {
          const float dx = x + 0.5f - cx;
          // Distance to the ellipse to first order: its implicit function over its gradient.
          const float fx = dx / (a * a), fy = dy / (b * b);
          const float f = dx * fx + dy * fy - 1;
          const float g = 2 * std::sqrt(fx * fx + fy * fy);
          const float coverage = overlap(g > 0 ? std::fabs(f) / g : 1e9f, half);
          if (coverage > 0) row[x] = addCovered(row[x], light, coverage);
        }
      };
      if (xi > 0) {
        span(-xo, -xi);
        span(xi, xo);
      } else {
        span(-xo, xo);
      }
    }
  }
  void rect(QRectF r, Rgb colour, float amount) {
    if (!visible_.intersects(r)) return;
    const Rgb light = clampedLight(colour, amount);
    const float l = static_cast<float>(r.left()) / ppp_, t = static_cast<float>(r.top()) / ppp_;
    const float rr = static_cast<float>(r.right()) / ppp_, bb = static_cast<float>(r.bottom()) / ppp_;
    const int x0 = std::max(0, static_cast<int>(std::floor(l))), x1 = std::min(width_ - 1, static_cast<int>(std::ceil(rr)));
    const int y0 = std::max(first_, static_cast<int>(std::floor(t))), y1 = std::min(end_ - 1, static_cast<int>(std::ceil(bb)));
    auto cover = [](int i, float from, float to) { return std::clamp(std::min(i + 1.0f, to) - std::max(float(i), from), 0.0f, 1.0f); };
    for (int y = y0; y <= y1; ++y) {
      const float cy = cover(y, t, bb);
      if (cy <= 0) continue;
      auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
      for (int x = x0; x <= x1; ++x) {
        const float coverage = cy * cover(x, l, rr);
        if (coverage > 0) row[x] = addCovered(row[x], light, coverage);
      }
    }
  }
  void stroke(const QPainterPath& path, float width, Rgb colour, float amount) {
    if (amount <= 0.002f) return;
    const QRectF b = path.controlPointRect();
    if (misses({float(b.left()), float(b.top())}, {float(b.right()), float(b.bottom())}, width / 2)) return;
    QPainter& p = painter();
    p.setPen(QPen(Light::colour(colour, amount), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  // A painter in points, clipped to the band, adding light; opened on first use.
  QPainter& painter() {
    if (!painter_) {
      painter_.emplace(image_);
      painter_->setRenderHint(QPainter::Antialiasing);
      painter_->setCompositionMode(QPainter::CompositionMode_Plus);
      painter_->setClipRect(QRect(0, first_, width_, end_ - first_));
      painter_->scale(1 / ppp_, 1 / ppp_);
    }
    return *painter_;
  }

 private:
  // Whether the box spanned by a and b, grown by `reach` points, lies wholly outside the band.
  bool misses(Pt a, Pt b, float reach) const {
    const QRectF box(QPointF(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach),
                     QPointF(std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach));
    return !visible_.intersects(box);
  }
  // Calls shade(dx, dy) for every pixel of the band within `reach` pixels of the box spanned by
  // a and b (points), (dx, dy) being the pixel centre relative to a in pixels; shade returns
  // the light and its coverage.
  template <class Shade>
  void forPixels(Pt a, Pt b, float reach, const Shade& shade) {
    const float ax = a.x / ppp_, ay = a.y / ppp_, bx = b.x / ppp_, by = b.y / ppp_;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
    const int y0 = std::max(first_, static_cast<int>(std::floor(std::min(ay, by) - reach)));
    const int y1 = std::min(end_ - 1, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
    for (int y = y0; y <= y1; ++y) {
      auto* row = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_);
      const float dy = y + 0.5f - ay;
      for (int x = x0; x <= x1; ++x) {
        const auto [light, coverage] = shade(x + 0.5f - ax, dy);
        if (coverage > 0) row[x] = addCovered(row[x], light, coverage);
      }
    }
  }
  QImage* image_;
  uchar* bits_;
  qsizetype stride_;
  int width_, first_, end_;
  float ppp_;
  QRectF visible_;
  std::optional<QPainter> painter_;
};

// Premultiplied light must not exceed the pixel's alpha where the content is translucent.
void clampRowsToAlpha(QImage& image, int firstRow, int rowCount) {
  const int width = image.width();
  for (int y = firstRow; y < firstRow + rowCount; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // A row of opaque pixels, the common case over a backdrop, is passed over after one AND
    // across it, which the compiler widens.
    std::uint32_t all = 0xffffffffu;
    for (int x = 0; x < width; ++x) all &= row[x];
    if ((all >> 24) == 255) continue;
    for (int x = 0; x < width; ++x) {
      const QRgb px = row[x];
      const int a = qAlpha(px);
      if (a == 255) continue;
      row[x] = qRgba(std::min(qRed(px), a), std::min(qGreen(px), a), std::min(qBlue(px), a), a);
    }
  }
}

// Paints `draw(light)` into every band of the image on the worker pool, then keeps each band's
// light within its pixels' alpha while the rows are still in that thread's cache.
template <class Draw>
void paintLight(QImage& image, const EffectInput& in, const Draw& draw) {
  forEachBand(image, [&](QImage& pixels, int firstRow, int rowCount) {
    {
      Light light(pixels, in, firstRow, rowCount);
      draw(light);
    }
    if (!in.opaque) clampRowsToAlpha(pixels, firstRow, rowCount);
  });
}

// Layers of light that stay the same from frame to frame, drawn on transparent images of the
// picture's pixel size. A few are kept: one per effect and size is all a screen needs.
enum LayerId : std::uint32_t { kCircuitTraces = 1 };

struct LayerKey {
  std::uint32_t id = 0;
  int pixelWidth = 0, pixelHeight = 0;
  float width = 0, height = 0;
  qreal pointsPerPixel = 0;
  bool overFill = false;  // the layer added over a flat opaque fill of colour `fill`
  QRgb fill = 0;
  bool operator==(const LayerKey&) const = default;
};

class LayerCache {
 public:
  // Its images are Qt values: emptied while the application still lives.
  LayerCache() { platform::concurrency::atApplicationEnd(&clearCaches); }
  template <class Make>
  QImage get(const LayerKey& key, const Make& make) {
    {
      std::lock_guard lock(mutex_);
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
          entries_.splice(entries_.begin(), entries_, it);
          return entries_.front().second;
        }
      }
    }
    QImage layer = make();
    std::lock_guard lock(mutex_);
    entries_.emplace_front(key, layer);
    while (entries_.size() > kKept) entries_.pop_back();
    return layer;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  static constexpr std::size_t kKept = 6;
  std::mutex mutex_;
  std::list<std::pair<LayerKey, QImage>> entries_;
};

LayerCache& layerCache() {
  // Never destroyed, as the effects' other caches: emptied at the application's end.
  static LayerCache& cache = *new LayerCache;
  return cache;
}

// The cached layer `id` for this image's size, drawn by `draw(light)` on first use.
template <class Draw>
QImage staticLayer(LayerId id, const QImage& image, const EffectInput& in, const Draw& draw) {
  const LayerKey key{id, image.width(), image.height(), in.width, in.height, in.pointsPerPixel};
  return layerCache().get(key, [&] {
    QImage layer(image.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    paintLight(layer, in, draw);
    return layer;
  });
}

// Adds a layer of premultiplied light to the image, as additive composition does: every channel
// (alpha included) saturates at 255.
void addLayer(QImage& image, const QImage& layer) {
  if (layer.size() != image.size()) return;
  forEachBand(image, [&](QImage& pixels, int firstRow, int rowCount) {
    const auto bytes = static_cast<std::size_t>(pixels.width()) * 4;
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
      uchar* dst = pixels.scanLine(y);
      const uchar* src = layer.constScanLine(y);
      std::size_t i = 0;
#if defined(__SSE2__)
      for (; i + 16 <= bytes; i += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(d, l));
      }
#endif
      for (; i < bytes; ++i) dst[i] = static_cast<uchar>(std::min(255, dst[i] + src[i]));
    }
  });
}

// Copies `from`, of the same size, over the image, band by band on the worker pool.
void copyRows(QImage& image, const QImage& from) {
  if (from.size() != image.size()) return;
  forEachBand(image, [&](QImage& pixels, int firstRow, int rowCount) {
    const auto bytes = static_cast<std::size_t>(pixels.width()) * 4;
    for (int y = firstRow; y < firstRow + rowCount; ++y) std::memcpy(pixels.scanLine(y), from.constScanLine(y), bytes);
  });
}

}  // namespace

void clearLayerCaches() { layerCache().clear(); }

// One octave of value noise over a grid of pixels, split into what depends on the column and what
// on the row: the same arithmetic as valueNoise, with the lattice hashes of a row looked up once.
class NoiseGrid {
 public:
  // Column x samples the noise at xs[x]; `seed` as for valueNoise.
  NoiseGrid(std::vector<float> xs, std::uint32_t seed) : seed_(seed) {
    const auto n = xs.size();
    cell_.resize(n);
    tx_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const float fx = std::floor(xs[i]);
      cell_[i] = static_cast<std::int32_t>(fx);
      const float tx = xs[i] - fx;
      tx_[i] = tx * tx * (3 - 2 * tx);
    }
    first_ = n ? *std::min_element(cell_.begin(), cell_.end()) : 0;
    const std::int32_t last = n ? *std::max_element(cell_.begin(), cell_.end()) : 0;
    cells_ = static_cast<std::size_t>(last - first_) + 2;
  }
  // The noise of every column at height y, into `out`; `top` and `bottom` are scratch.
  void row(float y, std::vector<float>& top, std::vector<float>& bottom, float* out) const {
    const float fy = std::floor(y);
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int32_t>(fy));
    float ty = y - fy;
    ty = ty * ty * (3 - 2 * ty);
    top.resize(cells_);
    bottom.resize(cells_);
    for (std::size_t k = 0; k < cells_; ++k) {
      const auto ix = static_cast<std::uint32_t>(first_ + static_cast<std::int32_t>(k));
      top[k] = unit(hash3(ix, iy, seed_));
      bottom[k] = unit(hash3(ix, iy + 1, seed_));
    }
    for (std::size_t i = 0; i < cell_.size(); ++i) {
      const auto k = static_cast<std::size_t>(cell_[i] - first_);
      const float tx = tx_[i];
      const float a = top[k], b = top[k + 1], c = bottom[k], d = bottom[k + 1];
      out[i] = (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }
  }

 private:
  std::uint32_t seed_;
  std::vector<std::int32_t> cell_;
  std::vector<float> tx_;
  std::int32_t first_ = 0;
  std::size_t cells_ = 0;
};

// Slow aurora-like bands flowing over the upper part of the window. Per pixel this is
//   n1, n2 = value noise at two scales drifting with t; warp = 2.4 n1 + 0.8 n2;
//   band = sin(6 uy + 3 warp + 0.35 t); b = (1 - |band|)^6 (0.55 + 0.45 n2);
//   mask = smoothstep(0.95, 0.05, 1.25 |(x / w - 0.62, y / h - 0.28)|);
//   light = mix(accent, cyan, smoothstep(0.3, 0.8, n1)) b mask / 2 + mix(violet, accent, n2) 0.06 mask,
// with the terms of a column or a row computed once for the whole picture.
void onboardingFlux(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height, m = std::max({w, h, 1.0f});
  const float ppp = static_cast<float>(in.pointsPerPixel);
  const int width = image.width();
  std::vector<float> x1(static_cast<std::size_t>(width)), x2(x1.size()), cx2(x1.size());
  for (int x = 0; x < width; ++x) {
    const float px = (x + 0.5f) * ppp, ux = px / m;
    x1[static_cast<std::size_t>(x)] = ux * 2.2f + t * 0.04f;
    x2[static_cast<std::size_t>(x)] = ux * 4.5f - t * 0.06f;
    const float cx = px / std::max(w, 1.0f) - 0.62f;
    cx2[static_cast<std::size_t>(x)] = cx * cx;
  }
  const NoiseGrid noise1(std::move(x1), 11), noise2(std::move(x2), 23);
  const float phase = t * 0.35f;
  forEachBand(image, [&](QImage& pixels, int firstRow, int rowCount) {
    std::vector<float> n1(static_cast<std::size_t>(width)), n2(n1.size()), top, bottom;
    for (int y = firstRow; y < firstRow + rowCount; ++y) {
      auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
      const float py = (y + 0.5f) * ppp, uy = py / m;
      noise1.row(uy * 2.2f - t * 0.03f, top, bottom, n1.data());
      noise2.row(uy * 4.5f + t * 0.05f, top, bottom, n2.data());
      const float cy = py / std::max(h, 1.0f) - 0.28f, cy2 = cy * cy;
      const float rise = uy * 6.0f;
      for (int x = 0; x < width; ++x) {
        const auto i = static_cast<std::size_t>(x);
        const float mask = smoothstep(0.95f, 0.05f, std::sqrt(cx2[i] + cy2) * 1.25f);
        if (mask == 0) {  // no light: the pixel only stays within its alpha
          if (!in.opaque) row[x] = addLight(row[x], Rgb{}, 1.0f);
          continue;
        }
        const float a = n1[i], b2 = n2[i];
        const float warp = a * 2.4f + b2 * 0.8f;
        const float band = std::sin(rise + warp * 3.0f + phase);
        const float edge = 1.0f - std::fabs(band), edge3 = edge * edge * edge;
        const float b = edge3 * edge3 * (0.55f + 0.45f * b2);
        const Rgb colour = mix(kAccent, kCyan, smoothstep(0.3f, 0.8f, a));
        row[x] = addLight(row[x], add(scale(colour, b * mask * 0.5f), scale(mix(kViolet, kAccent, b2), mask * 0.06f)), 1.0f);
      }
    }
  }, 16);
}

// Tilted orbits around a hub; one body per stage, the current stage's body bright and linked.
void onboardingOrbit(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  const Pt c{w * 0.5f, h * 0.5f};
  const float R = std::min(w, h * 1.6f) * 0.44f;
  constexpr float kTilt = 0.5f;
  constexpr int kBodies = 5;
  const int active = static_cast<int>(std::floor(std::max(0.0f, t) / 2.4f)) % kBodies;
  const float pulse = 0.75f + 0.25f * std::sin(t * 3.2f);
  paintLight(image, in, [&](Light& light) {
    std::array<Pt, kBodies> bodies{};
    for (int k = 0; k < kBodies; ++k) {
      const float r = R * (0.28f + 0.18f * k);
      light.ring(c, r, r * kTilt, 1.1f, kAccent, 0.22f);
      const float a = t * 0.55f / (1.0f + 0.6f * k) + k * 1.9f;
      bodies[static_cast<std::size_t>(k)] = {c.x + r * std::cos(a), c.y + r * std::sin(a) * kTilt};
    }
    light.glow(c, 30, kViolet, 0.34f);
    light.dot(c, 3.2f, kViolet, 0.75f);
    const Pt link = bodies[static_cast<std::size_t>(active)];
    light.line(c, link, 1.1f, kCyan, 0.4f * pulse);
    for (int k = 0; k < kBodies; ++k) {
      const bool isActive = k == active;
      const Rgb colour = isActive ? kCyan : (k % 2 ? kViolet : kAccent);
      const Pt b = bodies[static_cast<std::size_t>(k)];
      light.glow(b, isActive ? 22.0f : 10.0f, colour, isActive ? 0.55f * pulse : 0.25f);
      light.dot(b, isActive ? 2.6f : 1.8f, colour, 0.9f);
    }
  });
}

// Fixed stars joined to their neighbours; a wave of light spreads outward from the first star.
void onboardingConstellation(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr int kStars = 26;
  std::array<Pt, kStars> stars{};
  for (int i = 0; i < kStars; ++i) {
    const auto ui = static_cast<std::uint32_t>(i);
    stars[static_cast<std::size_t>(i)] = {w * (0.07f + 0.86f * unit(hash3(ui, 1, 77))),
                                         h * (0.1f + 0.8f * unit(hash3(ui, 2, 77)))};
  }
  stars[0] = {w * 0.2f, h * 0.3f};
  struct Edge {
    int a, b;
  };
  std::vector<Edge> edges;
  for (int i = 0; i < kStars; ++i) {
    // Link each star to its two nearest neighbours.
    int best[2] = {-1, -1};
    float bestD[2] = {1e30f, 1e30f};
    for (int j = 0; j < kStars; ++j) {
      if (j == i) continue;
      const float d = dist2(stars[static_cast<std::size_t>(i)], stars[static_cast<std::size_t>(j)]);
      if (d < bestD[0]) {
        best[1] = best[0], bestD[1] = bestD[0];
        best[0] = j, bestD[0] = d;
      } else if (d < bestD[1]) {
        best[1] = j, bestD[1] = d;
      }
    }
    for (int b : best) {
      if (b < 0) continue;
      const bool dup = std::any_of(edges.begin(), edges.end(), [&](const Edge& e) {
        return (e.a == i && e.b == b) || (e.a == b && e.b == i);
      });
      if (!dup) edges.push_back({i, b});
    }
  }
  // Hop distance from star 0 over the edges (unlinked stars sit one hop past the farthest).
  std::array<int, kStars> depth{};
  depth.fill(-1);
  depth[0] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& e : edges) {
      auto& da = depth[static_cast<std::size_t>(e.a)];
      auto& db = depth[static_cast<std::size_t>(e.b)];
      if (da >= 0 && (db < 0 || db > da + 1)) db = da + 1, changed = true;
      if (db >= 0 && (da < 0 || da > db + 1)) da = db + 1, changed = true;
    }
  }
  const int maxDepth = *std::max_element(depth.begin(), depth.end());
  for (auto& d : depth) {
    if (d < 0) d = maxDepth + 1;
  }
  const float period = static_cast<float>(maxDepth + 3);
  const float front = std::fmod(std::max(0.0f, t) * 1.25f, period) - 0.5f;
  paintLight(image, in, [&](Light& light) {
    for (const auto& e : edges) {
      const float mid = 0.5f * static_cast<float>(depth[static_cast<std::size_t>(e.a)] + depth[static_cast<std::size_t>(e.b)]);
      const float lit = std::exp(-(mid - front) * (mid - front) * 2.5f);
      light.line(stars[static_cast<std::size_t>(e.a)], stars[static_cast<std::size_t>(e.b)], 1.0f, kAccent,
                 0.09f + 0.5f * lit);
    }
    for (int i = 0; i < kStars; ++i) {
      const float dd = static_cast<float>(depth[static_cast<std::size_t>(i)]) - front;
      const float lit = std::exp(-dd * dd * 2.0f);
      const Pt s = stars[static_cast<std::size_t>(i)];
      light.glow(s, 16, kCyan, 0.4f * lit);
      light.dot(s, 1.5f + lit, mix(kWhite, kCyan, lit), 0.5f + 0.45f * lit);
    }
  });
}

// Eleven layers of units; a forward pass lights them left to right, one layer at a time.
void onboardingLattice(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr int kLayers = 11, kUnits = 6;
  const float x0 = w * 0.09f, dx = w * 0.82f / (kLayers - 1);
  const float y0 = h * 0.2f, dy = h * 0.6f / (kUnits - 1);
  const float phase = std::fmod(std::max(0.0f, t) / 4.5f, 1.0f) * kLayers;  // layer index at the front
  auto unitPos = [&](int i, int j) {
    // Every other layer is offset by half a row, which reads as a lattice rather than a table.
    return Pt{x0 + dx * i, y0 + dy * (j + ((i % 2) ? 0.5f : 0.0f) - 0.25f)};
  };
  auto layerLight = [&](int i) {
    const float d = i + 0.5f - phase;
    return 0.18f + 0.85f * std::exp(-d * d * 1.6f);
  };
  paintLight(image, in, [&](Light& light) {
    for (int i = 0; i + 1 < kLayers; ++i) {
      const float l = std::min(layerLight(i), layerLight(i + 1));
      for (int j = 0; j < kUnits; ++j) {
        for (int k = std::max(0, j - 1); k <= std::min(kUnits - 1, j + 1); ++k) {
          light.line(unitPos(i, j), unitPos(i + 1, k), 0.8f, kAccent, 0.05f + 0.3f * l);
        }
      }
    }
    for (int i = 0; i < kLayers; ++i) {
      const float l = layerLight(i);
      for (int j = 0; j < kUnits; ++j) {
        const Pt u = unitPos(i, j);
        light.glow(u, 16, kCyan, 0.3f * (l - 0.18f));
        light.dot(u, 2.6f, mix(kAccent, kCyan, l - 0.18f), 0.3f + 0.65f * l);
      }
    }
  });
}

// A stroke of constant width along a polyline whose points are evenly spaced in x (a graph
// y(x)), rasterised column by column: in each column only the few rows near the line are
// touched, each getting the part of its height the line covers measured across the line. This
// is what an antialiased painter stroke of such a line adds under additive composition, without
// the painter's cost for long horizontal outlines.
struct GraphStroke {
  const float* ys = nullptr;  // y at x = 0, step, 2 step, ... (points)
  int count = 0;
  float step = 1;
  float width = 1;  // points
  Rgb light;        // premultiplied light at full coverage
};

void drawGraphStrokes(QImage& pixels, int firstRow, int rowCount, const EffectInput& in,
                      std::span<const GraphStroke> strokes) {
  const float ppp = static_cast<float>(std::max<qreal>(in.pointsPerPixel, 1e-3));
  const int width = pixels.width();
  const int lastRow = firstRow + rowCount;  // exclusive
  for (const GraphStroke& g : strokes) {
    if (g.count < 2) continue;
    const float half = g.width / 2 / ppp;  // in pixels
    for (int x = 0; x < width; ++x) {
      const float px = (x + 0.5f) * ppp;
      const int i = std::clamp(static_cast<int>(px / g.step), 0, g.count - 2);
      const float y0 = g.ys[i], y1 = g.ys[i + 1];
      const float slope = (y1 - y0) / g.step;
      const float centre = (y0 + (px - i * g.step) * slope) / ppp - 0.5f;  // in pixel rows
      // Distance across the line is the vertical one times cos(angle).
      const float across = 1.0f / std::sqrt(1.0f + slope * slope);
      const float reach = (half + 1.0f) / across;
      const int from = std::max(firstRow, static_cast<int>(std::floor(centre - reach)));
      const int to = std::min(lastRow - 1, static_cast<int>(std::ceil(centre + reach)));
      for (int y = from; y <= to; ++y) {
        const float d = std::fabs(static_cast<float>(y) - centre) * across;
        const float coverage = std::min(d + 0.5f, half) - std::max(d - 0.5f, -half);
        if (coverage <= 0) continue;
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        row[x] = addCovered(row[x], g.light, std::min(coverage, 1.0f));
      }
    }
  }
}

// Seven noisy traces at different depths; the current track carries a clean, bright signal.
void onboardingDepthField(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr int kTracks = 7;
  constexpr float kStep = 6.0f;
  const int active = static_cast<int>(std::floor(std::max(0.0f, t) / 1.2f)) % kTracks;
  const int points = static_cast<int>(std::floor((w + kStep) / kStep)) + 1;
  std::vector<float> ys(static_cast<std::size_t>(kTracks * points));
  std::vector<GraphStroke> strokes;
  for (int k = 0; k < kTracks; ++k) {
    const float z = unit(hash3(static_cast<std::uint32_t>(k), 5, 91));
    const float base = h * (0.16f + 0.68f * k / (kTracks - 1));
    const bool isActive = k == active;
    float* track = ys.data() + static_cast<std::size_t>(k * points);
    for (int p = 0; p < points; ++p) {
      const float x = p * kStep;
      const float u = x / std::max(w, 1.0f);
      const float noise = (valueNoise(x * 0.09f + t * 2.5f, k * 7.0f, 3) - 0.5f) * (isActive ? 3.0f : 9.0f);
      const float signal = std::sin(u * 18.0f + t * 1.7f + k) * (isActive ? 9.0f : 3.0f);
      track[p] = base + noise + signal * std::sin(u * std::numbers::pi_v<float>);
    }
    // Far tracks are out of focus: wider and dimmer.
    if (isActive) {
      strokes.push_back({track, points, kStep, 6.0f, clampedLight(kCyan, 0.14f)});
      strokes.push_back({track, points, kStep, 1.4f, clampedLight(kCyan, 0.85f)});
    } else {
      strokes.push_back({track, points, kStep, 1.0f + z * 3.0f, clampedLight(mix(kAccent, kViolet, z), 0.3f - z * 0.14f)});
    }
  }
  forEachBand(image, [&](QImage& pixels, int firstRow, int rowCount) {
    drawGraphStrokes(pixels, firstRow, rowCount, in, strokes);
    if (!in.opaque) clampRowsToAlpha(pixels, firstRow, rowCount);
  });
}

// Manhattan traces on a grid with vias at their ends, nine pads (the current one lit) and
// pulses of current running along the traces.
void onboardingCircuitBoard(QImage& image, const EffectInput& in) {
  const float t = timeArg(in);
  const float w = in.width, h = in.height;
  constexpr float kCell = 26.0f;
  constexpr int kPads = 9;
  const int active = static_cast<int>(std::floor(std::max(0.0f, t) / 1.4f)) % kPads;
  const int cols = std::max(1, static_cast<int>(std::ceil(w / kCell)));
  const int rows = std::max(1, static_cast<int>(std::ceil(h / kCell)));
  const float pulse = 0.7f + 0.3f * std::sin(t * 4.0f);
  // Each row and column is cut into runs of 2 to 7 cells; about half the runs carry a trace.
  auto runs = [&](int line, int count, std::uint32_t salt, auto&& draw) {
    const std::uint32_t hl = hash3(static_cast<std::uint32_t>(line), salt, 17);
    const int len = 2 + static_cast<int>(hl % 6u);
    int start = -static_cast<int>((hl >> 8) % 7u);
    for (int index = 0; start < count; ++index, start += len) {
      const std::uint32_t hr = hash3(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(line), salt);
      if ((hr & 3u) <= 1u) draw(start + 0.5f, start + len - 0.5f, unit(hr));
    }
  };
  // The traces and their vias never move: drawn once per size, then added as one layer.
  const auto traces = [&](Light& light) {
             for (int r = 0; r < rows; ++r) {
               const float y = (r + 0.5f) * kCell;
               runs(r, cols, 1, [&](float from, float to, float) {
                 const Pt a{from * kCell, y}, b{to * kCell, y};
                 light.line(a, b, 1.1f, kAccent, 0.28f);
                 light.dot(a, 2.6f, kAmber, 0.35f);
                 light.dot(b, 2.6f, kAmber, 0.35f);
               });
             }
             for (int c = 0; c < cols; ++c) {
               if (!(hash3(static_cast<std::uint32_t>(c), 9, 3) & 1u)) continue;  // vertical traces are sparser
               const float x = (c + 0.5f) * kCell;
               runs(c, rows, 2, [&](float from, float to, float) {
                 light.line({x, from * kCell}, {x, to * kCell}, 1.1f, kAccent, 0.22f);
               });
             }
  };
  if (in.opaque) {
    // Over a flat opaque fill the fill with its traces is kept too, and copied in.
    const QRgb fill = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    const LayerKey key{kCircuitTraces, image.width(), image.height(), in.width, in.height, in.pointsPerPixel, true, fill};
    const QImage base = layerCache().get(key, [&] {
      QImage composed = image.copy();
      addLayer(composed, staticLayer(kCircuitTraces, image, in, traces));
      return composed;
    });
    copyRows(image, base);
  } else {
    addLayer(image, staticLayer(kCircuitTraces, image, in, traces));
  }
  paintLight(image, in, [&](Light& light) {
    for (int r = 0; r < rows; ++r) {
      const float y = (r + 0.5f) * kCell;
      runs(r, cols, 1, [&](float from, float to, float phase) {
        const float pos = from + std::fmod(t * 0.35f + phase, 1.0f) * (to - from);
        light.glow({pos * kCell, y}, 5.5f, kCyan, 0.75f);
      });
    }
    for (int k = 0; k < kPads; ++k) {
      // Pads spread over a 3 x 3 arrangement of regions, jittered inside each.
      const int rx = k % 3, ry = k / 3;
      const auto uk = static_cast<std::uint32_t>(k);
      const int px = std::clamp(static_cast<int>((rx + 0.25f + 0.5f * unit(hash3(uk, 1, 5))) * cols / 3), 0, cols - 1);
      const int py = std::clamp(static_cast<int>((ry + 0.25f + 0.5f * unit(hash3(uk, 2, 5))) * rows / 3), 0, rows - 1);
      const Pt centre{(px + 0.5f) * kCell, (py + 0.5f) * kCell};
      const bool isActive = k == active;
      if (isActive) light.glow(centre, 34, kCyan, 0.4f * pulse);
      light.rect(QRectF(centre.x - 8, centre.y - 5, 16, 10), isActive ? kCyan : kAmber, isActive ? 0.8f : 0.3f);
    }
  });
}

}  // namespace platform::ui::effects::detail
