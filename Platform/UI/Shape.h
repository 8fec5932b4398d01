#pragma once
// Shapes: a path in a rectangle. A shape is also a view (filled with the foreground style), and
// `fill`, `stroke` and `strokeBorder` make views of it.
#include <QPainterPath>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/UI/ShapeStyle.h"
#include "Platform/UI/View.h"

namespace platform::ui {

enum class CornerStyle { circular, continuous };
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
  double lineWidth = 1;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  double miterLimit = 10;
  std::vector<double> dash;
  double dashPhase = 0;
  // How far a pen `width` wide reaches from its path: half its width where its joins and caps are
  // round (or, `cornerless`, the path has no corners), else as far as a miter or a square cap's
  // corner.
  double reach(double width, bool cornerless = false) const;
  friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

struct CornerRadii {
  double topLeading = 0, bottomLeading = 0, bottomTrailing = 0, topTrailing = 0;
  friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

class Shape {
 public:
  enum class Kind { rectangle, roundedRectangle, unevenRounded, capsule, circle, ellipse, custom };
  Kind kind = Kind::rectangle;
  CornerRadii radii;
  CornerStyle style = CornerStyle::continuous;
  std::function<QPainterPath(const Rect&)> custom;
  double insetAmount = 0;
  double trimFrom = 0, trimTo = 1;

  QPainterPath path(const Rect& r) const;
  // A rounded rectangle's or a capsule's path in `r` cut to about `wanted`: its sides cut only
  // across the straight edges, each corner kept whole or left out, so that it fills every pixel
  // inside `wanted` (at least a device pixel in from a cut) exactly as the whole path does.
  // Nothing where no side can be cut, or for another kind.
  std::optional<QPainterPath> pathWithin(const Rect& r, const Rect& wanted) const;
  // The same cut when it keeps clear of every corner, or any part of a rectangle: a plain
  // rectangle, which fills every pixel inside `wanted` as the whole shape does.
  std::optional<Rect> plainPartWithin(const Rect& r, const Rect& wanted) const;
  // The radius its corners bend with in `r` (inset already applied): 0 for a rectangle, the
  // largest radius of a rounded one, half the shorter side of a capsule; nothing for other kinds.
  std::optional<double> cornerRadius(const Rect& r) const;
  Shape inset(double amount) const { Shape s = *this; s.insetAmount += amount; return s; }
  Shape trim(double from, double to) const { Shape s = *this; s.trimFrom = from; s.trimTo = to; return s; }

  View fill(ShapeStyle style = ForegroundStyle{}) const;
  View stroke(ShapeStyle style, double lineWidth = 1) const;
  View stroke(ShapeStyle style, StrokeStyle stroke) const;
  View strokeBorder(ShapeStyle style, double lineWidth = 1) const;
  View strokeBorder(ShapeStyle style, StrokeStyle stroke) const;
  // Modifiers applied to the default fill.
  View frame(std::optional<double> w, std::optional<double> h = std::nullopt, Alignment a = Alignment::center()) const {
    return View(*this).frame(w, h, a);
  }
  View frame(FrameBounds b) const { return View(*this).frame(b); }
  View opacity(double o) const { return View(*this).opacity(o); }
  View foregroundStyle(ShapeStyle s) const { return fill(std::move(s)); }
};

// Whether `area` meets one of the squares of `side` at `frame`'s corners (where a rounded
// rectangle bends: continuous corners bend over about 1.53 times their radius).
bool meetsCorners(const Rect& frame, double side, const Rect& area);

Shape Rectangle();
Shape RoundedRectangle(double radius, CornerStyle style = CornerStyle::continuous);
Shape UnevenRoundedRectangle(CornerRadii radii, CornerStyle style = CornerStyle::continuous);
Shape Capsule(CornerStyle style = CornerStyle::continuous);
Shape Circle();
Shape Ellipse();
Shape PathShape(std::function<QPainterPath(const Rect&)> path);

// Part of a path between two fractions of its length.
QPainterPath trimmedPath(const QPainterPath& p, double from, double to);
QPen makePen(const QBrush& brush, const StrokeStyle& s);

}  // namespace platform::ui
