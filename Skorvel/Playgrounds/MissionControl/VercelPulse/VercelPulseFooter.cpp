// The footer strip: throughput, decode speed, fleet, agents and incidents.
#include <algorithm>

#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelPulse/VercelPulseText.h"

namespace skorvel::vpulse {

namespace ui = platform::ui;
using W = ui::FontWeight;

namespace {

// An absent delta leaves out the trend text altogether, while a delta of 0 still draws one.
// positiveIsGood matters only when there is a delta, so cells without one may pass either value.
// The accent colours the large figure alone and falls back to white.
ui::View footerCell(std::string label, std::string value, std::string unit, std::optional<double> deltaPercent,
                    bool positiveIsGood, std::optional<ui::Color> accent) {
  ui::Views valueRow{ui::Text(std::move(value)).font(pulseMono(22, W::semibold)).foreground(accent.value_or(Pulse::white()))};
  if (deltaPercent) {
    // footerTrend supplies the arrow text, the magnitude and the verdict; only the colour is
    // chosen here. A favourable change is blue, a neutral one faint white, and what remains is
    // red.
    const PulseTrend t = footerTrend(*deltaPercent, positiveIsGood);
    const ui::Color c = t.tone == PulseTone::neutral      ? Pulse::white(0.4)
                        : t.tone == PulseTone::favourable ? Pulse::accentBlue
                                                          : Pulse::errorRed;
    valueRow.push_back(ui::Text(t.glyph + " " + t.magnitude).font(pulseMono(10, W::medium)).foreground(c));
  }
  // The unbounded maximum width lets the cells share the strip between them, whatever the length
  // of their texts.
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::Text(std::move(label)).font(pulseMono(9, W::semibold)).tracking(1.5).foreground(Pulse::white(0.4)),
                        ui::HStack(ui::VAlign::firstTextBaseline, 6, std::move(valueRow)),
                        ui::Text(std::move(unit)).font(pulseMono(10)).foreground(Pulse::white(0.45)),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::Edges::horizontal(), 32)
      .padding(ui::Edges::vertical(), 18);
}

}  // namespace

// Lays out the cells in a row of fixed height, 86 points, so the strip does not change size with
// its content.
ui::View footerStrip(const MissionControlMetrics& m) {
  const auto& t = m.throughput;
  // One critical incident among several is enough to turn the count red; without one it is amber.
  const bool anyCritical = std::ranges::any_of(
      m.activeIncidents, [](const Incident& i) { return i.severity == Incident::IncidentSeverity::critical; });
  // Decode speed and its delta are optional and read as 0 when absent, so that cell keeps its
  // figure and trend line. Fleet, agents and incidents carry no delta and therefore show no trend.
  return ruledRow(
             {
                 footerCell("THROUGHPUT", pulseGrouped(t.tracesToday), "traces today", t.tracesDeltaPercent, true, std::nullopt),
                 footerCell("DECODE", pulseFixed(t.decodeSpeed.value_or(0), 1, 1), "tokens/sec", t.decodeSpeedDelta.value_or(0),
                            true, std::nullopt),
                 footerCell("FLEET", std::to_string(m.fleetCoverage.reportingDevices),
                            "of " + std::to_string(m.fleetCoverage.deployedDevices) + " reporting", std::nullopt, true,
                            std::nullopt),
                 footerCell("AGENTS", std::to_string(t.uniqueAgents),
                            std::to_string(t.uniqueTools) + " tools \u00b7 " + std::to_string(t.uniqueModels) + " models",
                            std::nullopt, true, std::nullopt),
                 footerCell("INCIDENTS", std::to_string(m.activeIncidents.size()), "active", std::nullopt, true,
                            anyCritical ? Pulse::errorRed : Pulse::warnAmber),
             },
             ui::VAlign::center)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 86, .maxHeight = 86});
}

}  // namespace skorvel::vpulse
