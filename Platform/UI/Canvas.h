#pragma once
// Immediate-mode drawing in a view: paths (lines, quadratic and cubic curves, arcs), fills and
// strokes with colours or gradients, text measure and draw, opacity, clipping, transforms.
// The drawing closure runs at paint time and may skip what lies outside visibleRect().
#include <QPainterPath>
#include <functional>
#include <string>

#include "Platform/UI/Font.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/ShapeStyle.h"
#include "Platform/UI/View.h"

class QPainter;

namespace platform::ui {

class GraphicsContext {
 public:
  GraphicsContext(QPainter& p, Size size, Rect visible, Color foreground, double time)
      : painter_(p), size_(size), visible_(visible), foreground_(foreground), time_(time) {}
  Size size() const { return size_; }
  // The part of the canvas that shows, in canvas coordinates.
  Rect visibleRect() const { return visible_; }
  // What of visibleRect() the painter's clip lets through, in the current coordinates: a paint of
  // the window in parts (a frame's damage) draws each part on its own, and may skip the rest.
  Rect clippedVisibleRect() const;
  double time() const { return time_; }

  void fill(const QPainterPath& path, const ShapeStyle& style);
  void stroke(const QPainterPath& path, const ShapeStyle& style, double lineWidth = 1);
  void stroke(const QPainterPath& path, const ShapeStyle& style, const StrokeStyle& stroke);
  void fill(const Shape& shape, const Rect& in, const ShapeStyle& style) { fill(shape.path(in), style); }
  // Draws `text` with `anchor` of its box at `at`.
  void draw(const std::string& text, Point at, const Font& font, const ShapeStyle& style = ForegroundStyle{},
            UnitPoint anchor = UnitPoint::center());
  Size measure(const std::string& text, const Font& font) const;
  void setOpacity(double o);
  double opacity() const;
  void clip(const QPainterPath& path);
  void clip(const Rect& r);
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void rotate(double degrees);
  // Runs `f` with a saved and restored state (opacity, clip, transform).
  void layer(const std::function<void(GraphicsContext&)>& f);
  // A blur filter over what `f` draws: drawn apart at the device's resolution, blurred (the
  // toolkit's one Gaussian, as shadows and materials use), then laid over the canvas.
  void blurred(double radius, const std::function<void(GraphicsContext&)>& f);
  QPainter& painter() { return painter_; }

 private:
  QPainter& painter_;
  Size size_;
  Rect visible_;
  Color foreground_;
  double time_;
};

View Canvas(std::function<void(GraphicsContext&, Size)> draw);

// A canvas that keeps its pixels between frames: CachedCanvas.h.

}  // namespace platform::ui
