#include "Skorvel/Pages/Dashboard/ObservatoryCards.h"

#include <fmt/format.h>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Dashboard/Components/DashboardToneColor.h"
#include "Skorvel/Pages/Dashboard/Components/MiniGaugeView.h"
#include "Skorvel/Pages/Dashboard/Components/ObservatoryLayouts.h"
#include "Skorvel/Pages/Dashboard/Components/SparklineView.h"
#include "Skorvel/Pages/Dashboard/Components/VitalRingView.h"
#include "Skorvel/Pages/Dashboard/ExecutionFlow/ExecutionFlowView.h"
#include "Skorvel/Pages/Dashboard/Model/ComputeRoutes.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryCardModels.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryFormatters.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"

namespace skorvel::observatory {

namespace ui = platform::ui;
using ui::FontDesign;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::Font sys(double size, FontWeight w = FontWeight::regular, FontDesign d = FontDesign::default_) {
  return ui::Font::system(size, w, d);
}

// Cards pad 14, fill their cell and sit on the themed card surface.
ui::View card(ui::View content, bool fillHeight, double padding = 14) {
  ui::FrameBounds bounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()};
  if (fillHeight) bounds.maxHeight = ui::infinity;
  return zolvaGlass(content.padding(padding).frame(bounds), 12);
}

struct DomainStat {
  std::string icon, value, label;
  std::optional<ui::Color> valueColor;
};

ui::View domainSection(ui::Color color, const std::string& name, double fill, const std::vector<DomainStat>& stats,
                       const ZolvaResolvedPalette& p, double statSpacing) {
  ui::Views items;
  for (const auto& st : stats)
    items.push_back(ui::HStack(VAlign::center, 4,
                               {ui::Image(st.icon).font(sys(11, FontWeight::medium)).foreground(st.valueColor.value_or(p.textMuted)).frame(14, std::nullopt),
                                ui::Text(st.value).font(sys(11, FontWeight::medium, FontDesign::monospaced)).monospacedDigit().foreground(st.valueColor.value_or(p.text)),
                                ui::Text(st.label).font(sys(9, FontWeight::medium)).foreground(p.textFaint)}));
  return ui::VStack(HAlign::leading, 6,
                    {ui::HStack(VAlign::center, 6,
                                {ui::Circle().fill(color).frame(8, 8).shadow(color.opacity(0.6), 4),
                                 ui::Text(name).font(sys(11, FontWeight::semibold)).foreground(p.text),
                                 ui::Text(formatFillPercent(fill)).font(sys(13, FontWeight::semibold, FontDesign::monospaced)).monospacedDigit().foreground(color)}),
                     ui::HStack(VAlign::center, statSpacing, std::move(items)).padding(ui::Edge::leading, 14)});
}

ui::View sparklineCard(const std::string& label, const std::string& value, const std::string& unit, ui::Color accent,
                       const std::vector<double>& data, const std::string& trend, ui::Color trendColor,
                       const ZolvaResolvedPalette& p) {
  ui::View graph = data.empty() ? ui::Text("No data")
                                      .font(sys(10, FontWeight::medium, FontDesign::monospaced))
                                      .foreground(p.textGhost)
                                      .frame(72, 26, ui::Alignment::trailing())
                                : ui::View(SparklineView{data, accent});
  return card(ui::VStack(HAlign::leading, 0,
                         {ui::Text(label).font(sys(9, FontWeight::semibold)).tracking(0.5).foreground(p.textFaint).padding(ui::Edge::bottom, 6),
                          ui::HStack(VAlign::bottom,
                                     {ui::HStack(VAlign::lastTextBaseline, 2,
                                                 {ui::Text(value).font(sys(20, FontWeight::semibold, FontDesign::monospaced)).monospacedDigit().foreground(p.text),
                                                  ui::Text(unit).font(sys(10, FontWeight::regular, FontDesign::monospaced)).foreground(p.textMuted)}),
                                      ui::Spacer(0), graph}),
                          ui::HStack(VAlign::center, 3,
                                     {ui::Image(trendArrow(trend)).font(sys(8, FontWeight::semibold)),
                                      ui::Text(trend).font(sys(10, FontWeight::medium)).lineLimit(1)})
                              .foreground(trendColor)
                              .padding(ui::Edge::top, 6)}),
              false);
}

}  // namespace

ui::View vitalRingsCard(const DashboardMetrics& m, const VitalMetrics& v, const ZolvaResolvedPalette& p) {
  const std::optional<ui::Color> errorColor =
      m.errorRate > 0 ? std::optional<ui::Color>(Zolva::Color::domainPerf) : std::nullopt;
  auto legend = [&](double statSpacing) {
    return
        ui::VStack(HAlign::leading, 12,
                   {domainSection(Zolva::Color::domainPipeline, "Pipeline", v.pipelineFill,
                                  {{"waveform.path.ecg", std::to_string(m.toolCallCount), "calls", {}},
                                   {"person.2.fill", std::to_string(m.uniqueAgents), "agents", {}},
                                   {"desktopcomputer", std::to_string(m.uniqueModels), "models", {}}},
                                  p, statSpacing),
                    domainSection(Zolva::Color::domainPerf, "Performance", v.performanceFill,
                                  {{"clock.fill", formatDuration(m.p50Duration), "p50", {}},
                                   {"exclamationmark.triangle.fill", TraceFormatter::errorRate(m.errorRate), "errors", errorColor},
                                   {"bolt.fill", formatDuration(m.ttftP50), "ttft", {}}},
                                  p, statSpacing),
                    domainSection(Zolva::Color::domainHealth, "Health", v.healthFill,
                                  {{"square.stack.3d.up.fill", std::to_string(m.totalEventCount), "events", {}},
                                   {"tablecells", std::to_string(m.totalSpans), "spans", {}},
                                   {"heart.fill", std::to_string(m.anomalyCount), "anomalies", {}}},
                                  p, statSpacing)})
            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  };
  // A narrow card closes its stats up, then puts the legend under the ring, before any caption would wrap.
  auto ring = [&] { return ui::View(VitalRingView{v, VitalRingView::RingSize::hero}).padding(4); };
  ui::View content = ui::ViewThatFits({ui::HStack(VAlign::top, 24, {ring(), legend(14)}), ui::HStack(VAlign::top, 16, {ring(), legend(8)}),
                                       ui::VStack(HAlign::center, 16, {ring(), legend(14)})},
                                      ui::ScrollAxes::horizontal);
  return zolvaGlass(content.padding(18).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}), 12);
}

SessionFigures sessionFigures(const std::optional<DashboardSession>& session, const std::optional<DashboardSessionSummary>& summary,
                              const DashboardMetrics& m) {
  return {sessionLengthSeconds(session), summary ? summary->latencyP95Ms : 0, tokensPerSecondDisplayValue(session, m)};
}

SessionFigures sessionFigures(const DashboardReplayHead& head, const DashboardSession& whole, const DashboardMetrics& m) {
  return {sessionLengthSeconds(whole.startedAt, head.endedAt), head.latencyP95Ms,
          tokensPerSecondText(head.medianTokensPerSecond.value_or(m.tokensPerSecondP50))};
}

ui::View sessionCard(const std::optional<DashboardSession>& session, const SessionFigures& figures, const DashboardMetrics& m,
                     bool receiverRunning, const ZolvaResolvedPalette& p) {
  ui::Views title{ui::Text(session ? session->device.appName : "No Session").font(sys(12, FontWeight::semibold)).foreground(p.text).lineLimit(1)};
  if (receiverRunning)
    title.push_back(ui::Circle().fill(Zolva::Color::success).frame(5, 5).shadow(Zolva::Color::success, 3).accessibilityLabel("Receiver running"));
  auto stat = [&](const std::string& label, const std::string& value) {
    return ui::VStack(HAlign::leading, 0,
                      {ui::Text(label).font(sys(8, FontWeight::semibold)).tracking(0.3).foreground(p.textGhost),
                       ui::Text(value).font(sys(11, FontWeight::medium, FontDesign::monospaced)).monospacedDigit().foreground(p.textMuted)});
  };
  ui::Views pills;
  for (const auto& route : buildComputeRoutes(session, m))
    pills.push_back(ui::HStack(VAlign::center, 4,
                               {ui::Circle().fill(toneColor(route.tone, p)).frame(5, 5),
                                ui::Text(route.label).font(sys(10)).foreground(p.textMuted).lineLimit(1)})
                        .padding(8, 3)
                        .background(ui::Capsule().fill(ui::Color::white(1, 0.03)))
                        .overlay(ui::Capsule().strokeBorder(p.borderSubtle, 1))
                        .id(route.key));
  return card(ui::VStack(HAlign::leading, 5,
                         {ui::HStack(VAlign::center, 5, std::move(title)),
                          ui::Text(sessionDeviceSubtitle(session)).font(sys(10)).foreground(p.textFaint).lineLimit(1),
                          ui::HStack(VAlign::center, 10,
                                     {stat("DURATION", formatDuration(figures.lengthSeconds)), stat("P95", formatDurationMs(figures.latencyP95Ms)),
                                      stat("TOK/S", figures.tokensPerSecond)})
                              .padding(ui::Edge::top, 3),
                          ui::VStack(HAlign::leading, 4,
                                     {ui::Text("COMPUTE ROUTE").font(sys(9, FontWeight::semibold)).tracking(0.4).foreground(p.textFaint),
                                      observatoryFlow(6, std::move(pills))})
                              .padding(ui::Edge::top, 4),
                          ui::Spacer(0)}),
              true);
}

ui::View latencySparklineCard(const DashboardMetrics& m, const DashboardSparklineSeries& series, const ZolvaResolvedPalette& p) {
  return sparklineCard("Latency p50", formatDurationValue(m.p50Duration), durationUnit(m.p50Duration), Zolva::Color::domainPerf,
                       series.latencyMs, latencyTrend(m), latencyTrendIsHot(m) ? Zolva::Color::domainPerf : Zolva::Color::domainPipeline, p);
}

ui::View ttftSparklineCard(const DashboardMetrics& m, const DashboardSparklineSeries& series, const ZolvaResolvedPalette& p) {
  return sparklineCard("TTFT", formatDurationValue(m.ttftP50), durationUnit(m.ttftP50), Zolva::Color::domainPipeline, series.ttftMs,
                       ttftTrend(m), Zolva::Color::domainPipeline, p);
}

ui::View tokensPerSecSparklineCard(const DashboardMetrics& m, const std::string& tokensPerSecond,
                                   const DashboardSparklineSeries& series, const ZolvaResolvedPalette& p) {
  return sparklineCard("Tokens/sec", tokensPerSecond, "t/s", Zolva::Color::domainHealth,
                       series.tokensPerSecond, tokensTrend(m), Zolva::Color::domainPipeline, p);
}

ui::View hardwareGaugesCard(const DashboardMetrics& m, const ZolvaResolvedPalette& p) {
  ui::Views rows;
  for (const auto& g : hardwareGauges(m)) {
    const ui::Color color = toneColor(g.tone, p);
    std::string upper = g.label;
    for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    rows.push_back(ui::HStack(VAlign::center, 10,
                              {ui::View(MiniGaugeView{g.fill, color, g.label, g.valueText}),
                               ui::VStack(HAlign::leading, 1,
                                          {ui::Text(upper).font(sys(9, FontWeight::semibold)).tracking(0.3).foreground(p.textFaint),
                                           ui::Text(g.valueText).font(sys(15, FontWeight::semibold, FontDesign::monospaced)).monospacedDigit().foreground(p.text),
                                           ui::Text(g.detailLine).font(sys(9, FontWeight::medium, FontDesign::monospaced)).foreground(p.textGhost)}),
                               ui::Spacer(0)}));
  }
  ui::Views parts{ui::Text("HARDWARE").font(sys(9, FontWeight::semibold)).tracking(0.5).foreground(p.textFaint).padding(ui::Edge::bottom, 10),
                  ui::VStack(HAlign::center, 10, std::move(rows))};
  if (auto figures = efficiencyFigures(m)) {
    auto figure = [&](const EfficiencyFigure& f) {
      std::string upper = f.label;
      for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      return ui::VStack(HAlign::leading, 1,
                        {ui::Text(upper).font(sys(8, FontWeight::semibold)).tracking(0.3).foreground(p.textGhost),
                         ui::Text(f.value).font(sys(11, FontWeight::semibold, FontDesign::monospaced)).monospacedDigit().foreground(p.text)})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
    };
    const auto& f = *figures;
    parts.push_back(ui::VStack(HAlign::leading, 6,
                               {ui::Text("EFFICIENCY").font(sys(9, FontWeight::semibold)).tracking(0.3).foreground(p.textFaint),
                                ui::HStack(VAlign::center, 12, {figure(f[0]), figure(f[1])}),
                                ui::HStack(VAlign::center, 12, {figure(f[2]), figure(f[3])})})
                        .padding(8, 8)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                        .background(ui::RoundedRectangle(6).fill(p.surface1.opacity(0.55)))
                        .overlay(ui::RoundedRectangle(6).strokeBorder(p.borderSubtle, 1))
                        .padding(ui::Edge::top, 10));
  }
  if (auto advisory = stallAdvisory(m)) {
    parts.push_back(ui::VStack(HAlign::leading, 2,
                               {ui::HStack(VAlign::center, 4,
                                           {ui::Image("exclamationmark.triangle.fill").font(sys(9)),
                                            ui::Text(advisory->rateLine).font(sys(9, FontWeight::semibold))})
                                    .foreground(Zolva::Color::domainPerf),
                                ui::Text(advisory->countLine).font(sys(9)).foreground(p.textFaint)})
                        .padding(8, 6)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                        .background(ui::RoundedRectangle(6).fill(Zolva::Color::domainPerf.opacity(0.06)))
                        .overlay(ui::RoundedRectangle(6).strokeBorder(Zolva::Color::domainPerf.opacity(0.1), 1))
                        .padding(ui::Edge::top, 10));
  }
  parts.push_back(ui::Spacer(0));
  return card(ui::VStack(HAlign::leading, 0, std::move(parts)), true);
}

ui::View agentFlowCard(const AgentFlowInputs& in, const ZolvaResolvedPalette& p) {
  std::string title = "Agent Execution Flow";
  if (in.trace) {
    const auto roots = in.trace->rootSpans();
    if (!roots.empty()) title = roots.front().name;
  }
  ui::Views header{ui::Image("diamond.fill").font(sys(10, FontWeight::semibold)).foreground(Zolva::Color::domainPipeline),
                   ui::Text(title)
                       .font(sys(12, FontWeight::semibold))
                       .foreground(p.text)
                       .lineLimit(1)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})};
  if (in.trace) {
    header.push_back(ui::Circle().fill(Zolva::Color::domainPipeline).frame(5, 5).shadow(Zolva::Color::domainPipeline, 3));
    header.push_back(ui::Text(TraceFormatter::duration(in.trace->duration())).font(sys(10, FontWeight::regular, FontDesign::monospaced)).foreground(p.textFaint));
  }
  ui::View body =
      in.trace ? ui::View(ExecutionFlowView{*in.trace, in.onSelectSpan,
                                            ui::Binding<std::optional<std::string>>{
                                                [id = in.expandedStepSpanId] { return id; },
                                                [set = in.setExpandedStep](std::optional<std::string> v) {
                                                  if (set) set(std::move(v));
                                                }}})
                     .frame(ui::FrameBounds{.minHeight = 220, .maxHeight = 360})
               : ui::HStack(VAlign::center, 6,
                            {ui::Image("waveform.path").font(sys(13)), ui::Text("No trace selected").font(Zolva::Font::bodySm)})
                     .foreground(p.textGhost)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                     .padding(0, 20);
  return card(ui::VStack(HAlign::leading, 0,
                         {ui::HStack(VAlign::center, 6, std::move(header)).padding(ui::Edge::bottom, 8),
                          ui::Divider().background(p.borderSubtle).padding(ui::Edge::bottom, 6), body}),
              false);
}

}  // namespace skorvel::observatory
