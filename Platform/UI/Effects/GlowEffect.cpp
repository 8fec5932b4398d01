// Glow for the live connectors of the agent graph: the layer's own colours, blurred and pulsing,
// laid around the strokes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>

#include "Platform/UI/Effects/EffectSupport.h"

namespace platform::ui::effects::detail {

void spanActiveGlow(QImage& image, const EffectInput& in) {
  const float t = scalarArg(in.arguments, 0, 0);
  const float speed = scalarArg(in.arguments, 1, 20);
  const float strength = std::clamp(scalarArg(in.arguments, 2, 0.4f), 0.0f, 2.0f);
  // The glow reaches at most 30 points from a stroke.
  const float reachPoints = std::clamp(speed, 2.0f, 30.0f);
  const float reachPixels = reachPoints / static_cast<float>(std::max(in.pointsPerPixel, 0.01));

  // A tight halo and a wide one; the wide one is blurred on a half-size copy since it is soft anyway.
  auto blurred = [&](float sigmaPixels) {
    const int factor = sigmaPixels >= 3 ? 2 : 1;
    QImage halo = factor == 1 ? image.copy()
                              : image.scaled(std::max(1, image.width() / factor), std::max(1, image.height() / factor),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (halo.format() != QImage::Format_ARGB32_Premultiplied) halo.convertTo(QImage::Format_ARGB32_Premultiplied);
    blurInPlace(halo, sigmaPixels / factor);
    if (factor != 1) {
      halo = halo.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      if (halo.format() != QImage::Format_ARGB32_Premultiplied) halo.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return halo;
  };
  const QImage tight = blurred(reachPixels / 9.0f);
  const QImage wide = blurred(reachPixels / 3.5f);
  const float pulse = 0.72f + 0.28f * std::sin(t * 2 * std::numbers::pi_v<float> / 1.6f);
  const float tightAmount = strength * 4.0f * pulse;
  const float wideAmount = strength * 5.0f * pulse;
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const auto* trow = reinterpret_cast<const QRgb*>(tight.constScanLine(y));
    const auto* wrow = reinterpret_cast<const QRgb*>(wide.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb s = row[x], g1 = trow[x], g2 = wrow[x];
      if (qAlpha(g1) == 0 && qAlpha(g2) == 0) continue;
      const float keep = 1.0f - qAlpha(s) / 255.0f;
      auto ch = [&](int sv, int gv1, int gv2) {
        return std::min(255, static_cast<int>(sv + (gv1 * tightAmount + gv2 * wideAmount) * keep + 0.5f));
      };
      const int a = ch(qAlpha(s), qAlpha(g1), qAlpha(g2));
      row[x] = qRgba(std::min(a, ch(qRed(s), qRed(g1), qRed(g2))), std::min(a, ch(qGreen(s), qGreen(g1), qGreen(g2))),
                     std::min(a, ch(qBlue(s), qBlue(g1), qBlue(g2))), a);
    }
  }
}

}  // namespace platform::ui::effects::detail
