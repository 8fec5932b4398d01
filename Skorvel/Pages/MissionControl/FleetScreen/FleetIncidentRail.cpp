// The incident rail: the merged feed of incidents and notable sessions, or "All clear".
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Text.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Pages/MissionControl/FleetScreen/FleetScreenParts.h"

namespace skorvel::fleetscreen {

namespace {

ui::View railRow(const MissionControlFleetFeedItem& item, Date now) {
  ui::View details =
      ui::VStack(ui::HAlign::leading, 3,
                 {ui::Text(item.description).font(sans(11)).foreground(white()).lineLimit(2).fixedSize(false, true),
                  ui::HStack(ui::VAlign::center, 6,
                             {ui::Text(item.device).font(mono(9)).foreground(white(0.45)).lineLimit(1),
                              ui::Text("\u00B7").font(mono(9)).foreground(white(0.25)),
                              ui::Text(FleetScreenFigures::relativeAge(item.timestamp, now)).font(mono(9)).foreground(white(0.4)).fixedSize()})});
  return ui::HStack(ui::VAlign::top, 10, {severityDot(item.severity).offset(0, 5), details, ui::Spacer()}).padding(20, 10);
}

}  // namespace

ui::View incidentRail(const MissionControlMetrics& m, const std::vector<NotableSession>& notable,
                      const std::string& timeWindowLabel, Date now) {
  auto feed = std::make_shared<const std::vector<MissionControlFleetFeedItem>>(
      MissionControlFleetFeedBuilder::build(m.activeIncidents, notable));
  ui::View header = ui::HStack(ui::VAlign::firstTextBaseline, 0,
                               {ui::Text("Incidents").font(sans(14, ui::FontWeight::semibold)).foreground(white()), ui::Spacer(),
                                ui::Text(std::to_string(m.activeIncidents.size()) + " \u00B7 " + std::to_string(notable.size()))
                                    .font(mono(10))
                                    .foreground(white(0.45))})
                        .padding(ui::EdgeInsets{28, 20, 14, 20});
  ui::View content;
  if (!feed->empty()) {
    content = ui::VStack(ui::HAlign::leading, 0,
                         {ui::ForEach(
                             feed->size(), [feed](std::size_t i) { return std::hash<std::string>()((*feed)[i].id); },
                             [feed, now](std::size_t i) { return railRow((*feed)[i], now); })})
                  .padding(ui::EdgeInsets{0, 0, 24, 0});
  } else {
    content = ui::VStack(ui::HAlign::leading, 6,
                         {ui::Text("All clear").font(sans(12, ui::FontWeight::medium)).foreground(white(0.7)),
                          ui::Text("No incidents in " + platform::foundation::lowercased(timeWindowLabel) + ".").font(sans(10)).foreground(white(0.45))})
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                  .padding(ui::EdgeInsets{16, 20, 0, 20});
  }
  return ui::VStack(ui::HAlign::leading, 0, {header, ui::ScrollView(content, ui::ScrollAxes::vertical, false)})
      .frame(ui::FrameBounds{.minWidth = 320, .maxWidth = 320, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
}

}  // namespace skorvel::fleetscreen
