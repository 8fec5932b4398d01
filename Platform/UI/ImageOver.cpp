#include "Platform/UI/ImageOver.h"

#include "Platform/UI/PixelBlend.h"

#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::ui {

namespace {

using pixels::byteMul;
#if defined(__SSE2__)
using pixels::overFour;
#endif

// One pixel over another. A clear one leaves the pixel below as it is, an opaque one replaces
// it: the arithmetic gives the same, this only saves it.
inline void overOne(std::uint32_t& d, std::uint32_t s) {
  if (s >= 0xff000000u) d = s;
  else if (s != 0) pixels::over(d, s);
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  int c = 0;
#if defined(__SSE2__)
  const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u)), zero = _mm_setzero_si128();
  for (; c + 4 <= n; c += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i alphas = _mm_and_si128(sp, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), overFour(sp, dp));
  }
#endif
  for (; c < n; ++c) overOne(d[c], s[c]);
}

}  // namespace

CoveredRows coveredRows(const QImage& image) {
  CoveredRows rows(std::size_t(std::max(0, image.height())), {0, 0});
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    int first = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (first + 4 <= w &&
           _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + first)), zero)) == 0xffff)
      first += 4;
#endif
    while (first < w && line[first] == 0) ++first;
    if (first == w) continue;
    int last = w;
    while (last > first && line[last - 1] == 0) --last;
    rows[std::size_t(y)] = {first, last};
  }
  return rows;
}

void layImageOver(QImage& target, QPoint at, const QImage& image, const QRegion& area, const CoveredRows* covered) {
  if (image.isNull() || target.isNull()) return;
  const QRect bounds = QRect(at, image.size()) & target.rect();
  // Written through the pointer the painter draws through: asking for bits() could detach.
  uchar* bits = const_cast<uchar*>(static_cast<const QImage&>(target).constBits());
  const qsizetype line = target.bytesPerLine();
  // Rows read by address: a connector's run is hundreds of rows a few pixels wide.
  const uchar* from = image.constBits();
  const qsizetype imageLine = image.bytesPerLine();
  for (const QRect& part : area) {
    const QRect r = part & bounds;
    if (r.isEmpty()) continue;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      if (const int ahead = y + pixels::kRowsAhead; ahead <= r.bottom()) {
        pixels::prefetchWrite(bits + line * ahead + 4 * r.left());
        pixels::prefetchRead(from + imageLine * (ahead - at.y()) + 4 * (r.left() - at.x()));
      }
      int x0 = r.left(), x1 = r.right() + 1;
      if (covered) {
        const auto [first, last] = (*covered)[std::size_t(y - at.y())];
        x0 = std::max(x0, at.x() + first), x1 = std::min(x1, at.x() + last);
        if (x0 >= x1) continue;
      }
      auto* d = reinterpret_cast<std::uint32_t*>(bits + line * y) + x0;
      const auto* s = reinterpret_cast<const std::uint32_t*>(from + imageLine * (y - at.y())) + (x0 - at.x());
      overRow(d, s, x1 - x0);
    }
  }
}

namespace {

// drawsStraightIntoImage for a painter whose world maps to its device by `move` (whole pixels)
// and nothing else; the painter's opacity is taken as 1 when `anyOpacity` (the caller applies it).
bool drawsStraightMoved(QPainter& q, QPoint move, bool anyOpacity, QImage*& target, QRegion& area, bool anyClip) {
  QPaintEngine* engine = q.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  // A window's painter draws into its backing store's image: the engine's device, not the
  // painter's (the widget).
  QPaintDevice* device = q.device() && q.device()->devType() == QInternal::Image ? q.device() : engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  // An opaque image (RGB32) is one whose every pixel has full alpha: the same blends hold there.
  const bool premultiplied = image->format() == QImage::Format_ARGB32_Premultiplied || image->format() == QImage::Format_RGB32;
  if (!premultiplied || q.compositionMode() != QPainter::CompositionMode_SourceOver ||
      (!anyOpacity && q.opacity() != 1.0))
    return false;
  // A clip of one rectangle (the common case) is cut from the rest as a rectangle: each straight
  // draw asks this, several times a frame. The painter gives it in the world's coordinates, a
  // move of whole pixels from the device's.
  QRect bounds = image->rect();
  std::optional<QRegion> clip;
  if (q.hasClipping()) {
    // Only a clip of whole pixels reads the same as a region.
    const QRegion region = q.clipRegion();
    if (!anyClip && (region.rectCount() != 1 || QRectF(region.boundingRect()) != q.clipBoundingRect())) return false;
    if (region.rectCount() == 1) bounds &= region.boundingRect().translated(move);
    else clip = region.translated(move).intersected(bounds);
  }
  // The part of the backing store the window may paint now, in its pixels.
  const QRegion system = engine->systemClip();
  if (clip) area = system.isEmpty() ? std::move(*clip) : clip->intersected(system);
  else area = system.isEmpty() ? QRegion(bounds) : system.intersected(bounds);
  target = image;
  return true;
}

// The move of whole device pixels that `t` is, if it is only that.
std::optional<QPoint> wholeMove(const QTransform& t) {
  if (t.type() > QTransform::TxTranslate) return std::nullopt;
  const double dx = t.dx(), dy = t.dy();
  if (dx != std::round(dx) || dy != std::round(dy) || std::abs(dx) > 1e9 || std::abs(dy) > 1e9) return std::nullopt;
  return QPoint(int(dx), int(dy));
}

// drawsStraightIntoImage asked in straight device pixels: where the world maps to the device by
// a move of whole pixels (a window at a ratio of 1) read as it stands, otherwise with the world
// set to cancel the device's transform for the question.
bool drawsStraightOnDevice(QPainter& q, const QTransform& toDevice, bool anyOpacity, QImage*& target, QRegion& area, bool anyClip) {
  if (const std::optional<QPoint> move = wholeMove(toDevice)) return drawsStraightMoved(q, *move, anyOpacity, target, area, anyClip);
  q.save();
  q.setWorldTransform(toDevice.inverted() * q.worldTransform());
  if (anyOpacity) q.setOpacity(1);
  const bool straight = drawsStraightMoved(q, QPoint(), anyOpacity, target, area, anyClip);
  q.restore();
  return straight;
}

}  // namespace

bool drawsStraightIntoImage(QPainter& q, QImage*& target, QRegion& area, bool anyClip) {
  if (!q.deviceTransform().isIdentity()) return false;
  return drawsStraightMoved(q, QPoint(), false, target, area, anyClip);
}

std::optional<StraightPixels> straightPixelsUnderScale(QPainter& q, bool anyClip) {
  StraightPixels out;
  out.toDevice = q.deviceTransform();
  const QTransform& t = out.toDevice;
  if (t.type() > QTransform::TxScale || std::abs(t.m11() - t.m22()) > 1e-9 || t.m11() <= 0) return std::nullopt;
  out.opacity = q.opacity();
  if (!drawsStraightOnDevice(q, t, true, out.target, out.area, anyClip)) return std::nullopt;
  return out;
}

namespace {

// Where `rect` (the painter's world coordinates) falls on the device, when that is whole pixels
// and the painter draws straight into an image: that image and what may be painted of it.
bool straightPixels(QPainter& q, const QRectF& rect, QRect& pixels, QImage*& target, QRegion& area, bool anyClip = false) {
  const QTransform toDevice = q.deviceTransform();
  if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) return false;
  const QRectF onDevice = toDevice.mapRect(rect);
  auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
  if (!whole(onDevice.left()) || !whole(onDevice.top()) || !whole(onDevice.right()) || !whole(onDevice.bottom())) return false;
  pixels = QRect(int(std::lround(onDevice.left())), int(std::lround(onDevice.top())), int(std::lround(onDevice.width())),
                 int(std::lround(onDevice.height())));
  return drawsStraightOnDevice(q, toDevice, false, target, area, anyClip);
}

}  // namespace

bool layImageStraight(QPainter& q, const QRectF& rect, const QImage& image, bool anyClip) {
  QRect pixels;
  QImage* target = nullptr;
  QRegion area;
  if (image.format() != QImage::Format_ARGB32_Premultiplied || !straightPixels(q, rect, pixels, target, area, anyClip) ||
      pixels.size() != image.size())
    return false;
  layImageOver(*target, pixels.topLeft(), image, area);  // which keeps to the image's pixels
  return true;
}

bool fillStraight(QPainter& q, const QRectF& rect, const QColor& color, QRegion* laid) {
  QRect pixels;
  QImage* target = nullptr;
  QRegion area;
  if (!straightPixels(q, rect, pixels, target, area)) return false;
  if (laid) *laid = area.intersected(pixels);
  // Premultiplied at 16 bits a channel, as the raster engine takes a solid brush's colour.
  const std::uint32_t s = qPremultiply(color.rgba64()).toArgb32();
  if (s == 0) return true;
  uchar* bits = const_cast<uchar*>(static_cast<const QImage&>(*target).constBits());
  const qsizetype line = target->bytesPerLine();
  pixels::forEachWithin(area, pixels, [&](const QRect& part) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      if (const int ahead = y + pixels::kRowsAhead; ahead <= part.bottom()) pixels::prefetchWrite(bits + line * ahead + 4 * part.left());
      auto* d = reinterpret_cast<std::uint32_t*>(bits + line * y) + part.left();
      const int n = part.width();
      if (s >= 0xff000000u) std::fill(d, d + n, s);
      else
        for (int c = 0; c < n; ++c) pixels::over(d[c], s);
    }
  });
  return true;
}

}  // namespace platform::ui
