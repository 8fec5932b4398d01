#include "Platform/UI/Blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::ui {

namespace {
void boxPass(uint32_t* px, int w, int h, int stride, int r, bool horizontal) {
  if (r <= 0) return;
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  std::vector<uint32_t> line(static_cast<size_t>(n));
  double inv = 1.0 / (2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> uint32_t& { return horizontal ? px[l * stride + i] : px[i * stride + l]; };
    for (int i = 0; i < n; ++i) line[size_t(i)] = at(i);
    double s[4] = {0, 0, 0, 0};
    auto add = [&](int i, double sign) {
      if (i < 0 || i >= n) return;
      uint32_t v = line[size_t(i)];
      for (int c = 0; c < 4; ++c) s[c] += sign * double((v >> (8 * c)) & 0xff);
    };
    for (int i = -r; i <= r; ++i) add(i, 1);
    for (int i = 0; i < n; ++i) {
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= uint32_t(std::clamp(int(std::lround(s[c] * inv)), 0, 255)) << (8 * c);
      at(i) = out;
      add(i - r, -1);
      add(i + r + 1, 1);
    }
  }
}
}  // namespace

void gaussianBlur(QImage& image, double radius) {
  if (radius <= 0.5 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Three box passes of width w approximate a Gaussian of sigma ~ radius / 2.
  double sigma = radius / 2;
  int r = std::max(1, int(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2)));
  auto* px = reinterpret_cast<uint32_t*>(image.bits());
  int stride = int(image.bytesPerLine() / 4);
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(px, image.width(), image.height(), stride, r, true);
    boxPass(px, image.width(), image.height(), stride, r, false);
  }
}

QImage shadowImage(const QImage& src, double radius, Color color) {
  QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QColor c = color.toQColor();
  double a0 = c.alphaF();
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      double a = double(row[x] >> 24) / 255.0 * a0;
      auto ch = [&](double v) { return uint32_t(std::lround(v * a * 255)); };
      row[x] = (uint32_t(std::lround(a * 255)) << 24) | (ch(c.redF()) << 16) | (ch(c.greenF()) << 8) | ch(c.blueF());
    }
  }
  gaussianBlur(img, radius);
  return img;
}

}  // namespace platform::ui
