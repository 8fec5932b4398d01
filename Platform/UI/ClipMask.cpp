/*
 * Renders a shape's antialiased coverage into an image the size of a pixel rectangle, and keeps
 * the result per thread for the next identical request. The shape, frame, transform and rectangle
 * are flattened into one array of numbers that serves as the key. On a miss the mask is painted
 * and stored; a key with a value that is not finite bypasses the store.
 */
#include "Platform/UI/ClipMask.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Platform/UI/KeptByKey.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/ThreadCache.h"

namespace platform::ui {

namespace {

// What a mask is made from, every value exactly: the same values fill the same pixels.
using MaskKey = std::array<double, 21>;

MaskKey keyOf(const Shape& shape, const Rect& frame, const QTransform& t, const QRect& pixels) {
  return {double(shape.kind),      double(shape.style),     shape.radii.topLeading, shape.radii.bottomLeading,
          shape.radii.bottomTrailing, shape.radii.topTrailing, shape.insetAmount,  frame.x,
          frame.y,                 frame.width,             frame.height,         t.m11(),
          t.m12(),                 t.m21(),                 t.m22(),              t.dx(),
          t.dy(),                  double(pixels.x()),      double(pixels.y()),   double(pixels.width()),
          double(pixels.height())};
}

// The multiplication makes the order count, so the same numbers in other places, such as x and y
// swapped, usually hash apart.
struct KeyHash {
  std::size_t operator()(const MaskKey& k) const {
    std::size_t h = 0;
    for (double v : k) h = h * 1000003u ^ std::hash<double>()(v);
    return h;
  }
};

// Masks made lately, up to a few hundred small ones; the oldest go first.
using KeptMasks = KeptByKey<MaskKey, QImage, 512, KeyHash, (1 << 20)>;

KeptMasks& keptMasks() {
  thread_local ThreadCache<KeptMasks> kept;
  return *kept;
}

QImage maskOf(const Shape& shape, const Rect& frame, const QTransform& toDevice, const QRect& pixels) {
  QImage mask(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  QPainter m(&mask);
  m.setRenderHint(QPainter::Antialiasing, true);
  // The move comes after the device mapping, so the rectangle's corner lands on the mask's origin:
  // with pixels at (100, 40), device point (103, 42) falls on (3, 2).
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
    // One image per thread, overwritten by the next such call, so the caller must finish with the
    // reference first.
    return *once = maskOf(shape, frame, toDevice, pixels);
  }
  if (const QImage* found = kept.find(key)) return *found;
  return kept.keep(key, maskOf(shape, frame, toDevice, pixels), qint64(pixels.width()) * pixels.height());
}

}  // namespace platform::ui
