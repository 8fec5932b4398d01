#pragma once
// One render of the Classic dashboard: its inputs and state as its regions read them, and a
// builder per region. Private to the design's files.
#include <span>

#include "Platform/UI/Charts/Chart.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardView.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::classic {

namespace ui = platform::ui;

struct LinearDashboardScope {
  const LinearDashboardView::State& s;
  platform::ui::StateHandle<LinearDashboardView::State> st;
  std::span<const zolva::tracekit::Trace> traces;
  bool reduceMotion = false;
  bool receiverIsLive = false;
  platform::foundation::Date now = 0;

  // Frame
  ui::View leftRail() const;
  ui::View glassNavBar() const;
  ui::View liveIndicator() const;
  ui::View timeframeControl() const;
  ui::View mainColumn() const;
  ui::View rightPanel() const;

  // Hero
  ui::View heroSection() const;
  ui::View headerRow() const;
  ui::View heroVariantSwitcher() const;
  ui::View editorialHero() const;
  ui::View commandHero() const;
  ui::View ambientHero() const;
  ui::View ambientBackdrop() const;
  ui::View quickActions() const;
  ui::View tabRow() const;

  // Cards
  ui::View primaryChartCard() const;
  ui::View miniTilesGrid() const;
  ui::View pipelineCard() const;
  ui::View sessionsCard() const;
  ui::View contextHeader() const;
  ui::View liveSessionCard() const;
  ui::View hardwarePanel() const;
  ui::View activityFeed() const;

  std::vector<ChartPoint> latency() const { return latencySeries(traces, s.metrics); }
};

// The request timeline's chart: latency, TTFT and throughput lines, the newest point and the
// anomaly markers over the latency line.
platform::ui::charts::ChartSpec primaryChartSpec(const std::vector<ChartPoint>& latency,
                                                 std::span<const DashboardSession> sessions, std::int64_t anomalyCount);

// A card of the kit's spotlight look.
inline ui::View spotlightCard(ui::View content, double radius, double spotlight) {
  return linearSpotlightCard(std::move(content), radius, 0.025, spotlight, 260);
}

inline ui::View symbolImage(std::string name, double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Image(std::move(name)).font(ui::Font::system(size, weight));
}

inline ui::View dot(double side, ui::Color color) { return ui::Circle().fill(color).frame(side, side); }

inline ui::View styledText(std::string text, const ui::Font& font, ui::Color color) {
  return ui::Text(std::move(text)).font(font).foreground(color);
}

}  // namespace skorvel::classic
