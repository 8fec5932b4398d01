// Glow for the live connectors of the agent graph: the layer's own colours, blurred and pulsing,
// laid around the strokes. The halos are soft, so they are computed on reduced copies and read
// back with bilinear sampling, which keeps a large canvas affordable at 30 frames a second.
#include <algorithm>
#include <cmath>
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
  for (int oy = 0; oy < h; ++oy) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = oy * factor, y1 = std::min(src.height(), y0 + factor);
    for (int y = y0; y < y1; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      for (int x = 0; x < src.width(); ++x) {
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
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x) {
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

// Bilinear read of a reduced halo at full-size pixel (x, y).
inline Sample sampleAt(const QImage& img, int factor, int x, int y) {
  const float fx = (x + 0.5f) / factor - 0.5f, fy = (y + 0.5f) / factor - 0.5f;
  const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, img.width() - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, img.height() - 1);
  const int x1 = std::min(x0 + 1, img.width() - 1), y1 = std::min(y0 + 1, img.height() - 1);
  const float tx = std::clamp(fx - x0, 0.0f, 1.0f), ty = std::clamp(fy - y0, 0.0f, 1.0f);
  const auto* r0 = reinterpret_cast<const QRgb*>(img.constScanLine(y0));
  const auto* r1 = reinterpret_cast<const QRgb*>(img.constScanLine(y1));
  const QRgb p00 = r0[x0], p10 = r0[x1], p01 = r1[x0], p11 = r1[x1];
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

void spanActiveGlow(QImage& image, const EffectInput& in) {
  const float t = scalarArg(in.arguments, 0, 0);
  const float speed = scalarArg(in.arguments, 1, 20);
  const float strength = std::clamp(scalarArg(in.arguments, 2, 0.4f), 0.0f, 2.0f);
  // The glow reaches at most 30 points from a stroke.
  const float reachPoints = std::clamp(speed, 2.0f, 30.0f);
  const float reachPixels = reachPoints / static_cast<float>(std::max(in.pointsPerPixel, 0.01));

  // A tight halo and a wide one, each on a copy reduced as far as its softness allows.
  const float tightSigma = reachPixels / 9.0f, wideSigma = reachPixels / 3.5f;
  const int tightFactor = std::clamp(static_cast<int>(tightSigma), 1, 2);
  const int wideFactor = std::clamp(static_cast<int>(wideSigma / 1.2f), 1, 4);
  QImage tight = downsample(image, tightFactor);
  blurInPlace(tight, tightSigma / tightFactor);
  QImage wide = downsample(image, wideFactor);
  blurInPlace(wide, wideSigma / wideFactor);

  const float pulse = 0.72f + 0.28f * std::sin(t * 2 * std::numbers::pi_v<float> / 1.6f);
  const float tightAmount = strength * 4.0f * pulse;
  const float wideAmount = strength * 5.0f * pulse;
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
  for (int y = 0; y < image.height(); ++y) {
    int from = image.width(), to = -1;
    reach(tightSpans, tightFactor, y, from, to);
    reach(wideSpans, wideFactor, y, from, to);
    from = std::max(from, 0);
    to = std::min(to, image.width() - 1);
    if (from > to) continue;
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = from; x <= to; ++x) {
      const Sample g1 = sampleAt(tight, tightFactor, x, y);
      const Sample g2 = sampleAt(wide, wideFactor, x, y);
      if (g1.a <= 0 && g2.a <= 0) continue;
      const QRgb s = row[x];
      const float keep = 1.0f - qAlpha(s) / 255.0f;
      auto ch = [&](int sv, float gv1, float gv2) {
        return std::min(255, static_cast<int>(sv + (gv1 * tightAmount + gv2 * wideAmount) * keep + 0.5f));
      };
      const int a = ch(qAlpha(s), g1.a, g2.a);
      row[x] = qRgba(std::min(a, ch(qRed(s), g1.r, g2.r)), std::min(a, ch(qGreen(s), g1.g, g2.g)),
                     std::min(a, ch(qBlue(s), g1.b, g2.b)), a);
    }
  }
}

}  // namespace platform::ui::effects::detail
