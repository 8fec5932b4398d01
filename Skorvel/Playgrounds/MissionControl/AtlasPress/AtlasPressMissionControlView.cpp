#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressMissionControlView.h"

#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressColumns.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressStyle.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressText.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace atlaspress;

namespace {

const ui::FrameBounds kFill{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()};

ui::View masthead(bool receiverLive) {
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::Text("MISSION CONTROL \u00b7 FLEET REPORT \u00b7 2026-04-25")
                            .font(Press::folio)
                            .tracking(1.5)
                            .foreground(Press::creamMuted),
                        ui::HStack(ui::VAlign::firstTextBaseline, {
                                       ui::Text("THE ATLAS PRESS").font(Press::masthead).tracking(2).foreground(Press::cream),
                                       ui::Spacer(),
                                       ui::Text(receiverLive ? "WIRE OPEN" : "WIRE QUIET")
                                           .font(Press::folio)
                                           .tracking(1.2)
                                           .foreground(receiverLive ? Press::positive : Press::creamFaint),
                                   }),
                    })
      .padding(ui::EdgeInsets{.top = 22, .leading = 32, .bottom = 10, .trailing = 32});
}

ui::View subMasthead(const MissionControlMetrics& m) {
  return ui::HStack(ui::VAlign::center, 8, {
                        ui::Text(subMastheadText(m)).font(Press::kicker).tracking(0.8).foreground(Press::creamSoft),
                        ui::Spacer(),
                        ui::Text(editionText(m)).font(Press::kicker).tracking(1).foreground(Press::creamFaint),
                    })
      .padding(32, 8);
}

ui::View footerKPI(std::string label, std::string value, ui::Color tint) {
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::Text(std::move(label)).font(Press::footerLabel).tracking(1.2).foreground(Press::creamMuted),
                        ui::Text(std::move(value)).font(Press::footerValue).foreground(tint),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View footerDivider() { return ui::Fill(Press::rule).frame(0.5, 36).padding(ui::Edges::horizontal(), 12); }

ui::View footer(const MissionControlMetrics& m, bool receiverLive) {
  return ui::HStack(ui::VAlign::center, 0, {
                        footerKPI("ERROR RATE", percentText(m.errorRate, "%.2f%%"), Press::cream),
                        footerDivider(),
                        footerKPI("TTFT p50", msString(m.ttftP50), Press::cream),
                        footerDivider(),
                        footerKPI("E2E p50", msString(m.e2eP50), Press::cream),
                        footerDivider(),
                        footerKPI("FLEET LIVE", receiverLive ? "OPEN" : "QUIET",
                                  receiverLive ? Press::positive : Press::creamFaint),
                        footerDivider(),
                        footerKPI("THERMAL EVENTS", std::to_string(m.thermalEventCount),
                                  m.thermalEventCount >= 1 ? Press::warning : Press::cream),
                    })
      .padding(32, 14);
}

// A column longer than the band scrolls on its own, so the footer stays in the window.
ui::View column(ui::View stack) {
  const ui::FrameBounds fullWidth{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()};
  return ui::ScrollView(stack.frame(fullWidth)).frame(kFill).padding(ui::Edges::horizontal(), 22);
}

}  // namespace

ui::View AtlasPressMissionControlView::body(ui::Context&) const {
  static const MissionControlMetrics kEmptyMetrics;
  static const std::vector<NotableSession> kNoNotable;
  const MissionControlMetrics& m = metrics ? *metrics : kEmptyMetrics;
  const std::vector<NotableSession>& briefs = notable ? *notable : kNoNotable;
  const Date now = playgrounds::PlaygroundClock::now();

  auto band = ui::HStack(ui::VAlign::top, 0, {
                             column(leadColumn(m, briefs, now)),
                             verticalRule(),
                             column(centreColumn(m)),
                             verticalRule(),
                             column(rightColumn(briefs, now)),
                         })
                  .padding(ui::Edges::vertical(), 18)
                  .frame(kFill);
  return ui::VStack(ui::HAlign::leading, 0, {
                        masthead(receiverLive),
                        heavyRule(),
                        subMasthead(m),
                        thinRule(),
                        band,
                        thinRule(),
                        footer(m, receiverLive),
                        heavyRule(),
                    })
      .foreground(Press::cream)
      .frame(kFill)
      .background(ui::Fill(Press::bg))
      .clipped();
}

}  // namespace skorvel
