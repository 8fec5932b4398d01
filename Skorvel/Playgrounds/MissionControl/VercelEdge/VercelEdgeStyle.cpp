/*
 * Draws the pieces that the Edge cards are assembled from and leaves the decisions to the plain
 * functions of VercelEdgeText. chipTone judges a change and deltaChip turns the verdict into a
 * colour; sparklinePoints places the values and sparkline strokes a line through them. The card
 * border is a gradient of opaque colours, mixed once from the palette and then shared by all
 * cards.
 */
#include <QPainterPath>
#include <algorithm>

#include "Platform/UI/Canvas.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"

namespace skorvel::vedge {

namespace ui = platform::ui;
using W = ui::FontWeight;

// The corners come from the rectangle given at layout, so the shape follows its frame: at 14 by 12
// they are (7, 0), (14, 12) and (0, 12).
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

namespace {

// `over` laid on `under` (both opaque results), then `add` × `amount` added channel by channel.
ui::Color edgeOver(ui::Color under, ui::Color over) {
  // Ordinary source-over, which may return alpha 1 because the colour below is opaque. For the red
  // channel of the hairline on the surface: 0.08 + 12/255 × 0.92, about 0.123.
  const float a = over.alpha;
  return {over.red * a + under.red * (1 - a), over.green * a + under.green * (1 - a), over.blue * a + under.blue * (1 - a), 1};
}
// The cap at 1 keeps a bright sum in range. With accent at 0.8 and amount 0.5 the blue channel
// gains 243/255 × 0.4, about 0.38.
ui::Color edgePlus(ui::Color base, ui::Color add, double amount) {
  const auto channel = [&](float b, float c) { return std::min(1.0f, b + float(c * add.alpha * amount)); };
  return {channel(base.red, add.red), channel(base.green, add.green), channel(base.blue, add.blue), 1};
}

// The glowing edge: the accent gradient added (plus-lighter, at half strength) onto the card's
// edge, whose colour is known (the hairline over the surface). Adding it up front gives the same
// pixels as the compositor's additive mode, which costs a third of a millisecond per card.
const ui::LinearGradient& edgeGlow() {
  // Built on first use and kept, since it depends on palette constants alone. The middle stop is
  // the bare edge colour, so the glow fades out halfway and returns more weakly at the bottom
  // trailing corner.
  static const ui::LinearGradient glow = [] {
    const ui::Color edge = edgeOver(VedgePalette::surface, VedgePalette::hairline);
    return ui::LinearGradient{.gradient = ui::Gradient({{edgePlus(edge, VedgePalette::accent.opacity(0.8), 0.5), 0},
                                                        {edge, 0.5},
                                                        {edgePlus(edge, VedgePalette::accent.opacity(0.6), 0.5), 1}}),
                              .startPoint = ui::UnitPoint::topLeading(),
                              .endPoint = ui::UnitPoint::bottomTrailing()};
  }();
  return glow;
}

}  // namespace

ui::View edgeCard(ui::View content) {
  const auto shape = ui::RoundedRectangle(4);
  // The glow must stay the last overlay. Its colours already include the hairline, so a hairline
  // stroke on top would lighten the edge a second time.
  return content.padding(20)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 180, .alignment = ui::Alignment::topLeading()})
      .background(VedgePalette::surface, shape)
      .overlay(shape.strokeBorder(VedgePalette::hairline, 1))
      .overlay(shape.strokeBorder(edgeGlow(), 1));
}

ui::View cardLabel(std::string title) {
  return ui::Text(std::move(title)).font(edgeMono(10, W::semibold)).tracking(1).foreground(VedgePalette::textFaint);
}

ui::View cardStack(ui::Views children) { return ui::VStack(ui::HAlign::leading, 14, std::move(children)); }

// Zero and NaN keep the faint grey. The formatter is called unconditionally and must not be empty,
// as an empty std::function throws.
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
  // The values move into the closure because the points depend on the canvas size, which is known
  // only when it draws.
  return ui::Canvas([values = std::move(values)](ui::GraphicsContext& g, ui::Size size) {
    const auto points = sparklinePoints(values, size.width, size.height);
    // This also guards points[0] below.
    if (points.empty()) return;
    QPainterPath path;
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    g.stroke(path, VedgePalette::accent,
             ui::StrokeStyle{.lineWidth = 1.25, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
  });
}

}  // namespace skorvel::vedge
