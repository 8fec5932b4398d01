// The error-rate, latency and coverage cards.
#include <algorithm>

#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"

namespace skorvel::vedge {

namespace ui = platform::ui;
using W = ui::FontWeight;

namespace {

// One latency figure with its change below. The value stays optional down to edgeMsText, which
// decides how a missing one reads, but a missing delta becomes 0 and so looks the same as no
// change. Deltas are in seconds and are multiplied by 1000 for the chip: 0.012 is formatted as 12
// with " ms" after it.
ui::View edgeLatencyColumn(const char* label, std::optional<double> value, std::optional<double> delta) {
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::Text(label).font(edgeMono(9, W::semibold)).tracking(0.8).foreground(VedgePalette::textFaint),
                        // A figure never breaks inside its number: a narrow card scales it down.
                        ui::Text(edgeMsText(value)).font(edgeMono(28, W::light)).lineLimit(1).minimumScaleFactor(0.5).foreground(VedgePalette::text),
                        deltaChip(delta.value_or(0), false,
                                  [](double v) { return signedFixed(v * 1000, 0) + " ms"; }),
                    });
}

// Draws the arc from a bounded copy of progress but prints the percentage from the raw value, so
// 1.2 gives a full ring while the text is still made from 1.2.
ui::View coverageRing(double progress, double diameter) {
  // The finite test has to come first: std::clamp hands NaN back unchanged, as its comparisons are
  // all false. Infinity also ends up as 0, an empty ring, not as a full one.
  const double arc = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
  const ui::LinearGradient paint{.gradient = ui::Gradient({{VedgePalette::accent, 0}, {VedgePalette::accent.opacity(0.4), 1}}),
                                 .startPoint = ui::UnitPoint::top(),
                                 .endPoint = ui::UnitPoint::bottom()};
  return ui::ZStack({
                        ui::Circle().stroke(VedgePalette::hairline, 6),
                        ui::Circle()
                            .trim(0, arc)
                            .stroke(paint, ui::StrokeStyle{.lineWidth = 6, .lineCap = ui::LineCap::round})
                            .rotationEffect(-90),
                        ui::Text(edgePercent(progress)).font(edgeMono(14, W::semibold)).foreground(VedgePalette::text),
                    })
      .frame(diameter, diameter);
}

}  // namespace

// The rate and its delta are fractions, scaled by 100 only for display: a rate of 0.0234 is shown
// as 2.34 percent, and a delta of 0.004 as 0.40 with "pt", since it is a difference between two
// percentages. The sparkline is generated by trendValues from the current rate alone; no past
// rates go into it, so it must not be read as measured history.
ui::View errorRateCard(const MissionControlMetrics& m) {
  return edgeCard(cardStack({
      cardLabel("ERROR RATE"),
      ui::HStack(ui::VAlign::firstTextBaseline, 10, {
                     ui::Text(edgeScaled(m.errorRate, 100, 2, "%")).font(edgeMono(42, W::light)).foreground(VedgePalette::text),
                     deltaChip(m.errorRateDelta, false, [](double v) { return signedFixed(v * 100, 2) + "pt"; }),
                 }),
      ui::Text(std::to_string(m.errorCount) + " errors \u00b7 " + std::to_string(m.totalTraces) + " traces")
          .font(edgeMono(11, W::regular))
          .foreground(VedgePalette::textMuted),
      sparkline(trendValues(m.errorRate, 28, 0.35)).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 24, .maxHeight = 24}),
  }));
}

// Sets the two medians side by side with a thin rule between them. The sparkline below belongs to
// E2E only and, as on the error card, is derived from that single figure. A missing E2E median
// feeds it 0, while the column above still receives the empty optional.
ui::View latencyCard(const MissionControlMetrics& m) {
  return edgeCard(cardStack({
      cardLabel("LATENCY"),
      ui::HStack(ui::VAlign::top, 20, {
                     edgeLatencyColumn("TTFT p50", m.ttftP50, m.ttftP50Delta),
                     ui::Fill(VedgePalette::hairline).frame(1, 56),
                     edgeLatencyColumn("E2E p50", m.e2eP50, m.e2eP50Delta),
                 }),
      sparkline(trendValues(m.e2eP50.value_or(0), 28, 0.25))
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 24, .maxHeight = 24}),
  }));
}

ui::View fleetCoverageCard(const MissionControlMetrics& m) {
  // Computed once and used for both the ring and the "reporting" line, so the two percentages
  // can't disagree. The device counts beside them are printed as they come, without going through
  // this fraction.
  const double p = coverageFraction(m.fleetCoverage);
  return edgeCard(cardStack({
      cardLabel("FLEET COVERAGE"),
      ui::HStack(ui::VAlign::center, 16, {
                     coverageRing(p, 96),
                     ui::VStack(ui::HAlign::leading, 6, {
                                    ui::Text(std::to_string(m.fleetCoverage.reportingDevices))
                                        .font(edgeMono(28, W::light))
                                        .foreground(VedgePalette::text),
                                    ui::Text("of " + std::to_string(m.fleetCoverage.deployedDevices) + " devices")
                                        .font(edgeMono(11, W::regular))
                                        .foreground(VedgePalette::textMuted),
                                    ui::Text(edgePercent(p) + " reporting").font(edgeMono(10, W::medium)).foreground(VedgePalette::accent),
                                }),
                     ui::Spacer(),
                 }),
  }));
}

}  // namespace skorvel::vedge
