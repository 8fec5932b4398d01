/*
 * Looks up image effects by name in a fixed table and runs them, either in place on a caller's
 * image or over a flat fill, and also makes blurs and shadows. Apart from the in-place run,
 * results go through process-wide caches: a key is built from the inputs, a hit returns at once,
 * and a miss computes the picture and stores it. A cache is locked only during a lookup or a
 * store, so two threads that miss the same key both compute it and the later store replaces the
 * earlier.
 */
#include "Platform/UI/Effects/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPainter>
#include <QPainterPath>

#include "Platform/Concurrency/ApplicationEnd.h"
#include "Platform/UI/Effects/EffectSupport.h"

namespace platform::ui::effects {
namespace {

using detail::EffectEntry;

// Fields are positional: name, kind, function, divisor, takesSize, tile, divisorPerPoint,
// standsStillInTime. A tile period above 0 makes filled() repeat one tile and ignore the divisor,
// so the effect must really repeat at that period.
constexpr EffectEntry kEffects[] = {
    {"classicGrain", EffectKind::colorEffect, detail::classicGrain, 1, false, detail::kGrainTile},
    {"observatoryGrain", EffectKind::colorEffect, detail::observatoryGrain, 1, false, detail::kGrainTile},
    {"onboardingCircuitBoard", EffectKind::colorEffect, detail::onboardingCircuitBoard, 1, true},
    {"onboardingConstellation", EffectKind::colorEffect, detail::onboardingConstellation, 1, true},
    {"onboardingDepthField", EffectKind::colorEffect, detail::onboardingDepthField, 2, true},
    {"onboardingFlux", EffectKind::colorEffect, detail::onboardingFlux, 5, true, 0, true},
    {"onboardingLattice", EffectKind::colorEffect, detail::onboardingLattice, 2, true},
    {"onboardingOrbit", EffectKind::colorEffect, detail::onboardingOrbit, 2, true},
    {"spanActiveGlow", EffectKind::layerEffect, detail::spanActiveGlow, 1, true, 0, false, true},
};

// Kept by hand beside kEffects: lookups read the table and knownNames() returns this list, so a
// new effect needs an entry in both.
constexpr std::string_view kNames[] = {
    "classicGrain",      "observatoryGrain",  "onboardingCircuitBoard", "onboardingConstellation", "onboardingDepthField",
    "onboardingFlux",    "onboardingLattice", "onboardingOrbit",        "spanActiveGlow",
};

const EffectEntry* find(std::string_view name) {
  for (const auto& e : kEffects) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Keys are the exact bytes of everything the output depends on, so a hit is never a collision.
class KeyBuilder {
 public:
  KeyBuilder& add(std::string_view s) {
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    const auto n = static_cast<std::uint32_t>(s.size());
    raw(&n, sizeof n);
    key_.append(s);
    return *this;
  }
  // Takes the value's raw bytes, so T must have no padding or pointers. A bare string literal
  // would also land here as a char array, which is why callers wrap literals in std::string_view.
  template <class T>
  KeyBuilder& add(const T& v) {
    raw(&v, sizeof v);
    return *this;
  }
  KeyBuilder& add(std::span<const Argument> args) {
    add(static_cast<std::uint32_t>(args.size()));
    for (const auto& a : args) {
      // The type index separates arguments whose bytes could otherwise agree, such as two floats
      // and one Float2.
      add(static_cast<std::uint8_t>(a.index()));
      if (auto f = std::get_if<float>(&a)) add(*f);
      if (auto f = std::get_if<Float2>(&a)) add((*f)[0]).add((*f)[1]);
      if (auto c = std::get_if<QColor>(&a)) add(c->rgba64());
    }
    return *this;
  }
  KeyBuilder& add(const QColor& c) { return add(c.rgba64()); }
  std::string take() { return std::move(key_); }

 private:
  void raw(const void* p, std::size_t n) { key_.append(static_cast<const char*>(p), n); }
  std::string key_;
};

// A least-recently-used image cache bounded in bytes.
class ImageCache {
 public:
  // Its images are Qt values: emptied while the application still lives.
  explicit ImageCache(std::size_t maxBytes) : maxBytes_(maxBytes) { platform::concurrency::atApplicationEnd(&clearCaches); }

  std::optional<QImage> get(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) {
      ++misses_;
      return std::nullopt;
    }
    ++hits_;
    // Moves the entry to the front as most recently used. Splicing keeps list iterators valid, so
    // the map needs no update.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
  }

  void put(const std::string& key, const QImage& image) {
    std::lock_guard lock(mutex_);
    const std::size_t bytes = static_cast<std::size_t>(image.sizeInBytes());
    // An image larger than the whole budget is not stored; letting it in would evict everything
    // else and then itself.
    if (bytes > maxBytes_) return;
    if (auto it = map_.find(key); it != map_.end()) {
      // The replaced image's bytes come off the total before its entry goes, or the cache would
      // count them for good.
      bytes_ -= static_cast<std::size_t>(it->second->second.sizeInBytes());
      order_.erase(it->second);
      map_.erase(it);
    }
    order_.emplace_front(key, image);
    map_.emplace(key, order_.begin());
    bytes_ += bytes;
    // Evicts from the least recently used end. The new entry is at the front and fits the budget
    // alone, so it survives.
    while (bytes_ > maxBytes_ && !order_.empty()) {
      auto& last = order_.back();
      bytes_ -= static_cast<std::size_t>(last.second.sizeInBytes());
      // The key lives in the list node, so the map entry is erased before the node is popped.
      map_.erase(last.first);
      order_.pop_back();
    }
  }

  void clear() {
    std::lock_guard lock(mutex_);
    map_.clear();
    order_.clear();
    bytes_ = 0;
    hits_ = misses_ = 0;
  }

  void addStats(CacheStats& s) {
    std::lock_guard lock(mutex_);
    // Adds to the given counts instead of setting them, so that several caches can be summed.
    s.hits += hits_;
    s.misses += misses_;
    s.entries += map_.size();
  }

 private:
  using Entry = std::pair<std::string, QImage>;
  std::mutex mutex_;
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> map_;
  std::size_t bytes_ = 0;
  std::size_t maxBytes_;
  std::uint64_t hits_ = 0, misses_ = 0;
};

// The caches are never destroyed: they are emptied at the application's end, which may come after
// the statics' destructors (an application object that is itself a static, as in tests).
ImageCache& filledCache() {
  static ImageCache& cache = *new ImageCache(192u << 20);
  return cache;
}
// Frames of the animated pictures: each differs by its time, so only the last few are kept.
ImageCache& animatedCache() {
  static ImageCache& cache = *new ImageCache(48u << 20);
  return cache;
}
// Tiles of periodic effects; not counted in cacheStats(), which is about finished pictures.
ImageCache& tileCache() {
  // A 256 by 256 tile takes 256 KiB, so this holds 64 of them.
  static ImageCache& cache = *new ImageCache(16u << 20);
  return cache;
}
ImageCache& blurCache() {
  static ImageCache& cache = *new ImageCache(128u << 20);
  return cache;
}

void run(const EffectEntry& effect, QImage& image, std::span<const Argument> arguments, qreal pointsPerPixel,
         bool opaque = false) {
  detail::EffectInput input{arguments, pointsPerPixel, 0, 0, opaque};
  Float2 size{0, 0};
  if (effect.takesSize) {
    // The first pair of floats is the size, wherever it stands among the arguments.
    for (const auto& a : arguments) {
      if (auto f = std::get_if<Float2>(&a)) {
        size = *f;
        break;
      }
    }
  }
  // A missing or non-positive side falls back to the image's own extent in points, each side
  // separately.
  input.width = size[0] > 0 ? size[0] : static_cast<float>(image.width() * pointsPerPixel);
  input.height = size[1] > 0 ? size[1] : static_cast<float>(image.height() * pointsPerPixel);
  effect.function(image, input);
}

// A periodic effect over a flat fill: one tile computed (and cached), then repeated.
QImage tiled(const EffectEntry& effect, QSize pixelSize, const QColor& fill, std::span<const Argument> arguments,
             qreal dpr) {
  const int period = effect.tile;
  // The key leaves out the picture size, so pictures of different sizes share one tile.
  std::string tileKey = KeyBuilder{}.add(std::string_view("tile")).add(effect.name).add(fill).add(arguments).add(dpr).take();
  auto& cache = tileCache();
  QImage tile;
  if (auto hit = cache.get(tileKey)) {
    tile = *hit;
  } else {
    tile = QImage(period, period, QImage::Format_ARGB32_Premultiplied);
    tile.fill(fill);
    run(effect, tile, arguments, 1 / dpr);
    cache.put(tileKey, tile);
  }
  QImage out(pixelSize, QImage::Format_ARGB32_Premultiplied);
  const int w = pixelSize.width();
  for (int y = 0; y < pixelSize.height(); ++y) {
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(tile.constScanLine(y % period));
    for (int x = 0; x < w; x += period) {
      // The last copy in a row is cut to fit: a width of 600 with period 256 copies 256, 256 and
      // 88 pixels.
      std::memcpy(dst + x, src, static_cast<std::size_t>(std::min(period, w - x)) * sizeof(QRgb));
    }
  }
  return out;
}

qreal sigmaFor(qreal radius) { return std::max<qreal>(0, radius) / 2; }

}  // namespace

bool isKnown(std::string_view name) { return find(name) != nullptr; }

std::span<const std::string_view> knownNames() { return kNames; }

bool standsStillInTime(std::string_view name) {
  const auto* e = find(name);
  return e && e->standsStillInTime;
}

EffectKind kindOf(std::string_view name) {
  const auto* e = find(name);
  return e ? e->kind : EffectKind::colorEffect;
}

bool apply(std::string_view name, QImage& image, std::span<const Argument> arguments, qreal devicePixelRatio) {
  const auto* effect = find(name);
  if (!effect || image.isNull() || image.width() == 0 || image.height() == 0) return false;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  // The lower bound on the ratio keeps a zero or negative one from breaking the division.
  run(*effect, image, arguments, 1.0 / std::max<qreal>(devicePixelRatio, 0.01));
  return true;
}

QImage filled(std::string_view name, QSize pixelSize, const QColor& fill, std::span<const Argument> arguments,
              qreal devicePixelRatio) {
  const auto* effect = find(name);
  if (!effect || pixelSize.isEmpty()) return {};
  std::string key = KeyBuilder{}
                        .add(name)
                        .add(pixelSize.width())
                        .add(pixelSize.height())
                        .add(fill)
                        .add(arguments)
                        .add(devicePixelRatio)
                        .take();
  // Effects that take a size also take a time, so their pictures go to the small cache, where a
  // run of frames cannot push out the lasting fills.
  auto& cache = effect->takesSize ? animatedCache() : filledCache();
  if (auto hit = cache.get(key)) return *hit;

  const qreal dpr = std::max<qreal>(devicePixelRatio, 0.01);
  QImage image;
  if (effect->tile > 0) {
    image = tiled(*effect, pixelSize, fill, arguments, dpr);
  } else {
    // With a divisor of 5 per point, ratio 2 gives 10, so 1000 by 600 pixels are computed as 100
    // by 60, each covering 10 / 2 = 5 points. Ratios below 1 count as 1 here.
    const int divisor =
        std::max(1, effect->divisorPerPoint ? int(std::lround(effect->filledDivisor * std::max<qreal>(1, dpr)))
                                            : effect->filledDivisor);
    // Rounds up, so a small picture still has at least one pixel per side.
    const QSize work((pixelSize.width() + divisor - 1) / divisor, (pixelSize.height() + divisor - 1) / divisor);
    image = QImage(work, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    run(*effect, image, arguments, divisor / dpr, fill.alpha() == 255);
  }
  // A smooth picture computed at a reduced size keeps the same size in points: the painter
  // scales it when it is drawn.
  image.setDevicePixelRatio(dpr * image.width() / pixelSize.width());
  cache.put(key, image);
  return image;
}

// Three sigma covers the reach of the three boxes. Radius 10 means sigma 5 and a margin of 15,
// while widths 9, 9 and 11 reach 4 + 4 + 5 = 13 pixels.
int blurMargin(qreal radius) { return static_cast<int>(std::ceil(sigmaFor(radius) * 3)); }

QImage blur(const QImage& source, qreal radius) {
  if (source.isNull()) return {};
  // QImage's cacheKey() stands for the pixels, so a modified source gets a new entry without its
  // contents being read.
  std::string key = KeyBuilder{}.add(std::string_view("blur")).add(source.cacheKey()).add(radius).take();
  auto& cache = blurCache();
  if (auto hit = cache.get(key)) return *hit;
  const int margin = blurMargin(radius);
  QImage out(source.width() + 2 * margin, source.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainter p(&out);
    // Writes the source pixels as they are instead of blending them over the transparent
    // background.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(margin, margin), source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  detail::blurInPlace(out, sigmaFor(radius));
  out.setDevicePixelRatio(source.devicePixelRatio());
  cache.put(key, out);
  return out;
}

QImage shadow(const QPainterPath& shape, const QColor& colour, qreal radius, qreal devicePixelRatio, QPointF* origin) {
  const qreal dpr = std::max<qreal>(devicePixelRatio, 0.01);
  const QRectF bounds = shape.boundingRect();
  const int margin = blurMargin(radius * dpr);
  const QPointF topLeft = bounds.topLeft() - QPointF(margin / dpr, margin / dpr);
  // Set before the early returns, so the caller gets the position for a cached shadow and for an
  // empty shape too.
  if (origin) *origin = topLeft;
  if (shape.isEmpty()) return {};

  KeyBuilder kb;
  // The fill rule belongs in the key because one outline can fill differently under each rule.
  kb.add(std::string_view("shadow")).add(colour).add(radius).add(dpr).add(static_cast<std::uint8_t>(shape.fillRule()));
  for (int i = 0; i < shape.elementCount(); ++i) {
    const auto e = shape.elementAt(i);
    // Coordinates are absolute, so the same shape moved elsewhere gets its own entry.
    kb.add(static_cast<std::uint8_t>(e.type)).add(e.x).add(e.y);
  }
  std::string key = kb.take();
  auto& cache = blurCache();
  if (auto hit = cache.get(key)) return *hit;

  // Bounds of 100 by 40 points with radius 8 at ratio 2 give sigma 8 and margin 24, so the image
  // is 249 by 129 pixels and starts 12 points above and left of the shape.
  const QSize size(static_cast<int>(std::ceil(bounds.width() * dpr)) + 2 * margin + 1,
                   static_cast<int>(std::ceil(bounds.height() * dpr)) + 2 * margin + 1);
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(dpr, dpr);
    // Comes after the scale, so the offset is in the shape's points and the bounds' corner lands
    // on pixel (margin, margin).
    p.translate(-topLeft);
    p.fillPath(shape, colour);
  }
  detail::blurInPlace(out, sigmaFor(radius * dpr));
  // Set only after painting: a painter opened on an image with this ratio would scale by it again.
  out.setDevicePixelRatio(dpr);
  cache.put(key, out);
  return out;
}

CacheStats cacheStats() {
  CacheStats s;
  filledCache().addStats(s);
  animatedCache().addStats(s);
  blurCache().addStats(s);
  return s;
}

// Also runs at the application's end, registered by each cache's constructor, so it must stay
// harmless when repeated. Images already handed out stay valid because QImage copies share their
// pixels.
void clearCaches() {
  filledCache().clear();
  animatedCache().clear();
  tileCache().clear();
  blurCache().clear();
  detail::clearLayerCaches();
}

}  // namespace platform::ui::effects
