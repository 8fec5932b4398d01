// The Deploy design's summary column: six KPI tiles over the status legend.
#include <algorithm>
#include <functional>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployMissionControlView.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployModel.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployPalette.h"

namespace skorvel::deploy {

namespace ui = platform::ui;
namespace P = VdeployPalette;

namespace {

ui::View kpiCell(std::string label, std::string value, std::optional<double> delta, bool positiveIsGood,
                 const std::function<std::string(double)>& formatter, std::optional<ui::Color> tint) {
  ui::View third = ui::Text(" ").font(deployMono(9));
  if (delta) {
    const auto tone = deltaTone(*delta, positiveIsGood);
    const ui::Color color = tone == DeltaTone::faint ? P::textFaint : tone == DeltaTone::good ? P::green : P::red;
    third = ui::Text(formatter(*delta)).font(deployMono(9, ui::FontWeight::semibold)).foreground(color);
  }
  auto shape = ui::RoundedRectangle(4);
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::Text(std::move(label)).font(deployMono(9, ui::FontWeight::semibold)).tracking(0.8).foreground(P::textFaint),
                        ui::Text(std::move(value)).font(deployMono(18, ui::FontWeight::light)).foreground(tint.value_or(P::text)),
                        third,
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(12)
      .background(shape.fill(P::surfaceHi))
      .overlay(shape.strokeBorder(P::hairline, 1));
}

ui::View legendRow(DeployStatus status) {
  return ui::HStack(ui::VAlign::center, 8, {
                        ui::Circle().fill(P::statusColor(status)).frame(6, 6),
                        ui::Text(std::string(label(status))).font(deployMono(10, ui::FontWeight::medium)).foreground(P::textMuted),
                        ui::Spacer(),
                        ui::Text(std::string(meaning(status))).font(deployMono(9)).foreground(P::textFaint),
                    });
}

ui::View statusLegend() {
  ui::Views rows;
  for (DeployStatus status : kAllDeployStatuses) rows.push_back(legendRow(status));
  return ui::VStack(ui::HAlign::leading, 10, {
                        ui::Text("STATUS").font(deployMono(10, ui::FontWeight::semibold)).tracking(1).foreground(P::textFaint),
                        ui::VStack(ui::HAlign::leading, 6, std::move(rows)),
                    });
}

}  // namespace

ui::View summarySidebar(const MissionControlMetrics& m) {
  const bool anyCritical = std::any_of(m.activeIncidents.begin(), m.activeIncidents.end(), [](const Incident& i) {
    return i.severity == Incident::IncidentSeverity::critical;
  });
  const std::function<std::string(double)> none = [](double) { return std::string(); };
  // The playground's demo metrics hold the latency changes in seconds, which the tiles show in ms.
  ui::Views tiles{
      kpiCell("ERROR RATE", errorRateText(m.errorRate), m.errorRateDelta, false, errorRateDeltaText, std::nullopt),
      kpiCell("TTFT P50", millisecondsText(m.ttftP50.value_or(0)), m.ttftP50Delta.value_or(0), false, latencyDeltaText, std::nullopt),
      kpiCell("E2E P50", millisecondsText(m.e2eP50.value_or(0)), m.e2eP50Delta.value_or(0), false, latencyDeltaText, std::nullopt),
      kpiCell("COVERAGE", coverageText(m.fleetCoverage), std::nullopt, false, none, std::nullopt),
      kpiCell("INCIDENTS", std::to_string(m.activeIncidents.size()), std::nullopt, false, none, anyCritical ? P::red : P::warn),
      kpiCell("THERMAL", std::to_string(m.thermalEventCount), std::nullopt, false, none,
              m.thermalEventCount >= 1 ? std::optional(P::warn) : std::nullopt),
  };
  const std::vector<ui::GridItem> columns{ui::GridItem::flexible(10, ui::infinity, 10), ui::GridItem::flexible(10, ui::infinity, 10)};
  return ui::VStack(ui::HAlign::leading, 0, {
                        ui::Text("SUMMARY")
                            .font(deployMono(10, ui::FontWeight::semibold))
                            .tracking(1.4)
                            .foreground(P::textFaint)
                            .padding(ui::EdgeInsets{.top = 24, .leading = 24, .bottom = 4, .trailing = 24}),
                        ui::Text("Last 24h")
                            .font(deployMono(11))
                            .foreground(P::textMuted)
                            .padding(ui::EdgeInsets{.top = 0, .leading = 24, .bottom = 20, .trailing = 24}),
                        ui::LazyVGrid(columns, 10, std::move(tiles)).padding(ui::Edges::horizontal(), 24),
                        ui::Fill(P::divider).frame(std::nullopt, 1).padding(ui::EdgeInsets{.top = 20, .leading = 24, .bottom = 20, .trailing = 24}),
                        statusLegend().padding(ui::Edges::horizontal(), 24),
                        ui::Spacer(),
                    })
      .background(ui::Fill(P::surface));
}

}  // namespace skorvel::deploy
