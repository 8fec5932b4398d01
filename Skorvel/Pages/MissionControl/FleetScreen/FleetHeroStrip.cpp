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

ui::View deltaSubtext(double delta, const std::string& suffix, bool invert, bool hasBaseline) {
  if (!hasBaseline)
    return ui::HStack(ui::VAlign::center, 6,
                      {ui::Text("\u2014").font(mono(12, ui::FontWeight::semibold)).foreground(white(0.35)),
                       ui::Text("no baseline").font(sans(11)).foreground(white(0.35))});
  const FleetDeltaText d = Figures::heroDelta(delta, suffix, invert);
  const ui::Color c = toneColor(d.tone);
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Text(d.glyph).font(mono(12, ui::FontWeight::semibold)).foreground(c),
                     ui::Text(d.magnitude).font(mono(12, ui::FontWeight::medium)).foreground(c),
                     ui::Text("vs. 24h").font(sans(11)).foreground(white(0.35))});
}

struct Tile {
  std::string label;
  std::function<std::string(double)> format;  // the value text of the numeric value
  std::string unit;
  double delta = 0;
  std::string deltaSuffix;
  bool hasBaseline = false;
  std::vector<double> points;
  ObservatoryThresholdSeverity severity = ObservatoryThresholdSeverity::nominal;
  double numericValue = 0;
};

ui::View heroKPI(const Tile& t, bool reduceMotion) {
  ui::View value = ui::NumericText(t.numericValue, t.format)
                       .font(mono(72, ui::FontWeight::semibold))
                       .foreground(white())
                       .lineLimit(1)
                       .minimumScaleFactor(0.6);
  value = observatoryThresholdGlow(value, t.severity, 16, reduceMotion);
  if (!reduceMotion) value = value.animation(ui::Animation::easeOut(0.5), ui::AnyValue(t.numericValue));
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
              deltaSubtext(t.delta, t.deltaSuffix, true, t.hasBaseline).frame(std::nullopt, 18, ui::Alignment::leading())})
      .frame(leading);
}

}  // namespace

ui::View heroStrip(const MissionControlMetrics& m, bool reduceMotion) {
  const double ttftMs = m.ttftP50 * 1000, e2eMs = m.e2eP50 * 1000;
  const Tile tiles[] = {
      {"ERROR RATE", Figures::errorRateText, "%", m.errorRateDelta * 100, "%", m.hasPreviousWindowData,
       Figures::sparklinePoints(m.trends.errorRates),
       Figures::grade(m.errorRate, Figures::errorRateWarning, Figures::errorRateCritical), m.errorRate},
      {"TTFT P50", Figures::millisecondsText, "ms", m.ttftP50Delta * 1000, "ms",
       m.hasPreviousWindowData && m.hasPreviousTTFTSamples, Figures::sparklinePoints(m.trends.ttftP50Milliseconds),
       Figures::grade(ttftMs, Figures::ttftWarningMs, Figures::ttftCriticalMs), m.ttftP50},
      {"E2E P50", Figures::millisecondsText, "ms", m.e2eP50Delta * 1000, "ms",
       m.hasPreviousWindowData && m.hasPreviousE2ESamples, Figures::sparklinePoints(m.trends.e2eP50Milliseconds),
       Figures::grade(e2eMs, Figures::e2eWarningMs, Figures::e2eCriticalMs), m.e2eP50},
  };
  ui::Views row;
  for (const Tile& t : tiles) row.push_back(heroKPI(t, reduceMotion));
  return ui::HStack(ui::VAlign::top, 32, std::move(row))
      .padding(ui::EdgeInsets{24, 40, 24, 40})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 224, .maxHeight = 224, .alignment = ui::Alignment::top()});
}

}  // namespace skorvel::fleetscreen
