// The hero band: ERROR RATE, TTFT P50 and E2E P50 graded with a glow, a trend line and a delta.
#include "Platform/UI/Animation.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetSparkline.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"

namespace skorvel::fleetscreen {

namespace {

using Figures = FleetScreenFigures;

ui::Color toneColor(FleetDeltaText::Tone tone) {
  switch (tone) {
    case FleetDeltaText::Tone::favourable: return cyan;
    case FleetDeltaText::Tone::unfavourable: return errorRed;
    case FleetDeltaText::Tone::neutral: break;
  }
  return white(0.45);
}

ui::View deltaSubtext(const std::optional<double>& delta, const std::string& suffix, bool invert) {
  if (!delta)
    return ui::HStack(ui::VAlign::center, 6,
                      {ui::Text("\u2014").font(mono(12, ui::FontWeight::semibold)).foreground(white(0.35)),
                       ui::Text("no baseline").font(sans(11)).foreground(white(0.35))});
  const FleetDeltaText d = Figures::heroDelta(*delta, suffix, invert);
  const ui::Color c = toneColor(d.tone);
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Text(d.glyph).font(mono(12, ui::FontWeight::semibold)).foreground(c),
                     ui::Text(d.magnitude).font(mono(12, ui::FontWeight::medium)).foreground(c),
                     ui::Text("vs. 24h").font(sans(11)).foreground(white(0.35))});
}

ui::View heroKPI(const FleetHeroTile& t, bool reduceMotion) {
  const auto valueFont = mono(72, ui::FontWeight::semibold);
  ui::View value = ui::EmptyView();
  if (t.numericValue && t.format) {
    value = ui::NumericText(*t.numericValue, t.format).font(valueFont).foreground(white()).lineLimit(1).minimumScaleFactor(0.6);
    value = observatoryThresholdGlow(value, t.severity, 16, reduceMotion);
    if (!reduceMotion) value = value.animation(ui::Animation::easeOut(0.5), ui::AnyValue(*t.numericValue));
  } else {
    // No samples: the dash stands in for the number, without a grade and so without a glow.
    value = ui::Text(t.valueText).font(valueFont).foreground(white(0.35)).lineLimit(1).minimumScaleFactor(0.6);
  }
  ui::FrameBounds leading{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()};
  return ui::VStack(
             ui::HAlign::leading, 10,
             {ui::Text(t.label)
                  .font(mono(10, ui::FontWeight::semibold))
                  .tracking(1.5)
                  .foreground(white(0.45))
                  .frame(std::nullopt, 14, ui::Alignment::leading()),
              ui::HStack(ui::VAlign::firstTextBaseline, 6,
                         {value, ui::Text(t.unit).font(mono(22, ui::FontWeight::medium)).foreground(white(0.35))})
                  .frame(std::nullopt, 86, ui::Alignment::leading()),
              FleetSparkline{t.points}.stroke(cyan, 1.5).frame(120, 28).accessibilityHidden(),
              deltaSubtext(t.delta, t.deltaSuffix, true).frame(std::nullopt, 18, ui::Alignment::leading())})
      .frame(leading);
}

}  // namespace

ui::View heroStrip(const MissionControlMetrics& m, bool reduceMotion) {
  ui::Views row;
  for (const FleetHeroTile& t : Figures::heroTiles(m)) row.push_back(heroKPI(t, reduceMotion));
  return ui::HStack(ui::VAlign::top, 32, std::move(row))
      .padding(ui::EdgeInsets{24, 40, 24, 40})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 224, .maxHeight = 224, .alignment = ui::Alignment::top()});
}

}  // namespace skorvel::fleetscreen
