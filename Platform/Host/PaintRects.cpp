#include "Platform/Host/PaintRects.h"

namespace platform::host {

namespace {

// A rectangle joined with another, when the two touch or overlap and their bounding box adds at
// most an eighth to what they cover.
bool joinable(const QRect& a, const QRect& b) {
  if (!a.adjusted(0, 0, 1, 1).intersects(b)) return false;
  const QRect u = a.united(b);
  const qint64 area = qint64(u.width()) * u.height();
  const qint64 covered = qint64(a.width()) * a.height() + qint64(b.width()) * b.height() -
                         [&] { const QRect c = a.intersected(b); return qint64(c.width()) * c.height(); }();
  return area * 8 <= covered * 9;
}

}  // namespace

std::vector<QRect> paintRects(const QRegion& region) {
  std::vector<QRect> out;
  for (const QRect& r : region) {
    QRect next = r;
    // Joined with every rectangle it may join, again while a join allows another.
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (!joinable(out[i], next)) continue;
        next = out[i].united(next);
        out.erase(out.begin() + std::ptrdiff_t(i));
        joined = true;
        break;
      }
    }
    out.push_back(next);
  }
  return out;
}

}  // namespace platform::host
