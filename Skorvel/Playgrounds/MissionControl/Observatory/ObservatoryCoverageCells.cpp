// The coverage ring, the runtime-by-category error heatmap and the latency distribution.
#include <algorithm>

#include <QPainter>

#include "Platform/UI/Canvas.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryCells.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryModel.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryPalette.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::observatory {

namespace ui = platform::ui;

ui::View fleetCoverageCell(const MissionControlMetrics& m) {
  const auto reporting = m.fleetCoverage.reportingDevices;
  const auto deployed = m.fleetCoverage.deployedDevices;
  const double ratio = coverageRatio(reporting, deployed);
  return ui::GeometryReader([reporting, deployed, ratio](ui::Size size) {
    const double d = std::max(std::min(size.width, size.height), 0.0);
    return ui::ZStack({
                          ui::Circle().stroke(Obs::hairlineBold, 2).frame(d, d),
                          ui::Circle().trim(0, std::clamp(ratio, 0.0, 1.0)).stroke(Obs::cyan, 2).rotationEffect(-90).frame(d, d),
                          ui::VStack(ui::HAlign::center, 2, {
                                         obsText(std::to_string(reporting), Obs::valueLgFont, Obs::text).monospacedDigit(),
                                         obsText(coverageCaption(reporting, deployed), Obs::microFont, Obs::textMuted).tracking(0.8),
                                     }),
                      })
        .frame(size.width, size.height);
  });
}

ui::View errorHeatmapCell(const MissionControlMetrics& m) {
  const double scale = static_cast<double>(heatmapScale(m));
  std::array<std::array<std::int64_t, 5>, 4> values{};
  for (std::size_t i = 0; i < kHeatmapRuntimes.size(); ++i)
    for (std::size_t j = 0; j < 5; ++j) values[i][j] = heatmapValue(m, kHeatmapRuntimes[i], kAllErrorCategories[j]);
  return ui::GeometryReader([values, scale](ui::Size size) {
    const double cw = std::max(size.width - 34, 0.0) / 5;
    const double rh = std::max(size.height - 16, 0.0) / 4;
    ui::Views headings{ui::Spacer(0).frame(34, std::nullopt)};
    for (ErrorCategory category : kAllErrorCategories)
      headings.push_back(obsText(std::string(heatmapHeading(category)), Obs::microFont, Obs::textFaint)
                             .tracking(0.6)
                             .lineLimit(1)
                             .frame(cw, std::nullopt));
    ui::Views layers{ui::HStack(ui::VAlign::center, 0, std::move(headings)).frame(std::nullopt, 16)};
    for (std::size_t i = 0; i < kHeatmapRuntimes.size(); ++i) {
      const double y = 16 + static_cast<double>(i) * rh;
      layers.push_back(obsText(std::string(TraceRuntimeFilters::shortName(kHeatmapRuntimes[i])), Obs::microFont, Obs::textMuted)
                           .tracking(0.6)
                           // "CoreML" is a little wider than the column: shrink it rather than break it.
                           .lineLimit(1)
                           .minimumScaleFactor(0.6)
                           .frame(34, rh, ui::Alignment::leading())
                           .offset(0, y));
      for (std::size_t j = 0; j < 5; ++j) {
        const auto v = values[i][j];
        ui::Views cell{ui::Rectangle().fill(Obs::cyan.opacity(static_cast<double>(v) / scale * 0.6 + 0.08)),
                       ui::Rectangle().stroke(Obs::hairline, 0.5)};
        if (v >= 1)
          cell.push_back(obsText(std::to_string(v), Obs::microFont, static_cast<double>(v) < scale ? Obs::text : ui::Color::black())
                             .monospacedDigit());
        layers.push_back(ui::ZStack(std::move(cell)).frame(cw, rh).offset(34 + static_cast<double>(j) * cw, y));
      }
    }
    return ui::ZStack(ui::Alignment::topLeading(), std::move(layers));
  });
}

ui::View latencyDistributionCell(const MissionControlMetrics& m) {
  const double p50 = m.ttftP50.value_or(0);
  const double p95 = m.ttftP95.value_or(0);
  const auto bars = latencyBars(p50, p95);
  const double peak = std::max(*std::max_element(bars.begin(), bars.end()), 1.0);
  return ui::GeometryReader([bars, peak, p50, p95](ui::Size size) {
    constexpr double n = 12;
    const double chart = std::max(size.height - 24, 0.0);
    // Under 24 points wide the bars have no width rather than a negative one.
    const double bw = std::max((size.width - 2 * n) / n, 0.0);
    // One canvas path: twelve shapes would be twelve elements to lay out and paint.
    auto chartView = ui::Canvas([bars, peak, bw, chart](ui::GraphicsContext& g, ui::Size) {
      // Upright bars need no antialiasing, which would cost more than the rest of the cell.
      auto& painter = g.painter();
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing, false);
      const QColor fill = Obs::cyanDim.toQColor();
      for (std::size_t i = 0; i < bars.size(); ++i) {
        const double h = bars[i] / peak * chart;
        painter.fillRect(QRectF(static_cast<double>(i) * (bw + 2), chart - h, bw, h), fill);
      }
      painter.restore();
    });
    return ui::VStack(ui::HAlign::leading, 6, {
                                                  chartView.frame(size.width, chart).accessibilityHidden(),
                                                  ui::HStack(ui::VAlign::center, {
                                                                                     metricInline("p50", msString(p50)),
                                                                                     ui::Spacer(),
                                                                                     metricInline("p95", msString(p95)),
                                                                                 })
                                                      .frame(std::nullopt, 18),
                                              });
  });
}

}  // namespace skorvel::observatory
