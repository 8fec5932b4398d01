/*
 * Supplies the plain value types that layout and painting calculate with, in coordinates where y
 * grows downwards. A parent offers a ProposedSize, a child's extent comes back as a Size, and
 * alignedOrigin places that size inside a Rect by an Alignment. Rectangles are stored as origin
 * and extent, with far edges derived on each call. Little is clamped or checked: negative extents
 * and infinities pass through the arithmetic, so callers test isEmpty() or finiteness where it
 * matters.
 */
#pragma once
// Points, sizes, rectangles, insets, proposals and alignments used by layout and painting.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace platform::ui {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  double width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  Rect() = default;
  Rect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
  Rect(Point o, Size s) : x(o.x), y(o.y), width(s.width), height(s.height) {}
  Point origin() const { return {x, y}; }
  Size size() const { return {width, height}; }
  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  Point center() const { return {midX(), midY()}; }
  // Half-open: the near edges belong to the rectangle and the far ones do not, so a point on the
  // border shared by two adjacent rectangles hits just one. For (0, 0, 10, 10), (0, 0) is inside
  // and (10, 5) is not.
  bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < maxX() && p.y < maxY(); }
  // Far edges may coincide here, unlike for a point, so a rectangle contains itself.
  bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.maxX() <= maxX() && o.maxY() <= maxY(); }
  bool intersects(const Rect& o) const {
    // Strict comparisons: rectangles that merely touch, such as x 0 to 10 and x 10 to 20, do not
    // intersect.
    return o.x < maxX() && o.maxX() > x && o.y < maxY() && o.maxY() > y;
  }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  Rect intersected(const Rect& o) const {
    double nx = std::max(x, o.x), ny = std::max(y, o.y);
    double mx = std::min(maxX(), o.maxX()), my = std::min(maxY(), o.maxY());
    // Without overlap the extents would come out negative, so both are set to zero. (0, 0, 10, 10)
    // with (20, 0, 5, 5) gives (20, 0, 0, 0).
    if (mx <= nx || my <= ny) return {nx, ny, 0, 0};
    return {nx, ny, mx - nx, my - ny};
  }
  Rect united(const Rect& o) const {
    // An empty rectangle adds nothing, wherever its origin is, so a default Rect can start an
    // accumulation without pulling the union towards (0, 0).
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double nx = std::min(x, o.x), ny = std::min(y, o.y);
    return {nx, ny, std::max(maxX(), o.maxX()) - nx, std::max(maxY(), o.maxY()) - ny};
  }
  Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
  // Negative amounts enlarge. The extent is not clamped: a width of 10 inset by 6 becomes -2,
  // which isEmpty() reports as empty.
  Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
};

enum class Axis { horizontal, vertical };

// A size's extent along an axis, and across it.
inline double along(Size s, Axis a) { return a == Axis::horizontal ? s.width : s.height; }
inline double across(Size s, Axis a) { return a == Axis::horizontal ? s.height : s.width; }

// Each edge is its own bit, so that Edges can hold a combination in one number.
enum class Edge : unsigned { top = 1, leading = 2, bottom = 4, trailing = 8 };
struct Edges {
  // A default-constructed set holds all four edges, 1 + 2 + 4 + 8; an empty one has to be asked
  // for with Edges(0u).
  unsigned bits = 15;
  constexpr Edges() = default;
  // Implicit, so a single Edge can be passed where a set is expected; the constructor from raw
  // bits is explicit to keep plain numbers from converting.
  constexpr Edges(Edge e) : bits(static_cast<unsigned>(e)) {}
  constexpr explicit Edges(unsigned b) : bits(b) {}
  constexpr bool has(Edge e) const { return bits & static_cast<unsigned>(e); }
  static constexpr Edges all() { return Edges(15u); }
  // 10 is leading 2 plus trailing 8; the vertical 5 below is top 1 plus bottom 4.
  static constexpr Edges horizontal() { return Edges(10u); }
  static constexpr Edges vertical() { return Edges(5u); }
  constexpr Edges operator|(Edges o) const { return Edges(bits | o.bits); }
};
// A scoped enumeration has no built-in |, and the member operator is not considered when both
// operands are a bare Edge.
constexpr Edges operator|(Edge a, Edge b) { return Edges(a) | Edges(b); }

struct EdgeInsets {
  double top = 0, leading = 0, bottom = 0, trailing = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
  static EdgeInsets all(double v) { return {v, v, v, v}; }
  // The arguments come horizontal first while the fields start at the top: symmetric(8, 4) gives
  // top 4, leading 8, bottom 4, trailing 8.
  static EdgeInsets symmetric(double horizontal, double vertical) { return {vertical, horizontal, vertical, horizontal}; }
  static EdgeInsets edges(Edges e, double v) {
    return {e.has(Edge::top) ? v : 0, e.has(Edge::leading) ? v : 0, e.has(Edge::bottom) ? v : 0,
            e.has(Edge::trailing) ? v : 0};
  }
  double horizontal() const { return leading + trailing; }
  double vertical() const { return top + bottom; }
};

// A parent's offer to a child: nothing (ideal size), zero, infinity or a value per axis.
struct ProposedSize {
  // An empty optional means no offer on that axis, which is distinct from an offer of 0.
  std::optional<double> width, height;
  friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
  static ProposedSize unspecified() { return {}; }
  static ProposedSize zero() { return {0.0, 0.0}; }
  static ProposedSize infinite() { return {infinity, infinity}; }
  ProposedSize() = default;
  ProposedSize(std::optional<double> w, std::optional<double> h) : width(w), height(h) {}
  ProposedSize(Size s) : width(s.width), height(s.height) {}
  std::optional<double> along(Axis a) const { return a == Axis::horizontal ? width : height; }
  std::optional<double> across(Axis a) const { return a == Axis::horizontal ? height : width; }
  // Fills only the missing axes: a width of 200 with no height becomes 200 by 10. Zero and
  // infinity count as given, so the result may be infinite.
  Size replacingUnspecified(Size fallback = {10, 10}) const {
    return {width.value_or(fallback.width), height.value_or(fallback.height)};
  }
};

enum class HAlign { leading, center, trailing };
enum class VAlign { top, center, bottom, firstTextBaseline, lastTextBaseline };

struct Alignment {
  HAlign horizontal = HAlign::center;
  VAlign vertical = VAlign::center;
  friend bool operator==(const Alignment&, const Alignment&) = default;
  static constexpr Alignment center() { return {}; }
  static constexpr Alignment leading() { return {HAlign::leading, VAlign::center}; }
  static constexpr Alignment trailing() { return {HAlign::trailing, VAlign::center}; }
  static constexpr Alignment top() { return {HAlign::center, VAlign::top}; }
  static constexpr Alignment bottom() { return {HAlign::center, VAlign::bottom}; }
  static constexpr Alignment topLeading() { return {HAlign::leading, VAlign::top}; }
  static constexpr Alignment topTrailing() { return {HAlign::trailing, VAlign::top}; }
  static constexpr Alignment bottomLeading() { return {HAlign::leading, VAlign::bottom}; }
  static constexpr Alignment bottomTrailing() { return {HAlign::trailing, VAlign::bottom}; }
};

// Offset of an item of size `inner` within `outer` along one axis.
inline double alignOffset(HAlign a, double outer, double inner) {
  switch (a) {
    case HAlign::leading: return 0;
    // Negative when the item is larger than its space: 30 within 10 gives -10, an equal overhang
    // on both sides.
    case HAlign::center: return (outer - inner) / 2;
    case HAlign::trailing: return outer - inner;
  }
  return 0;
}
inline double alignOffset(VAlign a, double outer, double inner) {
  switch (a) {
    case VAlign::top: return 0;
    case VAlign::bottom: return outer - inner;
    // Both baseline alignments land here and are centred, since the two extents alone say nothing
    // of where a baseline lies.
    default: return (outer - inner) / 2;
  }
}
inline Point alignedOrigin(const Rect& outer, Size inner, Alignment a) {
  // For an outer (10, 20, 100, 40) and an inner 30 by 10 at bottomTrailing, x is 10 + 70 = 80 and
  // y is 20 + 30 = 50.
  return {outer.x + alignOffset(a.horizontal, outer.width, inner.width),
          outer.y + alignOffset(a.vertical, outer.height, inner.height)};
}

// A unit point (0..1 per axis), used for anchors of scale and rotation and for gradients.
struct UnitPoint {
  double x = 0.5, y = 0.5;
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
  static constexpr UnitPoint center() { return {0.5, 0.5}; }
  static constexpr UnitPoint topLeading() { return {0, 0}; }
  static constexpr UnitPoint top() { return {0.5, 0}; }
  static constexpr UnitPoint topTrailing() { return {1, 0}; }
  static constexpr UnitPoint leading() { return {0, 0.5}; }
  static constexpr UnitPoint trailing() { return {1, 0.5}; }
  static constexpr UnitPoint bottomLeading() { return {0, 1}; }
  static constexpr UnitPoint bottom() { return {0.5, 1}; }
  static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
  // Maps the fractions onto the rectangle: (0.5, 1) in (10, 20, 100, 40) is (60, 60). Values
  // outside 0 to 1 are not clamped and land outside it.
  Point in(const Rect& r) const { return {r.x + x * r.width, r.y + y * r.height}; }
};

}  // namespace platform::ui
