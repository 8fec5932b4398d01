// Runtime throughput, active incidents, the session scatter, notable sessions and the summary.
#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NumberText.h"
#include "Platform/UI/Canvas.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryCells.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryModel.h"
#include "Skorvel/Playgrounds/MissionControl/Observatory/ObservatoryPalette.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::observatory {

namespace ui = platform::ui;

namespace {

ui::View obsRuntimeRow(const RuntimeStats& rt, std::int64_t max) {
  const double share = static_cast<double>(rt.traceCount) / static_cast<double>(max);
  return ui::VStack(ui::HAlign::leading, 3, {
      ui::HStack(ui::VAlign::center, {
                                         obsText(std::string(TraceRuntimeFilters::shortName(rt.runtime)), Obs::microFont, Obs::text).tracking(0.6),
                                         ui::Spacer(),
                                         obsText(std::to_string(rt.traceCount), Obs::microFont, Obs::textMuted).monospacedDigit(),
                                     }),
      ui::GeometryReader([share](ui::Size size) {
        return ui::ZStack(ui::Alignment::leading(), {
                                                        ui::Rectangle().fill(Obs::hairline).frame(size.width, 4),
                                                        ui::Rectangle().fill(Obs::cyan).frame(std::max(size.width * share, 0.0), 4),
                                                    });
      }).frame(std::nullopt, 4),
  });
}

ui::View obsIncidentRow(const Incident& incident, Date now) {
  const bool critical = incident.severity == Incident::IncidentSeverity::critical;
  return ui::HStack(ui::VAlign::top, 8, {
      obsText(critical ? "C" : "W", Obs::labelFont, ui::Color::black())
          .frame(14, 14)
          .background(ui::RoundedRectangle(2).fill(critical ? Obs::critical : Obs::warning))
          .accessibilityLabel(critical ? "critical" : "warning"),
      ui::VStack(ui::HAlign::leading, 2, {
                                             obsText(incident.description, Obs::rowFont, Obs::text).lineLimit(2),
                                             obsText(relativeTime(incident.timeAgo, now), Obs::microFont, Obs::textFaint),
                                         }),
  });
}

ui::Color obsReasonColor(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return Obs::critical;
    case NotableReason::Kind::highLatency: return Obs::warning;
    case NotableReason::Kind::thermal: return Obs::thermalReason;
    case NotableReason::Kind::anomaly: return Obs::cyan;
  }
  return Obs::cyan;
}

ui::View obsKpiRow(std::string label, std::string value, double delta) {
  const auto change = kpiChange(label, delta);
  return ui::HStack(ui::VAlign::center, {
      obsText(std::move(label), Obs::labelFont, Obs::textFaint).tracking(0.6),
      ui::Spacer(),
      obsText(std::move(value), Obs::valueFont, Obs::text).monospacedDigit(),
      obsText(change.text, Obs::microFont, change.good ? Obs::good : Obs::critical).monospacedDigit().frame(52, std::nullopt,
                                                                                                                ui::Alignment::trailing()),
  });
}

ui::View obsSeparator() { return ui::Fill(Obs::hairline).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }

}  // namespace

ui::View runtimeThroughputCell(const MissionControlMetrics& m) {
  std::int64_t max = 1;
  for (const auto& rt : m.runtimeBreakdown) max = std::max(max, rt.traceCount);
  ui::Views rows;
  for (const auto& rt : m.runtimeBreakdown) rows.push_back(obsRuntimeRow(rt, max).id(rt.id()));
  rows.push_back(ui::Spacer(0));
  return ui::View(ObsCell{.label = "RUNTIME THRU", .subtitle = "TRACES", .content = ui::VStack(ui::HAlign::leading, 8, std::move(rows))
                                                                                .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                                                                       .alignment = ui::Alignment::topLeading()})
                                                                                .clipped()});
}

ui::View incidentListCell(const MissionControlMetrics& m, Date now) {
  ui::Views rows;
  for (const auto& incident : m.activeIncidents) rows.push_back(obsIncidentRow(incident, now).id(incident.id));
  rows.push_back(ui::Spacer(0));
  return ui::VStack(ui::HAlign::leading, 6, std::move(rows));
}

ui::View sessionScatterCell(std::shared_ptr<const std::vector<SessionSummary>> sessions) {
  const auto scale = scatterScale(*sessions);
  return ui::GeometryReader([sessions, scale](ui::Size size) {
    const double plot = std::max(size.height - 18, 0.0);
    const double width = std::max(size.width, 0.0);
    auto canvas = ui::Canvas([sessions, scale, plot, width](ui::GraphicsContext& g, ui::Size) {
      QPainterPath axes;
      axes.moveTo(0, 0);
      axes.lineTo(0, plot);
      axes.lineTo(width, plot);
      g.stroke(axes, Obs::hairlineBold, 1);
      QPainterPath grid;
      for (double f : {0.25, 0.5, 0.75}) {
        grid.moveTo(0, f * plot);
        grid.lineTo(width, f * plot);
      }
      g.stroke(grid, Obs::hairline, 0.5);
      // Below 8 points the spans would turn negative and mirror the dots: they collapse instead.
      const double spanX = std::max(width - 8, 0.0);
      const double spanY = std::max(plot - 8, 0.0);
      for (const auto& s : *sessions) {
        const double o = static_cast<double>(((s.spanCount % 10) + 10) % 10) * 0.4 + 4;
        const double e = s.e2e && std::isfinite(*s.e2e) ? *s.e2e : 0;
        const double x = 4 + spanX * e / scale.e2e;
        const double y = plot - 4 - spanY * static_cast<double>(s.errorCount) / static_cast<double>(scale.errors);
        QPainterPath dot;
        dot.addEllipse(QPointF(x, y), o / 2, o / 2);
        g.fill(dot, s.errorCount < 1 ? Obs::cyan : Obs::critical);
      }
    });
    return ui::ZStack(ui::Alignment::topLeading(), {
        canvas.frame(width, plot).accessibilityHidden(),
        ui::VStack({
                       ui::Spacer(),
                       ui::HStack(ui::VAlign::center, {
                                                          obsText("0", Obs::microFont, Obs::textFaint),
                                                          ui::Spacer(),
                                                          obsText("E2E \u2192", Obs::microFont, Obs::textFaint),
                                                          ui::Spacer(),
                                                          obsText(msString(scale.e2e), Obs::microFont, Obs::textFaint),
                                                      })
                           .frame(std::nullopt, 14),
                   })
            .frame(width, std::max(size.height, 0.0)),
    });
  });
}

ui::View notableCell(const std::vector<NotableSession>& notable) {
  ui::Views rows;
  for (const auto& n : notable)
    rows.push_back(ui::HStack(ui::VAlign::top, 6, {
                                  ui::Rectangle().fill(obsReasonColor(n.reason.kind)).frame(2, 22),
                                  ui::VStack(ui::HAlign::leading, 1, {
                                                 obsText(n.deviceName, Obs::rowFont, Obs::text).lineLimit(1).truncationMode(ui::TruncationMode::tail).cutsOnPurpose(),
                                                 obsText(n.reason.description, Obs::microFont, Obs::textMuted).lineLimit(1),
                                             }),
                              })
                       .id(n.id()));
  rows.push_back(ui::Spacer(0));
  return ui::VStack(ui::HAlign::leading, 6, std::move(rows));
}

ui::View summaryStripCell(const MissionControlMetrics& m) {
  const double rate = m.errorRate * 100;
  return ui::VStack(ui::HAlign::leading, 8, {
                        obsKpiRow("ERROR RATE", std::isfinite(rate) ? platform::foundation::formatFixed(rate, 2) + "%" : "\u2014", m.errorRateDelta),
                        obsSeparator(),
                        obsKpiRow("TTFT p50", msString(m.ttftP50.value_or(0)), m.ttftP50Delta.value_or(0)),
                        obsSeparator(),
                        obsKpiRow("E2E p50", msString(m.e2eP50.value_or(0)), m.e2eP50Delta.value_or(0)),
                        ui::Spacer(0),
                    });
}

}  // namespace skorvel::observatory
