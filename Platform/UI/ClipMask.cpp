#include "Platform/UI/ClipMask.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <unordered_map>

#include "Platform/UI/Shape.h"
#include "Platform/UI/ThreadCache.h"

namespace platform::ui {

namespace {

// What a mask is made from, every value exactly: the same values fill the same pixels.
using MaskKey = std::array<double, 20>;

MaskKey keyOf(const Shape& shape, const Rect& frame, const QTransform& t, const QRect& pixels) {
  return {double(shape.kind),      double(shape.style),     shape.radii.topLeading, shape.radii.bottomLeading,
          shape.radii.bottomTrailing, shape.radii.topTrailing, shape.insetAmount,  frame.x,
          frame.y,                 frame.width,             frame.height,         t.m11(),
          t.m12(),                 t.m21(),                 t.m22(),              t.dx(),
          t.dy(),                  double(pixels.x()),      double(pixels.y()),   double(pixels.width()) * 65536 + pixels.height()};
}

struct KeyHash {
  std::size_t operator()(const MaskKey& k) const {
    std::size_t h = 0;
    for (double v : k) h = h * 1000003u ^ std::hash<double>()(v);
    return h;
  }
};

// Masks made lately, up to a few hundred small ones; the oldest go first.
struct KeptMasks {
  std::unordered_map<MaskKey, QImage, KeyHash> masks;
  std::deque<MaskKey> order;
  qint64 pixels = 0;
};
constexpr std::size_t kMostKept = 512;
constexpr qint64 kMostKeptPixels = 1 << 20;

KeptMasks& keptMasks() {
  thread_local ThreadCache<KeptMasks> kept;
  return *kept;
}

QImage maskOf(const Shape& shape, const Rect& frame, const QTransform& toDevice, const QRect& pixels) {
  QImage mask(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  QPainter m(&mask);
  m.setRenderHint(QPainter::Antialiasing, true);
  m.setWorldTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
  m.fillPath(shape.path(frame), Qt::black);
  m.end();
  return mask;
}

}  // namespace

const QImage& clipMaskOf(const Shape& shape, const Rect& frame, const QTransform& toDevice, const QRect& pixels) {
  KeptMasks& kept = keptMasks();
  const MaskKey key = keyOf(shape, frame, toDevice, pixels);
  if (!std::all_of(key.begin(), key.end(), [](double v) { return std::isfinite(v); })) {
    // Nothing to find it by again: made for this once.
    thread_local ThreadCache<QImage> once;
    return *once = maskOf(shape, frame, toDevice, pixels);
  }
  if (auto found = kept.masks.find(key); found != kept.masks.end()) return found->second;
  const qint64 size = qint64(pixels.width()) * pixels.height();
  while (!kept.order.empty() && (kept.order.size() >= kMostKept || kept.pixels + size > kMostKeptPixels)) {
    if (const auto oldest = kept.masks.find(kept.order.front()); oldest != kept.masks.end()) {
      kept.pixels -= qint64(oldest->second.width()) * oldest->second.height();
      kept.masks.erase(oldest);
    }
    kept.order.pop_front();
  }
  kept.order.push_back(key);
  kept.pixels += size;
  return kept.masks.emplace(key, maskOf(shape, frame, toDevice, pixels)).first->second;
}

}  // namespace platform::ui
