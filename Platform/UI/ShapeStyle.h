#pragma once
// What fills or strokes a shape or colours a text: a colour or a gradient.
#include <optional>
#include <variant>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

class QBrush;
class QPainter;

namespace platform::ui {

struct GradientStop {
  Color color;
  double location = 0;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct Gradient {
  std::vector<GradientStop> stops;
  friend bool operator==(const Gradient&, const Gradient&) = default;
  Gradient() = default;
  Gradient(std::vector<GradientStop> s) : stops(std::move(s)) {}
  // Evenly spaced colours.
  static Gradient colors(std::vector<Color> cs);
};

struct LinearGradient {
  Gradient gradient;
  UnitPoint startPoint = UnitPoint::top(), endPoint = UnitPoint::bottom();
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

struct RadialGradient {
  Gradient gradient;
  UnitPoint center = UnitPoint::center();
  double startRadius = 0, endRadius = 100;
  friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

// The inherited foreground colour of the environment.
struct ForegroundStyle {
  friend bool operator==(const ForegroundStyle&, const ForegroundStyle&) = default;
};

struct ShapeStyle {
  std::variant<ForegroundStyle, Color, LinearGradient, RadialGradient> value;
  friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
  ShapeStyle() = default;
  ShapeStyle(Color c) : value(c) {}
  ShapeStyle(LinearGradient g) : value(std::move(g)) {}
  ShapeStyle(RadialGradient g) : value(std::move(g)) {}
  ShapeStyle(ForegroundStyle f) : value(f) {}
  // A brush for `painter` to paint in `bounds`; the foreground style resolves to `foreground`. A
  // gradient's pixels depend on where they lie alone, however the painter's clip cuts them; `within`
  // is where all it paints keeps inside, when that is known (a gradient lays only its pixels there).
  QBrush brush(const Rect& bounds, const Color& foreground, const QPainter& painter, double opacity = 1,
               const std::optional<Rect>& within = std::nullopt) const;
  const Color* color() const { return std::get_if<Color>(&value); }
};

}  // namespace platform::ui
