#include <QPainterPath>

#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"

namespace skorvel::vpulse {

namespace ui = platform::ui;

ui::Shape pulseTriangle() {
  return ui::PathShape([](const ui::Rect& r) {
    QPainterPath p;
    p.moveTo(r.midX(), r.minY());
    p.lineTo(r.maxX(), r.maxY());
    p.lineTo(r.minX(), r.maxY());
    p.closeSubpath();
    return p;
  });
}

ui::Shape pulseSparkline(std::vector<double> points) {
  return ui::PathShape([points = std::move(points)](const ui::Rect& r) {
    QPainterPath p;
    if (points.size() < 2) return p;
    const double step = r.width / double(points.size() - 1);
    p.moveTo(r.x, r.y + r.height - points[0] * r.height);
    for (std::size_t i = 1; i < points.size(); ++i) p.lineTo(r.x + double(i) * step, r.y + r.height - points[i] * r.height);
    return p;
  });
}

ui::View pulseDivider() {
  return ui::Fill(Pulse::rule).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1});
}

ui::View ruledRow(ui::Views cells, ui::VAlign alignment) {
  ui::Views content, rules;
  const ui::Alignment cellAlign{ui::HAlign::leading, alignment};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) {
      content.push_back(ui::Color_(ui::Color::clear()).frame(1, 1));
      rules.push_back(ui::Fill(Pulse::rule).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}));
    }
    content.push_back(std::move(cells[i]).frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = cellAlign}));
    rules.push_back(ui::Color_(ui::Color::clear()).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}));
  }
  return ui::HStack(alignment, 0, std::move(content))
      .overlay(ui::HStack(ui::VAlign::center, 0, std::move(rules)).allowsHitTesting(false).accessibilityHidden());
}

ui::View columnHeader(std::string title, std::string subtitle) {
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::Text(std::move(title)).font(pulseSans(18, ui::FontWeight::semibold)).foreground(Pulse::white()),
                        ui::Text(std::move(subtitle)).font(pulseMono(11)).foreground(Pulse::white(0.45)),
                    });
}

}  // namespace skorvel::vpulse
