#pragma once
// Compares two painted pictures, for tests that check a kept or copied paint against a direct one.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "Platform/UI/ViewHost.h"

namespace platform::ui::test {

// The largest difference of one colour or alpha channel between two pictures, pixel by pixel;
// 256 (more than any channel can differ) when their sizes differ.
inline int largestChannelDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                       std::abs(qAlpha(p) - qAlpha(q))});
    }
  return most;
}

// How many pixels of two pictures of one size differ.
inline int differingPixels(const QImage& a, const QImage& b) {
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
  return differ;
}

// How many pixels of `shown` (a window's picture, painted frame by frame as a window paints)
// differ from the whole repaint a paint check makes of the host as it stands.
inline int differingFromWholeRepaint(ViewHost& host, const QImage& shown) {
  QImage whole(shown.size(), shown.format());
  whole.fill(Qt::black);
  {
    QPainter q(&whole);
    host.paintWholeAside(q);
  }
  return differingPixels(whole, shown);
}

}  // namespace platform::ui::test
