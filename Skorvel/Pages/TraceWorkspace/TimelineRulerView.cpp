/*
 * Draws the time axis over the timeline canvas: a baseline, ticks and as many duration labels as
 * fit. The body wraps the drawing in a function of the current time, which is called once for a
 * fixed length or handed to readingRunEvery when the axis has a run. For each measured size that
 * function works out the pixel scale and the ticks, and the canvas closure then paints from them.
 */
#include "Skorvel/Pages/TraceWorkspace/TimelineRulerView.h"

#include <algorithm>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/TraceWorkspace/TimelineRulerTicks.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/SpanRunClockView.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanAdapter.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDetailPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerDividers.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTracesPanel.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;

ui::View TimelineRulerView::body(ui::Context&) const {
  // The closures below can be called after body has returned, so they hold a copy of the view and
  // not `this`.
  const TimelineRulerView self = *this;
  // A live run's ruler reaches its clock, as the canvas's bars do.
  auto ruler = [self](platform::foundation::Date now) {
    const double length = self.axis ? self.axis->lengthAt(now) : self.trace.duration();
    return ui::GeometryReader([self, length](ui::Size size) -> ui::View {
           // A view 800 wide at zoom 2 gives W = 1600, and paddings of 16 leave U = 1568 for the
           // time span.
           const double W = std::max(size.width, self.minimumCanvasWidth) * self.zoomScale;
           const double U = W - self.leftPadding - self.rightPadding;
           // Keeps the division by D below defined for a trace of length 0; the ticks are still
           // computed from the true length.
           const double D = std::max(length, 0.001);
           auto ticks = std::make_shared<std::vector<TimelineRulerTick>>(computeTimelineRulerTicks(length, self.preferredTickCount));
           ui::View axis = ui::Canvas([self, U, D, ticks](ui::GraphicsContext& g, ui::Size s) {
                    const double H = s.height;
                    QPainterPath base;
                    base.moveTo(0, H - 0.5);
                    base.lineTo(s.width, H - 0.5);
                    g.stroke(base, C::divider, 1);
                    const ui::Font font = TraceViewerTokens::Font::monoSmall;
                    // Labels that would run into each other are thinned evenly; the ticks all stay.
                    std::vector<double> widths, tickX;
                    widths.reserve(ticks->size());
                    tickX.reserve(ticks->size());
                    for (const auto& t : *ticks) {
                      widths.push_back(g.measure(t.label, font).width);
                      // With U = 1568, D = 10 and a left padding of 16, a tick at 2.5 lands at 16
                      // + 0.25 × 1568 = 408.
                      tickX.push_back(self.leftPadding + t.time / D * U);
                    }
                    const std::size_t stride = timelineRulerLabelStride(widths, tickX, s.width);
                    for (std::size_t i = 0; i < ticks->size(); ++i) {
                      const auto& t = (*ticks)[i];
                      const double x = tickX[i];
                      QPainterPath tick;
                      tick.moveTo(x, H - self.tickHeight);
                      tick.lineTo(x, H);
                      g.stroke(tick, C::borderStrong, 1);
                      // The tick is already stroked, so only its label is skipped. A stride of 3
                      // labels ticks 0, 3, 6 and so on; the stride must be at least 1 for the
                      // remainder to exist.
                      if (i % stride != 0) continue;
                      const double centre = timelineRulerLabelCentre(x, widths[i], s.width);
                      g.draw(t.label, ui::Point(centre, H - self.tickHeight - 2), font, C::textTertiary, ui::UnitPoint(0.5, 1));
                    }
                  })
                  .frame(W, self.rulerHeight, ui::Alignment::topLeading());
           // With a scroll to follow, the full width W moves along with it; without one, whatever
           // passes the view's width is clipped.
           if (self.followedScroll) return ui::ScrollFollowing(std::move(axis), *self.followedScroll, ui::ScrollAxes::horizontal);
           return axis.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}).clipped();
         });
  };
  const platform::foundation::Date now = SpanRunClock::now();
  ui::View shown = self.axis && self.axis->run ? readingRunEvery(*self.axis->run, self.axis->readingInterval(now), ruler) : ruler(now);
  return shown.frame(std::nullopt, rulerHeight)
      .accessibilityLabel("Timeline ruler");
}

}  // namespace skorvel
