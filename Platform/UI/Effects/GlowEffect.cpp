// Glow for the live connectors of the agent graph: the layer's own colours, blurred and pulsing,
// laid around the strokes. The halos are soft, so they are computed on reduced copies and read
// back with bilinear sampling, which keeps a large canvas affordable at 30 frames a second; a
// layer whose strokes stand still between frames (only its pulse moves) keeps its halos.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "Platform/UI/Effects/EffectSupport.h"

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

// What a layer's halos add at each pixel they reach, before the pulse: the pixel and the two
// halos' samples there.
struct HaloSamples {
  std::vector<std::uint32_t> pixels;  // y * width + x
  std::vector<Sample> tight, wide;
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
  for (int y = 0; y < image.height(); ++y) {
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
      // A pixel the halos add less than half a level to at the pulse's height never changes.
      const float keep = 1.0f - qAlpha(row[x]) / 255.0f;
      auto adds = [&](float gv1, float gv2) { return (gv1 * strength * 4.0f + gv2 * strength * 5.0f) * keep >= 0.49f; };
      if (!adds(g1.a, g2.a) && !adds(g1.r, g2.r) && !adds(g1.g, g2.g) && !adds(g1.b, g2.b)) continue;
      out.pixels.push_back(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(image.width()) + static_cast<std::uint32_t>(x));
      out.tight.push_back(g1);
      out.wide.push_back(g2);
    }
  }
  return out;
}

// The halos of the last layer glowed on this thread: a layer that stands still while its glow
// pulses (failed connectors) is blurred once, not on every frame. Layers up to this many pixels
// are kept.
constexpr qsizetype kKeptHaloPixels = 1 << 20;
struct KeptHalos {
  QImage input;
  float reachPixels = 0, strength = 0;
  HaloSamples samples;
};

}  // namespace

void spanActiveGlow(QImage& image, const EffectInput& in) {
  const float t = scalarArg(in.arguments, 0, 0);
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

  const float pulse = 0.72f + 0.28f * std::sin(t * 2 * std::numbers::pi_v<float> / 1.6f);
  const float tightAmount = strength * 4.0f * pulse;
  const float wideAmount = strength * 5.0f * pulse;
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const std::size_t stride = static_cast<std::size_t>(image.bytesPerLine() / 4), width = static_cast<std::size_t>(image.width());
  for (std::size_t i = 0; i < halos->pixels.size(); ++i) {
    const std::size_t p = halos->pixels[i];
    QRgb& pixel = bits[(p / width) * stride + p % width];
    const Sample& g1 = halos->tight[i];
    const Sample& g2 = halos->wide[i];
    const QRgb s = pixel;
    const float keep = 1.0f - qAlpha(s) / 255.0f;
    auto ch = [&](int sv, float gv1, float gv2) {
      return std::min(255, static_cast<int>(sv + (gv1 * tightAmount + gv2 * wideAmount) * keep + 0.5f));
    };
    const int a = ch(qAlpha(s), g1.a, g2.a);
    pixel = qRgba(std::min(a, ch(qRed(s), g1.r, g2.r)), std::min(a, ch(qGreen(s), g1.g, g2.g)),
                  std::min(a, ch(qBlue(s), g1.b, g2.b)), a);
  }
}

}  // namespace platform::ui::effects::detail
