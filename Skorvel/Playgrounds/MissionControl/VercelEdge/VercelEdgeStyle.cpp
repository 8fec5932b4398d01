#include <QPainterPath>

#include "Platform/UI/Canvas.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"

namespace skorvel::vedge {

namespace ui = platform::ui;
using W = ui::FontWeight;

ui::Shape Triangle() {
  return ui::PathShape([](const ui::Rect& r) {
    QPainterPath p;
    p.moveTo(r.midX(), r.minY());
    p.lineTo(r.maxX(), r.maxY());
    p.lineTo(r.minX(), r.maxY());
    p.closeSubpath();
    return p;
  });
}

ui::View edgeCard(ui::View content) {
  const auto shape = ui::RoundedRectangle(4);
  const ui::LinearGradient glow{
      .gradient = ui::Gradient({{VedgePalette::accent.opacity(0.8), 0},
                                {ui::Color::white(1, 0), 0.5},
                                {VedgePalette::accent.opacity(0.6), 1}}),
      .startPoint = ui::UnitPoint::topLeading(),
      .endPoint = ui::UnitPoint::bottomTrailing()};
  return content.padding(20)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 180, .alignment = ui::Alignment::topLeading()})
      .background(VedgePalette::surface, shape)
      .overlay(shape.strokeBorder(VedgePalette::hairline, 1))
      // The faint blue glow on the top-left and bottom-right edges.
      .overlay(shape.strokeBorder(glow, 1).blendMode(ui::BlendMode::plusLighter).opacity(0.5));
}

ui::View cardLabel(std::string title) {
  return ui::Text(std::move(title)).font(edgeMono(10, W::semibold)).tracking(1).foreground(VedgePalette::textFaint);
}

ui::View cardStack(ui::Views children) { return ui::VStack(ui::HAlign::leading, 14, std::move(children)); }

ui::View deltaChip(double value, bool positiveIsGood, const std::function<std::string(double)>& formatter) {
  ui::Color color = VedgePalette::textFaint;
  switch (chipTone(value, positiveIsGood)) {
    case ChipTone::neutral: break;
    case ChipTone::good: color = VedgePalette::green; break;
    case ChipTone::bad: color = VedgePalette::red; break;
  }
  return ui::Text(formatter(value))
      .font(edgeMono(10, W::semibold))
      .tracking(0.4)
      .foreground(color)
      .padding(6, 2)
      .background(color.opacity(0.12), ui::RoundedRectangle(3));
}

ui::View sparkline(std::vector<double> values) {
  return ui::Canvas([values = std::move(values)](ui::GraphicsContext& g, ui::Size size) {
    const auto points = sparklinePoints(values, size.width, size.height);
    if (points.empty()) return;
    QPainterPath path;
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    g.stroke(path, VedgePalette::accent,
             ui::StrokeStyle{.lineWidth = 1.25, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
  });
}

}  // namespace skorvel::vedge
