// Film grain: a fixed per-pixel pattern, so a cached picture of it never shimmers between frames.
#include <algorithm>
#include <cmath>

#include "Platform/UI/Effects/EffectSupport.h"

namespace platform::ui::effects::detail {

// Fine monochrome speckle, a little brighter than it is dark so it shows on pure black.
void observatoryGrain(QImage& image, const EffectInput& input) {
  const float intensity = scalarArg(input.arguments, 0, 0.016f);
  const float amplitude = intensity * 2.2f;
  const float lift = intensity * 0.35f;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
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
      const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
      const float fine = unit(hash3(ux, uy, 0x51edu)) * 2 - 1;
      const float clump = valueNoise(x * 0.55f, y * 0.55f, 0x2c1bu) * 2 - 1;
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
