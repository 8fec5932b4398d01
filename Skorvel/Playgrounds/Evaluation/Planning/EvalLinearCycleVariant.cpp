// The release-gate cycle page: header and progress ring, statistic strip and bottom strip; the
// gate timeline is in CycleGateTimeline.cpp.
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearCycleVariant.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/WeightedStack.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace cycle {

// Each value is computed as start plus k steps rather than by adding to the previous one, so
// rounding errors do not pile up along the series. For example, series(0.3, 0.056, 0.92) ends at k
// = 11 with 0.916, because k = 12 would give 0.972; that is twelve values.
std::vector<double> series(double start, double step, double limit) {
  std::vector<double> values;
  // A zero step would repeat the start until the cap, and a NaN or infinite input has no usable
  // series, so these give an empty vector. The limit is not checked here; with an infinite one the
  // loop ends at its cap.
  if (step == 0 || !std::isfinite(step) || !std::isfinite(start)) return values;
  for (int k = 0; k < 1000; ++k) {
    const double v = start + k * step;
    // The tolerance keeps a last value that lands on the limit but for rounding: 3 * 0.1 is
    // slightly more than 0.3 in doubles, yet series(0, 0.1, 0.3) still has four values.
    if (step > 0 ? v > limit + 1e-12 : v < limit - 1e-12) break;
    values.push_back(v);
  }
  return values;
}

// The spans count days from 1 and include both ends. The named ones are constants that fit an
// eight-day cycle and do not follow cycleDays.
std::optional<DaySpan> gateSpan(std::string_view id, int index, int cycleDays) {
  if (id == "score" || id == "safety") return DaySpan{1, 8};
  if (id == "latency") return DaySpan{3, 8};
  if (id == "drift") return DaySpan{4, 7};
  // The fallback staggers gates by position: in eight days index 4 gets days 5 to 8, index 7 gets
  // day 8 alone, and index 8 gets nothing.
  if (index + 1 > cycleDays) return std::nullopt;
  return DaySpan{index + 1, cycleDays};
}

// With 8 days in 800 points a day is 100 wide, so the span 3 to 8 starts at 203 and is 594 wide,
// ending at 797.
BarPlacement barPlacement(DaySpan span, int cycleDays, double width) {
  // At least one day is assumed, so a cycle of zero days does not divide by zero.
  const double d = width / std::max(cycleDays, 1);
  const int n = span.upper - span.lower + 1;
  const double w = d * n - 6;
  // The minimum applies to the width alone and the start stays put, so in very narrow columns a
  // one-day bar runs past its own day.
  return {.x = d * (span.lower - 1) + 3, .width = w > 8 ? w : 8};
}

// Uses the same day width as barPlacement, which keeps the marker in line with the bars. Days
// count from 1: day 5 of 8 in 800 points gives 400 + 50 = 450.
double markerX(int elapsedDays, int cycleDays, double width) {
  const double d = width / std::max(cycleDays, 1);
  return d * (elapsedDays - 1) + d * 0.5;
}

}  // namespace cycle

namespace {

ui::View cycleProgressRing(int elapsedDays, double progress) {
  auto circle = [](const ui::Rect& r) {
    QPainterPath path;
    path.addEllipse(QRectF(r.x, r.y, r.width, r.height));
    return path;
  };
  // From twelve o'clock clockwise.
  auto arc = ui::PathShape([progress](const ui::Rect& r) {
    QPainterPath path;
    const QRectF box(r.x, r.y, r.width, r.height);
    // Moves to the start of the arc first; otherwise arcTo would join the path's origin to it with
    // a straight line.
    path.arcMoveTo(box, 90);
    // Qt measures angles counter-clockwise from three o'clock, so 90 is the top and a negative
    // sweep runs clockwise. Progress 0.625 sweeps -225 degrees, and the clamp stops the arc from
    // passing a full turn.
    path.arcTo(box, 90, -360 * std::clamp(progress, 0.0, 1.0));
    return path;
  });
  return ui::ZStack({
                 ui::PathShape(circle).stroke(LP::hairlineMd, ui::StrokeStyle{.lineWidth = 3, .lineCap = ui::LineCap::butt}),
                 arc.stroke(LP::accent, ui::StrokeStyle{.lineWidth = 3, .lineCap = ui::LineCap::round}),
                 ui::VStack(ui::HAlign::center, 0, {
                                ui::Text(std::to_string(elapsedDays) + "d").font(LT::bodyEm.monospacedDigit()).foreground(LP::text),
                            }),
             })
      .frame(60, 60);
}

// The title and dates are fixed text; within the header only the ring reads the page's fields.
ui::View cycleHeader(const EvalLinearCycleVariant& page) {
  auto dot = ui::ZStack({
      ui::Circle().fill(LP::accent).frame(20, 20),
      ui::Circle().strokeBorder(LP::accent.opacity(0.5), 4).frame(20, 20).blur(6).opacity(0.6),
  });
  return ui::HStack(ui::VAlign::center, 16, {
                        dot,
                        ui::VStack(ui::HAlign::leading, 4, {
                                       ui::Text("Cycle 42 \u00b7 Release Gate").font(LT::titleLg).tracking(-0.3).foreground(LP::text),
                                       ui::Text("May 15 \u2192 May 29 \u00b7 8 days remaining").font(LT::meta).foreground(LP::textMuted),
                                   }),
                        ui::Spacer(16),
                        cycleProgressRing(page.elapsedDays, page.progress),
                    })
      .frame(std::nullopt, 80);
}

ui::View statCard(std::string title, std::string value, ui::Color accent, ui::View content) {
  return linearSpotlightCard(ui::VStack(ui::HAlign::leading, 8, {
                                            ui::View(LinearEyebrow{.text = std::move(title), .color = LP::textFaint}),
                                            ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                                           ui::Text(std::move(value)).font(LT::tile.monospacedDigit()).foreground(LP::text),
                                                           ui::Spacer(),
                                                           ui::Circle().fill(accent).frame(6, 6),
                                                       }),
                                            std::move(content),
                                        })
                                 .padding(16)
                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                             12, 0.025, 0.065, 260);
}

// Sets no size of its own: the weighted stack decides the width, and the height comes from the
// frame statStrip puts around the bar.
ui::View segment(ui::Color color) {
  return ui::Rectangle().fill(color).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// Three segments sharing the bar 3 : 1 : 1 after the two gaps.
ui::View stackedGateBar() {
  auto shape = ui::RoundedRectangle(3);
  // In a bar 202 wide the gaps take 4 and leave 198, so the segments get 118.8, 39.6 and 39.6. The
  // clip rounds the outer corners only, and the border is laid on afterwards so it is not cut.
  return ui::WeightedHStack(2, {
                                   {3, segment(LP::success.opacity(0.85))},
                                   {1, segment(LP::danger.opacity(0.85))},
                                   {1, segment(LP::warning.opacity(0.85))},
                               })
      .clipShape(shape)
      .overlay(shape.strokeBorder(LP::hairlineMd, 1));
}

ui::View cycleSparkline(std::vector<double> values, ui::Color color) {
  return ui::View(LinearSparkline{.values = std::move(values), .color = color, .lineWidth = 1.2}).frame(std::nullopt, 32);
}

// The two generated ramps have twelve points each, as many as the hand-written velocity list, so
// the sparklines have equal density.
ui::View statStrip() {
  return ui::HStack(ui::VAlign::top, 16, {
      statCard("Score velocity", "+4.2%", LP::success,
               cycleSparkline({0.64, 0.7, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86}, LP::success)),
      statCard("Eval volume", "62", LP::accent, cycleSparkline(cycle::series(0.3, 0.056, 0.92), LP::accent)),
      statCard("Failure rate", "12%", LP::warning, cycleSparkline(cycle::series(0.92, -0.056, 0.3), LP::warning)),
      statCard("Active gates", "4 / 5", LP::info, stackedGateBar().frame(std::nullopt, 12)),
  });
}

// The tone colours the icon only; the text keeps the normal text colour.
ui::View statusBadge(std::string icon, std::string text, ui::Color tone) {
  return ui::HStack(ui::VAlign::center, 6, {
                        ui::Image(std::move(icon)).font(ui::Font::system(10, ui::FontWeight::semibold)).foreground(tone),
                        ui::Text(std::move(text)).font(LT::meta).foreground(LP::text),
                    })
      .padding(10, 5)
      .overlay(ui::RoundedRectangle(999).strokeBorder(LP::hairlineMd, 1));
}

// The modifier's name is asked of the host, so the key cap is spelled as on the running platform.
ui::View bottomStrip() {
  return ui::HStack(ui::VAlign::center, 12, {
                        statusBadge("arrow.up.right", "Velocity 4.2%", LP::success),
                        statusBadge("calendar", "Predicted to land Mon 27 May", LP::textMuted),
                        ui::Spacer(),
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Text("Move next cycle").font(LT::meta).foreground(LP::textMuted),
                                       ui::View(LinearKeyCap{.keys = {std::string(platform::host::commandModifierName()), "."}}),
                                   }),
                    })
      .padding(16, 12)
      .overlay(ui::RoundedRectangle(12).strokeBorder(LP::hairline, 1));
}

}  // namespace

// The top inset is part of the scrolled content, so it moves away with the header. The Gantt panel
// gets the whole page because it draws from the page's own gates and days.
ui::View EvalLinearCycleVariant::body(ui::Context&) const {
  auto page = ui::VStack(ui::HAlign::leading, 20, {cycleHeader(*this), statStrip(), cycle::ganttPanel(*this), bottomStrip()})
                  .padding(ui::EdgeInsets{.top = 84, .leading = 24, .bottom = 24, .trailing = 24});
  return ui::ZStack({ui::View(LinearCanvas{}), ui::ScrollView(page, ui::ScrollAxes::vertical, false)});
}

}  // namespace skorvel
