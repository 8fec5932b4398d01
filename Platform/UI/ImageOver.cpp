#include "Platform/UI/ImageOver.h"

#include <QPaintEngine>
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::ui {

namespace {

// The raster engine's byte arithmetic: each channel of `x` times `a` / 255, rounded as it does.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffull) * a;
  t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
  t &= 0x00ff00ff00ff00ffull;
  return std::uint32_t(t) | std::uint32_t(t >> 24);
}

// One pixel over another. A clear one leaves the pixel below as it is, an opaque one replaces
// it: the arithmetic gives the same, this only saves it.
inline void overOne(std::uint32_t& d, std::uint32_t s) {
  if (s >= 0xff000000u) d = s;
  else if (s != 0) d = s + byteMul(d, (~s) >> 24);
}

void overRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  int c = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(0x00ff00ff), half = _mm_set1_epi16(0x80), ones = _mm_set1_epi32(-1);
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
    __m128i a = _mm_srli_epi32(_mm_xor_si128(sp, ones), 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i even = _mm_mullo_epi16(_mm_and_si128(dp, low), a);
    __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(dp, 8), a);
    even = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(even, _mm_srli_epi16(even, 8)), half), 8);
    odd = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(odd, _mm_srli_epi16(odd, 8)), half), 8);
    const __m128i scaled = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), _mm_add_epi32(sp, scaled));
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
  for (const QRect& part : area) {
    const QRect r = part & bounds;
    if (r.isEmpty()) continue;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      int x0 = r.left(), x1 = r.right() + 1;
      if (covered) {
        const auto [first, last] = (*covered)[std::size_t(y - at.y())];
        x0 = std::max(x0, at.x() + first), x1 = std::min(x1, at.x() + last);
        if (x0 >= x1) continue;
      }
      auto* d = reinterpret_cast<std::uint32_t*>(bits + line * y) + x0;
      const auto* s = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y - at.y())) + (x0 - at.x());
      overRow(d, s, x1 - x0);
    }
  }
}

bool drawsStraightIntoImage(QPainter& q, QImage*& target, QRegion& area) {
  QPaintEngine* engine = q.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;
  // A window's painter draws into its backing store's image: the engine's device, not the
  // painter's (the widget).
  QPaintDevice* device = q.device() && q.device()->devType() == QInternal::Image ? q.device() : engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_ARGB32_Premultiplied || q.compositionMode() != QPainter::CompositionMode_SourceOver ||
      q.opacity() != 1.0 || !q.deviceTransform().isIdentity())
    return false;
  QRegion clip(image->rect());
  if (q.hasClipping()) {
    // Only a clip of whole pixels reads the same as a region.
    const QRegion region = q.clipRegion();
    if (region.rectCount() != 1 || QRectF(region.boundingRect()) != q.clipBoundingRect()) return false;
    clip &= region;
  }
  // The part of the backing store the window may paint now, in its pixels.
  if (const QRegion system = engine->systemClip(); !system.isEmpty()) clip &= system;
  target = image;
  area = clip;
  return true;
}

}  // namespace platform::ui
