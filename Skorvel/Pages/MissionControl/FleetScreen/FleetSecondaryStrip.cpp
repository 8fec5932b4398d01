// The secondary band: THROUGHPUT, DECODE, FLEET, AGENTS and INCIDENTS.
#include "Platform/UI/Animation.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"

namespace skorvel::fleetscreen {

namespace {

using Figures = FleetScreenFigures;

ui::View secondaryDelta(double delta, bool hasBaseline) {
  if (!hasBaseline) {
    // A narrow cell keeps the dash alone rather than breaking the word, and the narrowest leaves
    // the figure whole rather than squeeze the dash beside it.
    ui::View dash = ui::Text("\u2014").font(mono(11, ui::FontWeight::semibold)).foreground(white(0.35));
    return ui::ViewThatFits(
        {ui::HStack(ui::VAlign::center, 3, {dash, ui::Text("baseline").font(mono(10)).foreground(white(0.35)).lineLimit(1)}),
         dash, ui::EmptyView()},
        ui::ScrollAxes::horizontal);
  }
  const FleetDeltaText d = Figures::secondaryDelta(delta, "%", false);
  const ui::Color c = d.tone == FleetDeltaText::Tone::favourable   ? cyan
                      : d.tone == FleetDeltaText::Tone::unfavourable ? errorRed
                                                                     : white(0.45);
  return ui::HStack(ui::VAlign::center, 3,
                    {ui::Text(d.glyph).font(mono(11, ui::FontWeight::semibold)).foreground(c),
                     ui::Text(d.magnitude).font(mono(11, ui::FontWeight::medium)).foreground(c)});
}

struct Cell {
  std::string label, value;
  std::optional<double> delta;
  bool hasBaseline = false;
  std::string subtitle;
  bool emphasised = false;
};

ui::View secondaryCell(const Cell& c, bool reduceMotion) {
  const std::string text = c.value;
  ui::View value = ui::Text(text)
                       .font(mono(36, ui::FontWeight::semibold).monospacedDigit())
                       .foreground(c.emphasised ? errorRed : white())
                       .lineLimit(1);
  if (!reduceMotion) value = value.animation(ui::Animation::easeOut(0.5), ui::AnyValue(text));
  // The figure first; the delta takes what it leaves (the baseline word gives way to its dash).
  ui::Views valueRow{value.layoutPriority(1)};
  if (c.delta) valueRow.push_back(secondaryDelta(*c.delta, c.hasBaseline));
  return ui::VStack(ui::HAlign::leading, 8,
                    {ui::Text(c.label).font(mono(10, ui::FontWeight::semibold)).tracking(1.5).foreground(white(0.45)),
                     ui::HStack(ui::VAlign::firstTextBaseline, 8, std::move(valueRow)),
                     ui::Text(c.subtitle).font(mono(11)).foreground(white(0.45)).lineLimit(1).truncationMode(ui::TruncationMode::tail).cutsOnPurpose()})
      // Content is leading-aligned, so the trailing inset is only room: a subtitle may run into it
      // and still end 24 points before the next cell's text.
      .padding(ui::EdgeInsets{0, 24, 0, 0})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

}  // namespace

ui::View secondaryStrip(const MissionControlMetrics& m, bool reduceMotion) {
  const auto& t = m.throughput;
  const auto incidents = std::int64_t(m.activeIncidents.size());
  const Cell cells[] = {
      {"THROUGHPUT", Figures::grouped(t.tracesToday), t.tracesDeltaPercent * 100, m.hasPreviousWindowData, "traces today"},
      {"DECODE", Figures::decodeText(t), t.decodeSpeedDelta.value_or(0) * 100,
       m.hasPreviousWindowData && t.decodeSpeedDelta.has_value(), "tokens/sec"},
      {"FLEET", std::to_string(m.fleetCoverage.reportingDevices), std::nullopt, false,
       "of " + std::to_string(m.fleetCoverage.deployedDevices) + " reporting"},
      {"AGENTS", t.hasAgentTelemetry ? std::to_string(t.uniqueAgents) : "\u2014", std::nullopt, false,
       Figures::agentsSubtitle(t)},
      {"INCIDENTS", std::to_string(incidents), std::nullopt, false, "active", incidents > 0},
  };
  ui::Views row;
  for (const Cell& c : cells) {
    if (!row.empty()) row.push_back(ui::Color_(ui::Color::clear()).frame(1, 64));
    row.push_back(secondaryCell(c, reduceMotion));
  }
  return ui::HStack(ui::VAlign::center, 0, std::move(row))
      .padding(40, 14)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 96, .maxHeight = 96, .alignment = ui::Alignment::center()});
}

}  // namespace skorvel::fleetscreen
