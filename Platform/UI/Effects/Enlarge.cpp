// Enlarging a reduced smooth picture straight into the painter's image. The painter's own scaled
// draw samples every device pixel on one thread (and blends it, though the picture is opaque);
// here each band of device rows is filled by its own thread: the source rows it needs are
// widened once (the horizontal half of the bilinear weights, which consecutive device rows share)
// and each device row is then one blend of two widened rows, written in place. The arithmetic is
// the painter's (8-bit weights, horizontal first, pixel centres mapped, edges clamped).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Effects/ImageBands.h"

namespace platform::ui::effects {
namespace {

// a * (256 - w) + b * w over 256, per channel (w in 0..256), as the painter's bilinear fetch does.
inline std::uint32_t mix256(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t iw = 256 - w;
  std::uint32_t rb = ((a & 0x00ff00ff) * iw + (b & 0x00ff00ff) * w) >> 8;
  std::uint32_t ag = ((a >> 8) & 0x00ff00ff) * iw + ((b >> 8) & 0x00ff00ff) * w;
  return (rb & 0x00ff00ff) | (ag & 0xff00ff00);
}

// dst[i] = mix256(a[i], b[i], weight of b), four pixels at a time where SSE2 is there: each
// channel widened to 16 bits, where a * (256 - w) + b * w still fits, so the result is the same.
// `weights` holds one weight per channel (four per pixel); null means `w` for every pixel.
void blendRows(std::uint32_t* dst, const std::uint32_t* a, const std::uint32_t* b, std::uint32_t w,
               const std::uint16_t* weights, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i all256 = _mm_set1_epi16(256);
  const __m128i same = _mm_set1_epi16(static_cast<short>(w));
  for (; i + 4 <= n; i += 4) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i wlo = weights ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * i)) : same;
    const __m128i whi = weights ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * i + 8)) : same;
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), _mm_sub_epi16(all256, wlo)),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wlo)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), _mm_sub_epi16(all256, whi)),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), whi)),
                                      8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) dst[i] = mix256(a[i], b[i], weights ? weights[4 * i] : w);
}

bool whole(qreal v) { return std::abs(v - std::round(v)) < 1e-6; }

// Where device column (or row) i of a span of `out` pixels samples a source of `in` pixels.
struct Sample {
  int first = 0, second = 0;
  std::uint32_t weight = 0;  // of `second`, 0..255
};

// `out` device pixels from `offset` on, of a span of `span` showing `in` source pixels. As the
// painter does: a row's positions are stepped along from its first pixel in 16.16 fixed point.
std::vector<Sample> samples(int out, int in, int span, int offset, bool smooth, bool stepped) {
  std::vector<Sample> s(static_cast<std::size_t>(out));
  const double step = double(in) / double(span);
  const int fixedStep = int(step * 65536);
  int fixed = int((offset + 0.5) * step * 65536) - 32768;
  for (int i = 0; i < out; ++i) {
    auto& v = s[static_cast<std::size_t>(i)];
    if (!smooth) {
      v.first = v.second = std::clamp(int(std::floor((i + offset + 0.5) * step)), 0, in - 1);
      continue;
    }
    if (!stepped) fixed = int((i + offset + 0.5) * step * 65536) - 32768;
    const int lo = fixed >> 16;
    v.weight = std::uint32_t((fixed & 0xffff) >> 8);
    v.first = std::clamp(lo, 0, in - 1);
    v.second = std::clamp(lo + 1, 0, in - 1);
    fixed += fixedStep;
  }
  return s;
}

// Fills `visible` of `device`'s pixels with `picture` enlarged over `area` (device pixels). Each
// column's place is worked out from where it lies, not stepped along from the first, so a strip
// painted again shows the very pixels of the whole paint.
void enlargeInto(QImage& device, const QImage& picture, const QRect& area, const QRect& visible, bool smooth) {
  const auto columns =
      samples(visible.width(), picture.width(), area.width(), visible.left() - area.left(), smooth, false);
  const auto rows =
      samples(visible.height(), picture.height(), area.height(), visible.top() - area.top(), smooth, false);
  // The pixels the engine draws into (no detach: the same buffer).
  uchar* bits = const_cast<uchar*>(device.constBits());
  const qsizetype stride = device.bytesPerLine();
  const int bands = detail::bandCount(visible.height(), 32);
  const int per = (visible.height() + bands - 1) / bands;
  const int width = visible.width();
  // The horizontal weights, one per channel, for the widening of every source row.
  std::vector<std::uint16_t> columnWeights(std::size_t(width) * 4);
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < 4; ++k) columnWeights[std::size_t(x) * 4 + std::size_t(k)] = std::uint16_t(columns[std::size_t(x)].weight);
  concurrency::forkJoin(static_cast<std::size_t>(bands), static_cast<std::size_t>(bands - 1), [&](std::size_t band) {
    const int from = int(band) * per, to = std::min(visible.height(), from + per);
    // Two widened source rows, reused while consecutive device rows sample the same ones, and
    // the two source pixels of every column of the row being widened.
    std::vector<std::uint32_t> widened[2] = {std::vector<std::uint32_t>(std::size_t(width)),
                                             std::vector<std::uint32_t>(std::size_t(width))};
    std::vector<std::uint32_t> left(static_cast<std::size_t>(width)), right(static_cast<std::size_t>(width));
    int held[2] = {-1, -1};
    auto widen = [&](int sourceRow) -> const std::uint32_t* {
      for (int k = 0; k < 2; ++k)
        if (held[k] == sourceRow) return widened[k].data();
      // Replace the row not needed by the current pair (the older one).
      const int k = held[0] == -1 || (held[1] != -1 && held[0] < held[1]) ? 0 : 1;
      const auto* src = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(sourceRow));
      auto* out = widened[k].data();
      if (smooth) {
        for (int x = 0; x < width; ++x) {
          const Sample& c = columns[std::size_t(x)];
          left[std::size_t(x)] = src[c.first];
          right[std::size_t(x)] = src[c.second];
        }
        blendRows(out, left.data(), right.data(), 0, columnWeights.data(), width);
      } else {
        for (int x = 0; x < width; ++x) out[x] = src[columns[std::size_t(x)].first];
      }
      held[k] = sourceRow;
      return out;
    };
    for (int y = from; y < to; ++y) {
      const Sample& r = rows[std::size_t(y)];
      auto* dst = reinterpret_cast<std::uint32_t*>(bits + qsizetype(visible.top() + y) * stride) + visible.left();
      const std::uint32_t* top = widen(r.first);
      if (!r.weight || r.first == r.second) {
        std::memcpy(dst, top, std::size_t(width) * sizeof(std::uint32_t));
        continue;
      }
      const std::uint32_t* bottom = widen(r.second);  // evicts the older row, never `top`
      blendRows(dst, top, bottom, r.weight, nullptr, width);
    }
  });
}

}  // namespace

bool drawEnlarged(QPainter& painter, const QRectF& target, const QImage& picture) {
  if (picture.isNull() || target.isEmpty()) return false;
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
      engine->paintDevice()->devType() != QInternal::Image)
    return false;
  auto* device = static_cast<QImage*>(engine->paintDevice());
  if ((device->format() != QImage::Format_ARGB32_Premultiplied && device->format() != QImage::Format_RGB32) ||
      device->devicePixelRatio() != 1)
    return false;
  if (painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) return false;
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return false;
  const QRectF mapped = t.mapRect(target);
  if (!whole(mapped.left()) || !whole(mapped.top()) || !whole(mapped.right()) || !whole(mapped.bottom())) return false;
  const QRect area(int(std::lround(mapped.left())), int(std::lround(mapped.top())), int(std::lround(mapped.width())),
                   int(std::lround(mapped.height())));
  QRect visible = area.intersected(device->rect());
  bool oneRectangle = true;
  if (painter.hasClipping()) {
    const QRegion clip = t.map(painter.clipRegion());
    oneRectangle = clip.rectCount() <= 1;
    visible = visible.intersected(clip.boundingRect());
  }
  if (!isOpaque(picture)) return false;
  if (visible.isEmpty()) return true;
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  if (oneRectangle) {
    enlargeInto(*device, picture, area, visible, smooth);
    return true;
  }
  // Under a clip of many rectangles or a path, the same pixels enlarged aside, then laid on the
  // device's own pixels under the painter's clip: the painter's scaled draw would sample them
  // otherwise, and a strip painted again would not show what the whole paint showed.
  QImage aside(visible.size(), QImage::Format_RGB32);
  enlargeInto(aside, picture, area.translated(-visible.topLeft()), QRect(QPoint(0, 0), visible.size()), smooth);
  painter.save();
  painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
  painter.drawImage(visible.topLeft(), aside);
  painter.restore();
  return true;
}

bool isOpaque(const QImage& picture) {
  if (picture.format() == QImage::Format_RGB32) return true;
  if (picture.format() != QImage::Format_ARGB32_Premultiplied) return false;
  // Every frame of an animated picture is asked: the rows are folded with AND, which the
  // compiler widens, rather than tested pixel by pixel.
  const int width = picture.width(), height = picture.height();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    std::uint32_t all = 0xffffffffu;
    for (int x = 0; x < width; ++x) all &= line[x];
    if ((all >> 24) != 0xffu) return false;
  }
  return true;
}

}  // namespace platform::ui::effects
