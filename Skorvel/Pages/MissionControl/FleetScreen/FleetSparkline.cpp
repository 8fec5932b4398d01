/*
 * Turns normalised points into a stroked polyline: stroke wraps shape, whose closure calls path
 * with the rectangle it is drawn in, so the vertices are worked out for that size.
 */
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetSparkline.h"

#include <QPainterPath>

#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"

namespace skorvel {

namespace ui = platform::ui;

QPainterPath FleetSparkline::path(const ui::Rect& in) const {
  QPainterPath out;
  const auto vertices = FleetScreenFigures::sparklineVertices(points, in.width, in.height);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const QPointF p(in.x + vertices[i].x, in.y + vertices[i].y);
    if (i == 0) out.moveTo(p);
    else out.lineTo(p);
  }
  return out;
}

ui::Shape FleetSparkline::shape() const {
  // The closure holds its own copy of the line, so the shape does not depend on this object's
  // lifetime.
  return ui::PathShape([line = *this](const ui::Rect& r) { return line.path(r); });
}

ui::View FleetSparkline::stroke(ui::Color color, double lineWidth) const {
  if (points.size() < 2) return ui::Color_(ui::Color::clear());
  return shape().stroke(color, ui::StrokeStyle{lineWidth, ui::LineCap::round, ui::LineJoin::round});
}

}  // namespace skorvel
