#include "Skorvel/Playgrounds/Dashboard/LiveOpsControls.h"

#include <QPainterPath>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace LiveOpsStyle;

namespace {
ui::View symbol(std::string name, double size, ui::FontWeight weight) {
  return ui::Image(std::move(name)).font(ui::Font::system(size, weight));
}
ui::View tile(ui::View content, double radius) {
  auto shape = ui::RoundedRectangle(radius);
  return content.background(ui::Fill(panel)).clipShape(shape).overlay(shape.strokeBorder(border, 1));
}
}  // namespace

ui::View LinkRow::body(ui::Context&) const {
  return ui::HStack(ui::VAlign::center, 8, {ui::Text(title), symbol("arrow.right", 10, ui::FontWeight::medium)})
      .font(ui::Font::system(11))
      .foreground(muted);
}

ui::View SmallMenu::body(ui::Context&) const {
  return tile(ui::HStack(ui::VAlign::center, 6, {ui::Text(title), symbol("chevron.down", 8, ui::FontWeight::semibold)})
                  .font(ui::Font::system(10, ui::FontWeight::medium))
                  .foreground(muted)
                  .padding(8, 0)
                  .frame(std::nullopt, 24),
              4);
}

ui::View LiveOpsIconButton::body(ui::Context&) const {
  return tile(symbol(systemName, 11, ui::FontWeight::medium).foreground(muted).frame(24, 24), 4);
}

ui::View MiniLine::body(ui::Context&) const {
  return ui::PathShape([values = values](const ui::Rect& rect) {
           QPainterPath path;
           const auto points = lineShapePoints(values, rect);
           for (std::size_t i = 0; i < points.size(); ++i) {
             if (i == 0)
               path.moveTo(points[i].x, points[i].y);
             else
               path.lineTo(points[i].x, points[i].y);
           }
           return path;
         })
      .stroke(color, ui::StrokeStyle{.lineWidth = 1.35, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
}

ui::View HealthBar::body(ui::Context&) const {
  return ui::GeometryReader([bar = bar](ui::Size size) {
           const auto h = healthBarHeights(bar, size.height);
           return ui::VStack(ui::HAlign::center, 0,
                             {ui::Spacer(0), ui::Rectangle().fill(red).frame(std::nullopt, h.failed),
                              ui::Rectangle().fill(amber).frame(std::nullopt, h.degraded),
                              ui::Rectangle().fill(green.opacity(0.86)).frame(std::nullopt, h.healthy)})
               .frame(size.width, size.height);
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .clipShape(ui::RoundedRectangle(1.5));
}

ui::View liveOpsPanel(ui::View content) {
  auto shape = ui::RoundedRectangle(5);
  return content
      .background(ui::Fill(ui::LinearGradient{.gradient = ui::Gradient::colors({panel.opacity(0.96), panel.opacity(0.68)}),
                                              .startPoint = ui::UnitPoint::topLeading(),
                                              .endPoint = ui::UnitPoint::bottomTrailing()}))
      .clipShape(shape)
      .overlay(shape.strokeBorder(borderStrong, 1));
}

}  // namespace skorvel
