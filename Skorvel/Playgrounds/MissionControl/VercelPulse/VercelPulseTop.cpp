// The top bar and the hero figures.
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"

namespace skorvel::vpulse {

namespace ui = platform::ui;
using W = ui::FontWeight;

namespace {

ui::Color pulseToneColor(PulseTone tone) {
  switch (tone) {
    case PulseTone::favourable: return Pulse::accentBlue;
    case PulseTone::unfavourable: return Pulse::errorRed;
    case PulseTone::neutral: break;
  }
  return Pulse::white(0.45);
}

ui::View heroDeltaSubtext(double delta, const std::string& suffix, bool invert) {
  const PulseTrend t = deltaSubtext(delta, suffix, invert);
  const ui::Color c = pulseToneColor(t.tone);
  return ui::HStack(ui::VAlign::center, 6, {
                        ui::Text(t.glyph).font(pulseMono(12, W::semibold)).foreground(c),
                        ui::Text(t.magnitude).font(pulseMono(12, W::medium)).foreground(c),
                        ui::Text("vs. 24h").font(pulseSans(11)).foreground(Pulse::white(0.35)),
                    });
}

ui::View heroKPI(std::string label, std::string valueText, std::string unit, double delta, std::string deltaSuffix,
                 bool invertDelta, double seed) {
  return ui::VStack(ui::HAlign::leading, 14, {
                        ui::Text(std::move(label)).font(pulseMono(10, W::semibold)).tracking(1.5).foreground(Pulse::white(0.45)),
                        ui::HStack(ui::VAlign::firstTextBaseline, 6, {
                                       ui::Text(std::move(valueText))
                                           .font(pulseMono(64, W::semibold))
                                           .foreground(Pulse::white())
                                           .lineLimit(1)
                                           .minimumScaleFactor(0.6),
                                       ui::Text(std::move(unit)).font(pulseMono(20, W::medium)).foreground(Pulse::white(0.35)),
                                   }),
                        pulseSparkline(sparklinePoints(seed))
                            .stroke(Pulse::accentBlue, ui::StrokeStyle{.lineWidth = 1.5, .lineCap = ui::LineCap::round,
                                                                       .lineJoin = ui::LineJoin::round})
                            .frame(140, 28)
                            .accessibilityHidden(),
                        heroDeltaSubtext(delta, deltaSuffix, invertDelta),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::Edges::horizontal(), 32);
}

}  // namespace

ui::View topBar(bool live) {
  return ui::HStack(ui::VAlign::center, 14, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       pulseTriangle().fill(Pulse::white()).frame(14, 12).accessibilityHidden(),
                                       ui::Text("Mission Control").font(pulseSans(13, W::semibold)).foreground(Pulse::white()),
                                       ui::Text("/").font(pulseSans(13)).foreground(Pulse::white(0.25)),
                                       ui::Text("Pulse").font(pulseSans(13)).foreground(Pulse::white(0.55)),
                                   }),
                        ui::Spacer(),
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Circle().fill(live ? Pulse::accentBlue : Pulse::white(0.25)).frame(6, 6),
                                       ui::Text(live ? "Live" : "Idle").font(pulseSans(11, W::medium)).foreground(Pulse::white(0.7)),
                                       ui::Text("\u00b7").foreground(Pulse::white(0.25)),
                                       ui::Text("Last 24h").font(pulseSans(11)).foreground(Pulse::white(0.45)),
                                   }),
                    })
      .padding(ui::EdgeInsets{.top = 18, .leading = 40, .bottom = 18, .trailing = 40});
}

ui::View heroStrip(const MissionControlMetrics& m) {
  // A median without samples reads as a dash, like every missing latency.
  const auto ms = [](std::optional<double> seconds) { return seconds ? roundedMilliseconds(*seconds) : std::string("\u2014"); };
  const double ttft = m.ttftP50.value_or(0), e2e = m.e2eP50.value_or(0);
  return ruledRow(
             {
                 heroKPI("ERROR RATE", pulseFixed(m.errorRate, 100, 2), "%", m.errorRateDelta * 100, "%", true, m.errorRate * 1000),
                 heroKPI("TTFT P50", ms(m.ttftP50), "ms", m.ttftP50Delta.value_or(0) * 1000, "ms", true, ttft * 1000),
                 heroKPI("E2E P50", ms(m.e2eP50), "ms", m.e2eP50Delta.value_or(0) * 1000, "ms", true, e2e * 1000),
             },
             ui::VAlign::top)
      .padding(ui::EdgeInsets{.top = 40, .leading = 40, .bottom = 44, .trailing = 40});
}

}  // namespace skorvel::vpulse
