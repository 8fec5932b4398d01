/*
 * Turns a fill style into a QBrush for one rectangle. Flat styles return at once, while a gradient
 * first asks devicePixelGradient() for a brush and builds a Qt gradient from its unit points only
 * when it gets none. Opacity goes into the colours, not the painter.
 */
#include "Platform/UI/ShapeStyle.h"

#include <QBrush>
#include <QLinearGradient>
#include <QRadialGradient>

#include "Platform/UI/GradientPixels.h"

namespace platform::ui {

Gradient Gradient::colors(std::vector<Color> cs) {
  Gradient g;
  // Three colours land at 0, 0.5 and 1; a lone colour takes 0, since i / (size - 1) would be 0 /
  // 0.
  for (size_t i = 0; i < cs.size(); ++i)
    g.stops.push_back({cs[i], cs.size() == 1 ? 0.0 : double(i) / double(cs.size() - 1)});
  return g;
}

namespace {
void addStops(QGradient& q, const Gradient& g, double opacity) {
  for (auto& s : g.stops) q.setColorAt(std::clamp(s.location, 0.0, 1.0), s.color.opacity(opacity).toQColor());
}
}  // namespace

QBrush ShapeStyle::brush(const Rect& b, const Color& foreground, const QPainter& painter, double opacity,
                         const std::optional<Rect>& within) const {
  if (std::holds_alternative<ForegroundStyle>(value)) return QBrush(foreground.opacity(opacity).toQColor());
  if (auto* c = std::get_if<Color>(&value)) return QBrush(c->opacity(opacity).toQColor());
  if (auto* l = std::get_if<LinearGradient>(&value)) {
    if (auto laid = devicePixelGradient(painter, b, *l, opacity, within)) return *laid;
    Point s = l->startPoint.in(b), e = l->endPoint.in(b);
    QLinearGradient q(s.x, s.y, e.x, e.y);
    addStops(q, l->gradient, opacity);
    return QBrush(q);
  }
  auto& r = std::get<RadialGradient>(value);
  if (auto laid = devicePixelGradient(painter, b, r, opacity, within)) return *laid;
  Point c = r.center.in(b);
  QRadialGradient q(c.x, c.y, std::max(r.endRadius, 0.001));
  Gradient g = r.gradient;
  // Map stops onto the band between the start and end radius.
  double span = std::max(r.endRadius, 0.001);
  // Qt measures stops from the centre: with radii 20 and 100, a stop at 0.5 moves to (20 + 0.5 *
  // 80) / 100 = 0.6.
  for (auto& s : g.stops) s.location = (r.startRadius + s.location * (r.endRadius - r.startRadius)) / span;
  addStops(q, g, opacity);
  return QBrush(q);
}

}  // namespace platform::ui
