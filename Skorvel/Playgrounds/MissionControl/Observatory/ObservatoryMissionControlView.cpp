#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryMissionControlView.h"

#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryCells.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryModel.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace observatory;

namespace observatory {

ui::View obsText(std::string text, const ui::Font& font, ui::Color color) {
  return ui::Text(std::move(text)).font(font).foreground(color);
}

ui::View metricInline(std::string label, std::string value) {
  for (char& c : label)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ui::HStack(ui::VAlign::center, 4, {
                        obsText(std::move(label), Obs::microFont, Obs::textFaint).tracking(0.6),
                        obsText(std::move(value), Obs::microFont, Obs::text).monospacedDigit(),
                    });
}

ui::View ObsCell::body(ui::Context&) const {
  ui::Views title{obsText(label, Obs::labelFont, Obs::textMuted).tracking(0.8).lineLimit(1), ui::Spacer(6)};
  if (subtitle) title.push_back(obsText(*subtitle, Obs::microFont, Obs::textFaint).lineLimit(1));
  auto shape = ui::RoundedRectangle(4);
  return ui::VStack(ui::HAlign::leading, 10, {
                        ui::HStack(ui::VAlign::firstTextBaseline, std::move(title)),
                        content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                      .alignment = ui::Alignment::topLeading()}),
                    })
      .padding(14)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(shape.fill(Obs::cellFill))
      .overlay(shape.stroke(Obs::hairline, 1));
}

}  // namespace observatory

namespace {

ui::View obsHeaderStat(std::string label, std::string value) {
  return ui::HStack(ui::VAlign::center, 6, {
                        obsText(std::move(label), Obs::labelFont, Obs::textFaint).tracking(1),
                        obsText(std::move(value), Obs::microFont, Obs::text).monospacedDigit(),
                    });
}

ui::View obsStatDot() { return ui::Circle().fill(Obs::textFaint).frame(2, 2); }

ui::View obsHeader(const MissionControlMetrics& m, bool receiverLive) {
  const auto& fleet = m.fleetCoverage;
  return ui::HStack(ui::VAlign::center, 14, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Circle().fill(receiverLive ? Obs::cyan : Obs::textFaint).frame(6, 6),
                                       obsText("OBSERVATORY \u00b7 FLEET TELEMETRY", Obs::labelFont, Obs::text).tracking(1.4),
                                   }),
                        ui::Fill(Obs::hairline).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1),
                        ui::HStack(ui::VAlign::center, 10, {
                                       obsHeaderStat("NODES", std::to_string(fleet.reportingDevices) + "/" +
                                                                  std::to_string(fleet.deployedDevices)),
                                       obsStatDot(),
                                       obsHeaderStat("TRACES", std::to_string(m.totalTraces)),
                                       obsStatDot(),
                                       obsHeaderStat("INCIDENTS", std::to_string(m.activeIncidents.size())),
                                       obsStatDot(),
                                       obsHeaderStat("LINK", receiverLive ? "LIVE" : "IDLE"),
                                   }),
                    });
}

// Lists longer than their cell and a KV fill above 100% stop at the cell's content edge. Only
// these cells clip: a clip at a fractional edge costs the painter a mask.
ui::View obsClippedContent(ui::View content) {
  return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .clipped();
}

ui::View obsGridCell(std::string label, std::string subtitle, ui::View content) {
  return ui::View(ObsCell{.label = std::move(label), .subtitle = std::move(subtitle), .content = std::move(content)});
}

ui::View obsGrid(const MissionControlMetrics& m, const std::shared_ptr<const std::vector<SessionSummary>>& sessions,
                 const std::vector<NotableSession>& notable, Date now, ui::Size cell) {
  auto framed = [cell](ui::View v) { return v.frame(cell.width, cell.height); };
  auto row = [&](ui::Views cells) {
    for (auto& c : cells) c = framed(std::move(c));
    return ui::HStack(ui::VAlign::center, 10, std::move(cells));
  };
  const std::string incidents = std::to_string(m.activeIncidents.size());
  return ui::VStack(ui::HAlign::center, 10, {
      row({obsGridCell("FLEET COVERAGE", "RING", fleetCoverageCell(m)),
           obsGridCell("ERROR HEATMAP", "RUNTIME \u00d7 CAT", errorHeatmapCell(m)),
           obsGridCell("LATENCY DIST", "TTFT p50/p95", latencyDistributionCell(m)),
           obsGridCell("THERMAL EVENTS", "24H", thermalCounterCell(m))}),
      row({obsGridCell("GPU UTIL PEAK", "180\u00b0 ARC", gpuMeterCell(m)),
           obsGridCell("PEAK MEMORY", "MB", memoryMeterCell(m)),
           runtimeThroughputCell(m),
           obsGridCell("ACTIVE INCIDENTS", incidents, obsClippedContent(incidentListCell(m, now)))}),
      row({obsGridCell("SESSION SCATTER", "E2E \u00d7 ERRORS", sessionScatterCell(sessions)),
           obsGridCell("NOTABLE", std::to_string(notable.size()) + " FLAGGED", obsClippedContent(notableCell(notable))),
           obsGridCell("KV CACHE", "PEAK", obsClippedContent(kvCacheCell(m))),
           obsGridCell("SUMMARY", "HERO KPIs", summaryStripCell(m))}),
  });
}

}  // namespace

using platform::foundation::Date;

ui::View ObservatoryMissionControlView::body(ui::Context&) const {
  static const auto kEmptyMetrics = std::make_shared<const MissionControlMetrics>();
  static const auto kNoSessions = std::make_shared<const std::vector<SessionSummary>>();
  const auto m = metrics ? metrics : kEmptyMetrics;
  const auto s = sessions ? sessions : kNoSessions;
  const auto n = notable ? notable : std::make_shared<const std::vector<NotableSession>>();
  const bool live = receiverLive;
  const Date now = playgrounds::PlaygroundClock::now();
  return ui::GeometryReader([m, s, n, live, now](ui::Size size) {
           return ui::VStack(ui::HAlign::leading, 14, {
                                 obsHeader(*m, live).frame(std::nullopt, 26),
                                 obsGrid(*m, s, *n, now, obsCellSize(size)),
                             })
               .padding(ui::Edges::horizontal(), 20)
               .padding(ui::Edges::vertical(), 20)
               .frame(size.width, size.height, ui::Alignment::topLeading())
               // The grid does not scroll: in a short window its last row stops at the bottom edge.
               .clipped();
         })
      .background(ui::Fill(Obs::bg));
}

}  // namespace skorvel
