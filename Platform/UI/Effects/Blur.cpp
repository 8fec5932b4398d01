#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Platform/UI/Effects/EffectSupport.h"

namespace platform::ui::effects::detail {
namespace {

// Widths of three box filters whose succession matches a Gaussian of `sigma`.
std::array<int, 3> boxWidths(qreal sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i)] = i < m ? lower : upper;
  return out;
}

// One box pass along a line of `n` pixels spaced `stride` apart; outside the line is transparent.
void boxLine(const QRgb* in, QRgb* out, int n, int stride, int r, std::vector<QRgb>& scratch) {
  scratch.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) scratch[static_cast<std::size_t>(i)] = in[static_cast<std::ptrdiff_t>(i) * stride];
  const int width = 2 * r + 1;
  int sa = 0, sr = 0, sg = 0, sb = 0;
  auto addPx = [&](int i, int sign) {
    if (i < 0 || i >= n) return;
    const QRgb p = scratch[static_cast<std::size_t>(i)];
    sa += sign * qAlpha(p);
    sr += sign * qRed(p);
    sg += sign * qGreen(p);
    sb += sign * qBlue(p);
  };
  for (int i = -r; i < r; ++i) addPx(i, 1);
  for (int i = 0; i < n; ++i) {
    addPx(i + r, 1);
    auto avg = [&](int s) { return (s + width / 2) / width; };
    out[static_cast<std::ptrdiff_t>(i) * stride] = qRgba(avg(sr), avg(sg), avg(sb), avg(sa));
    addPx(i - r, -1);
  }
}

}  // namespace

void blurInPlace(QImage& image, qreal sigma) {
  if (sigma < 0.2 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image.convertTo(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  std::vector<QRgb> scratch;
  for (int box : boxWidths(sigma)) {
    const int r = (box - 1) / 2;
    if (r <= 0) continue;
    for (int y = 0; y < h; ++y) boxLine(bits + static_cast<std::ptrdiff_t>(y) * stride, bits + static_cast<std::ptrdiff_t>(y) * stride, w, 1, r, scratch);
    for (int x = 0; x < w; ++x) boxLine(bits + x, bits + x, h, stride, r, scratch);
  }
}

}  // namespace platform::ui::effects::detail
