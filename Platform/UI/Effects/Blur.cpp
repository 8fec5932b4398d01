/*
 * Blurs a premultiplied image in place with three box filters in turn, each run along the rows and
 * then down the columns. Both passes keep running sums, so the work per pixel does not grow with
 * the radius. The image keeps its size and colour spread past an edge is lost, so a caller that
 * needs the full spread adds a margin first.
 */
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
  // Odd widths keep a box centred on its pixel. Sigma 2 gives an ideal of 4.12, so lower is 3,
  // upper is 5, m rounds from 1.5 to 2, and the widths are 3, 3 and 5.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i)] = i < m ? lower : upper;
  return out;
}

// Box pass along one row; outside the row is transparent.
void boxRow(QRgb* row, int n, int r, std::vector<QRgb>& scratch) {
  // The pass overwrites the row while later windows still need its old pixels, so the sums read
  // this copy.
  scratch.assign(row, row + n);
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
  // Adding half before the shift rounds to nearest. With width 3 a full window sums to 765 and
  // comes back as exactly 255.
  const std::uint32_t inv = (1u << 22) / static_cast<std::uint32_t>(width) + 1;  // division by multiplication
  auto avg = [&](int s) { return static_cast<int>((static_cast<std::uint32_t>(s) * inv + (1u << 21)) >> 22); };
  // Loads the first window except its right end, which the main loop adds just before pixel 0 is
  // written.
  for (int i = -r; i < r; ++i) addPx(i, 1);
  for (int i = 0; i < n; ++i) {
    addPx(i + r, 1);
    row[i] = qRgba(avg(sr), avg(sg), avg(sb), avg(sa));
    addPx(i - r, -1);
  }
}

// Box pass down the columns, a row at a time with running column sums (cache friendly).
void boxColumns(QImage& image, int r, std::vector<QRgb>& copy, std::vector<int>& sums) {
  const int w = image.width(), h = image.height();
  const int width = 2 * r + 1;
  copy.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(y)), w, copy.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  // Four sums per column, in the order alpha, red, green, blue.
  sums.assign(static_cast<std::size_t>(w) * 4, 0);
  auto addRow = [&](int y, int sign) {
    if (y < 0 || y >= h) return;
    const QRgb* src = copy.data() + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const QRgb p = src[x];
      if (p == 0) continue;
      int* s = &sums[static_cast<std::size_t>(x) * 4];
      s[0] += sign * qAlpha(p);
      s[1] += sign * qRed(p);
      s[2] += sign * qGreen(p);
      s[3] += sign * qBlue(p);
    }
  };
  const std::uint32_t inv = (1u << 22) / static_cast<std::uint32_t>(width) + 1;
  auto avg = [&](int v) { return static_cast<int>((static_cast<std::uint32_t>(v) * inv + (1u << 21)) >> 22); };
  for (int y = -r; y < r; ++y) addRow(y, 1);
  for (int y = 0; y < h; ++y) {
    addRow(y + r, 1);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int* s = &sums[static_cast<std::size_t>(x) * 4];
      dst[x] = qRgba(avg(s[1]), avg(s[2]), avg(s[3]), avg(s[0]));
    }
    addRow(y - r, -1);
  }
}

}  // namespace

void blurInPlace(QImage& image, qreal sigma) {
  if (sigma < 0.2 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image.convertTo(QImage::Format_ARGB32_Premultiplied);
  // Kept between calls: first touches of fresh memory cost more than the blur itself.
  thread_local std::vector<QRgb> scratch, copy;
  thread_local std::vector<int> sums;
  for (int box : boxWidths(sigma)) {
    const int r = (box - 1) / 2;
    // A box of width 1 changes nothing; sigma 0.5 gives three of them.
    if (r <= 0) continue;
    for (int y = 0; y < image.height(); ++y) boxRow(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width(), r, scratch);
    boxColumns(image, r, copy, sums);
  }
}

}  // namespace platform::ui::effects::detail
