// The glowing figures of the hero band and the bars of the error pattern.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/ObservatoryThresholdGlow.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"

namespace skorvel::sessiondetail {

ui::View GlowingFigure::body(ui::Context&) const {
  using Format = SessionDetailFormat;
  ui::View figure = value ? ui::NumericText(*value, [](double v) { return Format::whole(v); }) : ui::Text(std::string(Format::emDash));
  figure = figure.font(tok::mono(56, ui::FontWeight::bold)).foreground(tint).lineLimit(1);
  if (scalesDown) figure = figure.minimumScaleFactor(0.5);
  return observatoryThresholdGlow(figure, severity, 18, reduceMotion);
}

ui::View GlowingBar::body(ui::Context&) const {
  return observatoryThresholdGlow(ui::Rectangle().fill(lit ? tok::critical : ui::Color::clear())
                                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = height, .maxHeight = height}),
                                  lit ? ObservatoryThresholdSeverity::critical : ObservatoryThresholdSeverity::nominal, 4, reduceMotion);
}

}  // namespace skorvel::sessiondetail
