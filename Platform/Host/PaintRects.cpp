#include "Platform/Host/PaintRects.h"

namespace platform::host {

namespace {

// A canvas draws once for each part it meets, each time all that lies near the part: small parts
// near one another (a marching connector's runs and elbows, the status dots of rows one above
// another) are one part.
constexpr qint64 kSmallAddedArea = 2048;

qint64 areaOf(const QRect& r) { return qint64(r.width()) * r.height(); }

// A rectangle joined with another when their bounding box adds at most an eighth to what they
// cover and the two touch or overlap, or when it adds only a small area.
bool joinable(const QRect& a, const QRect& b) {
  const QRect u = a.united(b);
  const qint64 covered = areaOf(a) + areaOf(b) - areaOf(a.intersected(b));
  const qint64 added = areaOf(u) - covered;
  if (added <= kSmallAddedArea) return true;
  return a.adjusted(0, 0, 1, 1).intersects(b) && areaOf(u) * 8 <= covered * 9;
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
