// Glow for the live connectors of the agent graph: the layer's own colours, blurred and laid
// around the strokes. The halos are soft, so they are computed on reduced copies and read back
// with bilinear sampling, which keeps a large canvas affordable at 30 frames a second. The glow is
// steady: what moves is the layer (a running connector's dashes), so a layer whose strokes stand
// still between frames (failed connectors) keeps its halos as one picture and its pixels with it,
// and a frame of the page paints nothing there.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Platform/UI/Effects/EffectSupport.h"
#include "Platform/UI/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::ui::effects::detail {
namespace {

// Average of factor x factor blocks (premultiplied, so colours and coverage stay consistent).
QImage downsample(const QImage& src, int factor) {
  const int w = std::max(1, (src.width() + factor - 1) / factor), h = std::max(1, (src.height() + factor - 1) / factor);
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4);
  const int srcWidth = src.width(), srcHeight = src.height();
  for (int oy = 0; oy < h; ++oy) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = oy * factor, y1 = std::min(srcHeight, y0 + factor);
    for (int y = y0; y < y1; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      for (int x = 0; x < srcWidth; ++x) {
        const QRgb p = row[x];
        if (p == 0) continue;
        auto* s = &sums[static_cast<std::size_t>(x / factor) * 4];
        s[0] += qAlpha(p), s[1] += qRed(p), s[2] += qGreen(p), s[3] += qBlue(p);
      }
    }
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(oy));
    const std::uint32_t n = static_cast<std::uint32_t>(factor * factor);
    for (int ox = 0; ox < w; ++ox) {
      const auto* s = &sums[static_cast<std::size_t>(ox) * 4];
      dst[ox] = qRgba(static_cast<int>(s[1] / n), static_cast<int>(s[2] / n), static_cast<int>(s[3] / n),
                      static_cast<int>(s[0] / n));
    }
  }
  return out;
}

// Columns [first, last] holding any light in each row of a halo (first > last when dark).
std::vector<std::pair<int, int>> litSpans(const QImage& img) {
  std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(img.height()), {1, 0});
  const int width = img.width();
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (row[x] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) spans[static_cast<std::size_t>(y)] = {first, last};
  }
  return spans;
}

struct Sample {
  float a = 0, r = 0, g = 0, b = 0;
};

#if defined(__SSE2__)
// Each channel of four pixels times `a` / 255, rounded as byteMul.
inline __m128i scaledFour(__m128i x, std::uint32_t a) {
  const __m128i low = _mm_set1_epi32(0x00ff00ff), half = _mm_set1_epi16(0x80), by = _mm_set1_epi16(static_cast<short>(a));
  __m128i even = _mm_mullo_epi16(_mm_and_si128(x, low), by);
  __m128i odd = _mm_mullo_epi16(_mm_srli_epi16(x, 8), by);
  even = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(even, _mm_srli_epi16(even, 8)), half), 8);
  odd = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(odd, _mm_srli_epi16(odd, 8)), half), 8);
  return _mm_or_si128(even, _mm_slli_epi16(odd, 8));
}
#endif

// A reduced halo's pixels, read directly (the per-pixel loop below would otherwise pay for a call
// to QImage's accessors at every sample).
struct HaloView {
  explicit HaloView(const QImage& img)
      : bits(img.constBits()), bytesPerLine(img.bytesPerLine()), width(img.width()), height(img.height()) {}
  const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(bits + static_cast<std::ptrdiff_t>(y) * bytesPerLine); }
  const uchar* bits;
  qsizetype bytesPerLine;
  int width, height;
};

// Where full-size pixel i reads a halo reduced by `factor`: the two neighbouring halo pixels and
// the weight of the second. The same for every row (columns) or every column (rows), so computed
// once per call rather than once per pixel.
struct Tap {
  int i0 = 0, i1 = 0;
  float t = 0;
};

std::vector<Tap> taps(int count, int factor, int haloSize) {
  std::vector<Tap> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float f = (i + 0.5f) / factor - 0.5f;
    Tap& tap = out[static_cast<std::size_t>(i)];
    tap.i0 = std::clamp(static_cast<int>(std::floor(f)), 0, haloSize - 1);
    tap.i1 = std::min(tap.i0 + 1, haloSize - 1);
    tap.t = std::clamp(f - tap.i0, 0.0f, 1.0f);
  }
  return out;
}

// Bilinear read of a reduced halo at the full-size pixel whose column and row read `cx` and `cy`.
inline Sample sampleAt(const HaloView& img, const Tap& cx, const Tap& cy) {
  const float tx = cx.t, ty = cy.t;
  const QRgb* r0 = img.row(cy.i0);
  const QRgb* r1 = img.row(cy.i1);
  const QRgb p00 = r0[cx.i0], p10 = r0[cx.i1], p01 = r1[cx.i0], p11 = r1[cx.i1];
  Sample s;
  if ((p00 | p10 | p01 | p11) == 0) return s;
  const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
  s.a = qAlpha(p00) * w00 + qAlpha(p10) * w10 + qAlpha(p01) * w01 + qAlpha(p11) * w11;
  s.r = qRed(p00) * w00 + qRed(p10) * w10 + qRed(p01) * w01 + qRed(p11) * w11;
  s.g = qGreen(p00) * w00 + qGreen(p10) * w10 + qGreen(p01) * w01 + qGreen(p11) * w11;
  s.b = qBlue(p00) * w00 + qBlue(p10) * w10 + qBlue(p01) * w01 + qBlue(p11) * w11;
  return s;
}

}  // namespace

namespace {

// What a layer's halos add at full strength: a premultiplied picture of the layer's size and, per
// row, the columns outside of which it is clear. It is laid, at the glow's level, under the strokes.
struct HaloSamples {
  QImage light;
  std::vector<std::pair<int, int>> rows;  // [first, last], first > last when clear
};

HaloSamples haloSamples(const QImage& image, float reachPixels, float strength) {
  // A tight halo and a wide one, each on a copy reduced as far as its softness allows.
  const float tightSigma = reachPixels / 9.0f, wideSigma = reachPixels / 3.5f;
  const int tightFactor = std::clamp(static_cast<int>(tightSigma), 1, 2);
  const int wideFactor = std::clamp(static_cast<int>(wideSigma / 1.2f), 1, 4);
  QImage tight = downsample(image, tightFactor);
  blurInPlace(tight, tightSigma / tightFactor);
  QImage wide = downsample(image, wideFactor);
  blurInPlace(wide, wideSigma / wideFactor);

  // Only the stretch of each row that some halo reaches is visited.
  const auto tightSpans = litSpans(tight), wideSpans = litSpans(wide);
  auto reach = [](const std::vector<std::pair<int, int>>& spans, int factor, int y, int& from, int& to) {
    const int hy = y / factor;
    for (int r = std::max(0, hy - 1); r <= std::min(static_cast<int>(spans.size()) - 1, hy + 1); ++r) {
      const auto [first, last] = spans[static_cast<std::size_t>(r)];
      if (first > last) continue;
      from = std::min(from, (first - 1) * factor);
      to = std::max(to, (last + 2) * factor);
    }
  };
  const HaloView tightView(tight), wideView(wide);
  const auto tightColumns = taps(image.width(), tightFactor, tight.width());
  const auto wideColumns = taps(image.width(), wideFactor, wide.width());
  const auto tightRows = taps(image.height(), tightFactor, tight.height());
  const auto wideRows = taps(image.height(), wideFactor, wide.height());
  HaloSamples out;
  out.light = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
  out.light.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y) {
    auto* lit = reinterpret_cast<QRgb*>(out.light.scanLine(y));
    int from = image.width(), to = -1;
    reach(tightSpans, tightFactor, y, from, to);
    reach(wideSpans, wideFactor, y, from, to);
    from = std::max(from, 0);
    to = std::min(to, image.width() - 1);
    const Tap& tightRow = tightRows[static_cast<std::size_t>(y)];
    const Tap& wideRow = wideRows[static_cast<std::size_t>(y)];
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = from; x <= to; ++x) {
      const Sample g1 = sampleAt(tightView, tightColumns[static_cast<std::size_t>(x)], tightRow);
      const Sample g2 = sampleAt(wideView, wideColumns[static_cast<std::size_t>(x)], wideRow);
      if (g1.a <= 0 && g2.a <= 0) continue;
      // A pixel the halos add less than half a level to at full strength is left as it is.
      const float keep = 1.0f - qAlpha(row[x]) / 255.0f;
      auto adds = [&](float gv1, float gv2) { return (gv1 * strength * 4.0f + gv2 * strength * 5.0f) * keep >= 0.49f; };
      if (!adds(g1.a, g2.a) && !adds(g1.r, g2.r) && !adds(g1.g, g2.g) && !adds(g1.b, g2.b)) continue;
      auto level = [&](float gv1, float gv2) {
        return std::clamp(static_cast<int>((gv1 * strength * 4.0f + gv2 * strength * 5.0f) + 0.5f), 0, 255);
      };
      const int alpha = level(g1.a, g2.a);
      lit[x] = qRgba(std::min(alpha, level(g1.r, g2.r)), std::min(alpha, level(g1.g, g2.g)),
                     std::min(alpha, level(g1.b, g2.b)), alpha);
    }
  }
  out.rows = litSpans(out.light);
  return out;
}

// The halos of the last layer glowed on this thread: a layer painted again as it was (failed
// connectors under a part of the page that changed) is blurred once, not on every paint. Layers
// up to this many pixels are kept.
constexpr qsizetype kKeptHaloPixels = 1 << 20;
struct KeptHalos {
  QImage input;
  float reachPixels = 0, strength = 0;
  HaloSamples samples;
};

}  // namespace

// How much of the halos is laid under the strokes.
constexpr float kGlowLevel = 0.86f;

void spanActiveGlow(QImage& image, const EffectInput& in) {
  // The time (scalar 0) is taken but not followed: the glow stands still.
  const float speed = scalarArg(in.arguments, 1, 20);
  const float strength = std::clamp(scalarArg(in.arguments, 2, 0.4f), 0.0f, 2.0f);
  // The glow reaches at most 30 points from a stroke.
  const float reachPoints = std::clamp(speed, 2.0f, 30.0f);
  const float reachPixels = reachPoints / static_cast<float>(std::max(in.pointsPerPixel, 0.01));

  thread_local KeptHalos kept;
  HaloSamples fresh;
  const HaloSamples* halos = &kept.samples;
  if (kept.reachPixels != reachPixels || kept.strength != strength || kept.input != image) {
    fresh = haloSamples(image, reachPixels, strength);
    halos = &fresh;
    if (qsizetype(image.width()) * image.height() <= kKeptHaloPixels) {
      kept.input = image.copy();
      kept.reachPixels = reachPixels;
      kept.strength = strength;
      kept.samples = std::move(fresh);
      halos = &kept.samples;
    }
  }

  const std::uint32_t level = static_cast<std::uint32_t>(std::lround(kGlowLevel * 255.0f));
  // The strokes over the halos at the glow's level.
  for (int y = 0; y < image.height(); ++y) {
    const auto [first, lastLit] = halos->rows[static_cast<std::size_t>(y)];
    const int last = lastLit + 1;
    if (first >= last) continue;
    auto* d = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    const auto* h = reinterpret_cast<const std::uint32_t*>(halos->light.constScanLine(y));
    int x = first;
#if defined(__SSE2__)
    for (; x + 4 <= last; x += 4) {
      const __m128i lit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + x));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(lit, _mm_setzero_si128())) == 0xffff) continue;
      const __m128i strokes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), pixels::overFour(strokes, scaledFour(lit, level)));
    }
#endif
    for (; x < last; ++x) {
      const std::uint32_t lit = pixels::byteMul(h[x], level);
      d[x] = d[x] + pixels::byteMul(lit, (~d[x]) >> 24);
    }
  }
}

}  // namespace platform::ui::effects::detail
