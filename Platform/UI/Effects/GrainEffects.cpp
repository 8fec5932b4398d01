// Film grain: a fixed per-pixel pattern, so a cached picture of it never shimmers between frames.
#include <algorithm>
#include <cmath>

#include "Platform/UI/Effects/EffectSupport.h"

namespace platform::ui::effects::detail {
namespace {

// The pattern repeats every kGrainTile pixels, so a flat fill with grain is one cached tile
// repeated (a period this long does not show in noise).
constexpr std::uint32_t kMask = kGrainTile - 1;

// Value noise on a lattice of half the pixel pitch that wraps with the tile.
float clumpNoise(int x, int y, std::uint32_t seed) {
  constexpr std::uint32_t kPeriod = kGrainTile / 2;
  const float fx = x * 0.5f, fy = y * 0.5f;
  const auto ix = static_cast<std::uint32_t>(x) >> 1, iy = static_cast<std::uint32_t>(y) >> 1;
  const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
  auto at = [&](std::uint32_t a, std::uint32_t b) { return unit(hash3(a % kPeriod, b % kPeriod, seed)); };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace

// Fine monochrome speckle, a little brighter than it is dark so it shows on pure black.
void observatoryGrain(QImage& image, const EffectInput& input) {
  const float intensity = scalarArg(input.arguments, 0, 0.016f);
  const float amplitude = intensity * 2.2f;
  const float lift = intensity * 0.35f;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const auto ux = static_cast<std::uint32_t>(x) & kMask, uy = static_cast<std::uint32_t>(y) & kMask;
      const float n = unit(hash3(ux, uy, 0x9e37u)) + unit(hash3(ux, uy, 0x7f4au)) - 1.0f;  // triangular in (-1, 1)
      const float d = n * amplitude + lift;
      row[x] = shiftPixel(row[x], d, d, d);
    }
  }
}

// Softer, clumpier grain that is strongest in the mid-tones, like film.
void classicGrain(QImage& image, const EffectInput& input) {
  const float intensity = scalarArg(input.arguments, 0, 0.018f);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const auto ux = static_cast<std::uint32_t>(x) & kMask, uy = static_cast<std::uint32_t>(y) & kMask;
      const float fine = unit(hash3(ux, uy, 0x51edu)) * 2 - 1;
      const float clump = clumpNoise(static_cast<int>(ux), static_cast<int>(uy), 0x2c1bu) * 2 - 1;
      const QRgb px = row[x];
      const float a = std::max(1, qAlpha(px)) / 255.0f;
      const float l = (0.2126f * qRed(px) + 0.7152f * qGreen(px) + 0.0722f * qBlue(px)) / (255.0f * a);
      const float weight = 0.7f + 1.6f * l * (1 - l);
      const float d = (fine * 0.65f + clump * 0.55f) * intensity * 1.8f * weight + intensity * 0.2f;
      row[x] = shiftPixel(px, d, d * 0.985f, d * 0.96f);
    }
  }
}

}  // namespace platform::ui::effects::detail
