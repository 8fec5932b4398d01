/*
 * Builds the page from whatever snapshots its owner has set: a null pointer is replaced by an
 * empty value, so each card is built on each pass and receives a real reference. The clock is read
 * once per pass and handed down as a plain value. The header depends on the receiver flag alone,
 * while the cards get the metrics or the session list and keep no link to each other.
 */
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeMissionControlView.h"

#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace vedge;
using W = ui::FontWeight;

namespace {

// LIVE and IDLE both have four letters in a monospaced font, so the pill keeps its width when the
// state flips. The idle glow is a clear shadow rather than a missing one, which keeps the same
// chain of views in both states.
ui::View edgeStatusPill(bool live) {
  const auto shape = ui::RoundedRectangle(4);
  return ui::HStack(ui::VAlign::center, 6, {
                        ui::Circle()
                            .fill(live ? VedgePalette::green : VedgePalette::textGhost)
                            .frame(6, 6)
                            .shadow(live ? VedgePalette::green.opacity(0.6) : ui::Color::clear(), 4),
                        ui::Text(live ? "LIVE" : "IDLE").font(edgeMono(10, W::semibold)).tracking(0.8).foreground(VedgePalette::text),
                    })
      .padding(10, 6)
      .background(VedgePalette::surface, shape)
      .overlay(shape.strokeBorder(VedgePalette::hairline, 1))
      .accessibilityLabel(live ? "Receiver live" : "Receiver idle");
}

// The spacer takes the free width, which holds the title at the leading edge and the pill at the
// trailing edge.
ui::View edgeHeader(bool live) {
  return ui::HStack(ui::VAlign::center, 12, {
                        Triangle().fill(VedgePalette::text).frame(14, 12),
                        ui::VStack(ui::HAlign::leading, 2, {
                                       ui::Text("MISSION CONTROL \u00b7 EDGE")
                                           .font(edgeMono(10, W::semibold))
                                           .tracking(1.4)
                                           .foreground(VedgePalette::textFaint),
                                       ui::Text("Fleet Deployments").font(edgeSans(20, W::regular)).foreground(VedgePalette::text),
                                   }),
                        ui::Spacer(),
                        edgeStatusPill(live),
                    });
}

}  // namespace

ui::View VercelEdgeMissionControlView::body(ui::Context&) const {
  // Statics outlive the pass, so the references below stay valid for null pointers. A temporary in
  // the conditional would make it copy the real metrics as well.
  static const MissionControlMetrics kEmptyMetrics;
  static const std::vector<SessionSummary> kNoSessions;
  const MissionControlMetrics& m = metrics ? *metrics : kEmptyMetrics;
  const std::vector<SessionSummary>& list = sessions ? *sessions : kNoSessions;
  const Date now = playgrounds::PlaygroundClock::now();

  // edgeGridColumns() uses the same spacing constant, so a change to it reaches both places.
  auto grid = ui::LazyVGrid(edgeGridColumns(), kEdgeGridSpacing,
                            {
                                errorRateCard(m),
                                latencyCard(m),
                                fleetCoverageCard(m),
                                runtimeGridCard(m),
                                errorCategoryCard(m),
                                throughputCard(m),
                                incidentsCard(m, now),
                                sessionsStripCard(list),
                            },
                            ui::HAlign::leading);
  auto page = ui::VStack(ui::HAlign::leading, 24, {edgeHeader(receiverLive), grid}).padding(kEdgePagePadding);
  return ui::ScrollView(page, ui::ScrollAxes::vertical, false).background(ui::Fill(VedgePalette::bg));
}

}  // namespace skorvel
