#include "Platform/UI/ClipMask.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cstring>
#include <deque>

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

struct KeptMask {
  MaskKey key;
  QImage mask;
};

// Masks made lately, the latest first, up to a few hundred small ones.
constexpr std::size_t kMostKept = 256;
constexpr qint64 kMostKeptPixels = 1 << 20;

std::deque<KeptMask>& keptMasks() {
  thread_local ThreadCache<std::deque<KeptMask>> kept;
  return *kept;
}

QImage maskOf(const Shape& shape, const Rect& frame, const QTransform& toDevice, const QRect& pixels) {
  QImage mask(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  QPainter m(&mask);
  m.setRenderHint(QPainter::Antialiasing, true);
  m.setWorldTransform(toDevice * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
  m.fillPath(shape.path(frame), Qt::black);
  return mask;
}

}  // namespace

const QImage& clipMaskOf(const Shape& shape, const Rect& frame, const QTransform& toDevice, const QRect& pixels) {
  auto& kept = keptMasks();
  const MaskKey key = keyOf(shape, frame, toDevice, pixels);
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (std::memcmp(it->key.data(), key.data(), sizeof(MaskKey)) != 0) continue;
    if (it != kept.begin()) {
      KeptMask hit = std::move(*it);
      kept.erase(it);
      kept.push_front(std::move(hit));
    }
    return kept.front().mask;
  }
  kept.push_front({key, maskOf(shape, frame, toDevice, pixels)});
  qint64 total = 0;
  std::size_t count = 0;
  for (auto it = kept.begin(); it != kept.end(); ++it, ++count) {
    total += qint64(it->mask.width()) * it->mask.height();
    if (count >= kMostKept || (count > 0 && total > kMostKeptPixels)) {
      kept.erase(it, kept.end());
      break;
    }
  }
  return kept.front().mask;
}

}  // namespace platform::ui
