#include "Skorvel/Pages/Dashboard/KPIStripView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Pages/Dashboard/Components/DashboardToneColor.h"
#include "Skorvel/Pages/Dashboard/KPICardsView.h"
#include "Skorvel/Pages/Dashboard/Model/KPIFigures.h"
#include "Skorvel/Services/DashboardViewModel.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::VAlign;

namespace {

// A short strip drops the pills' captions and keeps their symbols: each still says what it counts.
ui::View pill(const kpi::Pill& pill, const ZolvaResolvedPalette& p, bool reduceMotion, bool captioned) {
  const ui::Color accent = toneColor(pill.accent, p);
  ui::View value = ui::Text(pill.value)
                       .font(ui::Font::system(12, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                       .monospacedDigit()
                       .foreground(toneColor(pill.valueTone, p))
                       .animation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::standard()), pill.value);
  ui::Views parts{ui::RoundedRectangle(1).fill(accent).frame(2, 14),
                  ui::Image(pill.symbol).font(ui::Font::system(9, ui::FontWeight::medium)).foreground(accent.opacity(0.8))};
  if (captioned) parts.push_back(ui::Text(pill.label).font(ui::Font::system(9, ui::FontWeight::semibold)).tracking(0.4).foreground(p.textGhost));
  parts.push_back(value);
  return ui::HStack(VAlign::center, 5, std::move(parts))
      .padding(10, 3)
      .accessibilityCombine()
      .accessibilityLabel(pill.label + " " + pill.value);
}

ui::View divider(const ZolvaResolvedPalette& p) { return ui::Rectangle().fill(p.borderSubtle).frame(1, 18); }

}  // namespace

ui::View KPIStripView::body(State& s, ui::Context& ctx) const {
  auto& app = ctx.environment<AppState>();
  const auto& p = ctx.environment<ZolvaThemeManager>().palette();
  const bool reduceMotion = ctx.env().reduceMotion;
  const auto& selected = app.selectedTrace();
  DashboardMetrics metrics;
  if (suppliedMetrics) metrics = *suppliedMetrics;
  else if (selected) metrics = DashboardViewModel::compute(std::span(&*selected, 1));
  else metrics = DashboardViewModel::compute(app.traces());
  std::optional<TraceTelemetryFocus> focus;
  if (selected) focus = app.selectedTraceTelemetryFocus();
  const auto pills = kpi::stripPills(metrics, selected, focus);

  AppState* appPtr = &app;
  const double errorRate = metrics.errorRate;
  const bool filterOn = app.showOnlyErrors.get();
  auto st = ctx.state(s);

  auto strip = [&](bool captioned) {
    ui::Views row;
    for (std::size_t i = 0; i < pills.size(); ++i) {
      if (pills[i].label == "ERRORS") {
        ui::View face = ui::View(ZolvaFlashOnChangeModifier{pill(pills[i], p, reduceMotion, captioned), ui::AnyValue(errorRate), Zolva::Color::domainPerf});
        if (filterOn) face = face.overlay(ui::Circle().fill(p.accent).frame(5, 5).offset(-4, 4), ui::Alignment::topTrailing());
        std::string label = "Error rate " + pills[i].value;
        if (errorRate > 0) label += ", tap to filter errors";
        ui::View button = ui::Button(face.contentShape(ui::Rectangle()),
                                     [appPtr, errorRate] {
                                       appPtr->showOnlyErrors = kpi::errorsFilterAfterClick(appPtr->showOnlyErrors.peek(), errorRate);
                                     })
                              .buttonStyle(ui::PlainButtonStyle{})
                              .accessibilityLabel(label);
        if (errorRate > 0) button = button.cursor(ui::CursorShape::pointingHand);
        row.push_back(button);
      } else if (pills[i].label == "EVENTS") {
        row.push_back(ui::View(ZolvaFlashOnChangeModifier{pill(pills[i], p, reduceMotion, captioned), ui::AnyValue(metrics.totalEventCount),
                                                          Zolva::Color::domainHealth}));
      } else {
        row.push_back(pill(pills[i], p, reduceMotion, captioned));
      }
      row.push_back(divider(p));
    }
    ui::View more = ui::Button(ui::Text("...")
                                   .font(ui::Font::system(12, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                   .foreground(p.textGhost)
                                   .frame(30, 22)
                                   .background(p.surface2)
                                   .clipShape(ui::RoundedRectangle(6))
                                   .shadow(p.raisedLight.color, 3, -1, -1)
                                   .shadow(p.raisedDark.color, 3, 1, 1),
                               [st] { st.update([](State& v) { v.showMorePopover = true; }); })
                        .buttonStyle(ui::PlainButtonStyle{})
                        .accessibilityLabel("Show all metrics")
                        .popover(s.showMorePopover, [st] { st.update([](State& v) { v.showMorePopover = false; }); },
                                 ui::View(KPIGridPopoverView{}).frame(480, 420).padding(), ui::Edge::top);
    row.push_back(more);
    return ui::HStack(VAlign::center, 0, std::move(row));
  };
  return neumorphicWell(ui::ViewThatFits({strip(true), strip(false)}, ui::ScrollAxes::horizontal).padding(6, 4), 8);
}

}  // namespace skorvel
