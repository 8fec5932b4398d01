// The refined design's quality gates panel and trend panel with its smoothed chart.
#include <array>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationFonts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedGeometry.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedParts.h"

namespace skorvel::refined {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;

namespace {

// Twelve samples for seven day labels, so a sample does not sit over a particular day: the points
// are spread over the full width in eleven equal steps, the labels in seven equal columns. The
// curve and the peak callout both read this array, which keeps the callout on the curve when a
// value changes.
constexpr std::array<double, 12> kTrendSeries{0.64, 0.70, 0.68, 0.74, 0.79, 0.77, 0.84, 0.81, 0.87, 0.82, 0.89, 0.86};
// Each name is also the id of its label view, so the entries have to stay distinct.
constexpr std::array<const char*, 7> kTrendDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Both panels get their look here. The frame widens before the padding and the surface are
// applied, so the surface covers the whole width and the 16-point inset lies inside it. The radius
// of 14 is given to the surface and to the stroke; change them together or the border leaves the
// fill at the corners.
ui::View panelFrame(ui::Views content) {
  return stroked(ui::VStack(HAlign::leading, 14, std::move(content))
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()})
                     .padding(16)
                     .background(sheenedSurface(14, style::surface0, 0.04)),
                 14, style::border);
}

// The spacer takes the width left over and pushes `trailing` to the far edge, level with the top
// of the title.
ui::View panelHeader(const std::string& title, const std::string& subtitle, ui::View trailing) {
  return ui::HStack(VAlign::top, {
                        ui::VStack(HAlign::leading, 4, {
                                       ui::Text(title).font(font(15, ui::FontWeight::semibold)).tracking(-0.2),
                                       ui::Text(subtitle).font(font(11)).foreground(style::textMuted),
                                   }),
                        ui::Spacer(),
                        trailing,
                    });
}

// The unlimited maximum width lets several tiles in one row share it. The background comes after
// that frame, so it fills the widened tile and not just the text.
ui::View healthTile(const std::string& label, const std::string& value, ui::Color color) {
  return stroked(ui::VStack(HAlign::leading, 4, {
                                ui::Text(label).textCase(ui::TextCase::uppercase).font(font(9, ui::FontWeight::semibold)).tracking(1.2)
                                    .foreground(style::textFaint),
                                ui::Text(value).font(font(20, ui::FontWeight::semibold, ui::FontDesign::rounded)).monospacedDigit().foreground(color),
                            })
                     .padding(10, 9)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                     .background(ui::RoundedRectangle(8).fill(style::bg.opacity(0.5))),
                 8, style::border);
}

// Builds one gate's row: a status strip, the title line and a progress bar. The strip, the value
// and the bar's fill take their colour from the gate's status, not from comparing progress with
// the threshold here.
ui::View gateRow(const EvaluationGatePreview& gate) {
  const double progress = gateProgress(gate);
  const double threshold = gateThreshold(gate);
  const ui::Color color = statusColor(gate.status);
  // The fill and the threshold marker need the track's width in points, which is known inside the
  // reader. The closure copies the numbers and the colour it uses, so it does not depend on this
  // function's locals or on `gate`. The marker is 8 points high on a 6-point track and so stands
  // out by 1 point above and below.
  auto bar = ui::GeometryReader([=](ui::Size size) {
               return ui::ZStack(ui::Alignment::leading(), {
                                     ui::Capsule().fill(style::surface2).frame(size.width, 6),
                                     ui::Capsule()
                                         .fill(ui::LinearGradient{ui::Gradient::colors({color.opacity(0.6), color}),
                                                                  ui::UnitPoint::leading(), ui::UnitPoint::trailing()})
                                         .frame(gateFillWidth(size.width, progress), 6),
                                     ui::Fill(style::text.opacity(0.6)).frame(1, 8).offset(thresholdMarkerOffset(size.width, threshold), 0),
                                 })
                   .frame(size.width, 6, ui::Alignment::leading());
             }).frame(std::nullopt, 6);
  // The detail is held to one line, so a long one does not make its row taller than the others.
  auto titleLine = ui::HStack(VAlign::firstTextBaseline, {
                                  ui::VStack(HAlign::leading, 3, {
                                                 ui::Text(gate.title).font(font(12, ui::FontWeight::semibold)),
                                                 ui::Text(gate.detail).font(font(11)).foreground(style::textMuted).lineLimit(1),
                                             }),
                                  ui::Spacer(),
                                  ui::Text(gate.value).font(mono(13, ui::FontWeight::semibold)).foreground(color),
                              });
  return stroked(ui::HStack(VAlign::center, 12, {
                                ui::RoundedRectangle(2).fill(color).frame(4, 44),
                                ui::VStack(HAlign::leading, 8, {titleLine, bar}),
                            })
                     .padding(11)
                     .background(ui::RoundedRectangle(8).fill(style::bg.opacity(0.5))),
                 8, style::border);
}

// The rows are built from the preview gates, while the three chips and the three tiles are fixed
// text. A change to the gate data changes the rows alone; the counts and figures above them have
// to be edited by hand.
ui::View qualityGatesPanel() {
  ui::Views rows;
  // The gate's own id gives its row an identity that does not depend on its place in the list.
  for (const auto& gate : EvaluationPreviewData::gates()) rows.push_back(gateRow(gate).id(gate.id));
  return panelFrame({
      panelHeader("Quality Gates", "Release readiness checks",
                  ui::HStack(VAlign::center, 6, {chip("2 failed", style::red), chip("1 queued", style::amber),
                                                 chip("1 passed", style::green)})),
      ui::HStack(VAlign::center, 8, {
                     healthTile("Pass rate", "50%", style::red),
                     healthTile("Threshold", "0.86", style::blue),
                     healthTile("Blocking", "3", style::amber),
                 }),
      ui::VStack(HAlign::center, 8, std::move(rows)),
  });
}

ui::View legendDot(const std::string& label, ui::Color color) {
  return ui::HStack(VAlign::center, 5, {
                        ui::Circle().fill(color).frame(6, 6),
                        ui::Text(label).font(font(10, ui::FontWeight::medium)).foreground(style::textMuted),
                    });
}

// Label and value keep their full size and the spacer may shrink to nothing, so a tile is at least
// as wide as its two texts, the stack's gaps and its side padding. That minimum counts when the
// split decides whether both panels fit side by side.
ui::View trendMetric(const std::string& label, const std::string& value, ui::Color color) {
  return stroked(ui::HStack(VAlign::center, 6, {
                                ui::Text(label).textCase(ui::TextCase::uppercase).font(font(9, ui::FontWeight::semibold)).tracking(1.2)
                                    .foreground(style::textFaint)
                                    .fixedSize(),
                                ui::Spacer(0),
                                ui::Text(value).font(mono(12, ui::FontWeight::semibold)).foreground(color).fixedSize(),
                            })
                     .padding(10, 8)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                     .background(ui::RoundedRectangle(8).fill(style::bg.opacity(0.5))),
                 8, style::border);
}

// The clear colour fills the layer, so the callout starts at the top left corner and its offset is
// measured from there. Width and height must be those the curve is drawn with, or the callout
// drifts off the peak.
ui::View peakAnnotation(double chartWidth, double chartHeight) {
  const QPointF offset = peakOffset(kTrendSeries, chartWidth, chartHeight);
  auto callout = ui::Text("+4.2% wow")
                     .font(mono(9, ui::FontWeight::semibold))
                     .foreground(style::green)
                     .padding(6, 3)
                     .background(ui::Capsule().fill(style::surface2))
                     .overlay(ui::Capsule().stroke(style::green.opacity(0.35), 1))
                     .fixedSize()
                     .offset(offset.x(), offset.y());
  return ui::ZStack(ui::Alignment::topLeading(), {ui::Color_(ui::Color::clear()), callout});
}

// Stacks the plot's layers over one another, all using the same `chartHeight`, with the day labels
// beneath. The width comes from the reader, so the chart follows its panel.
ui::View trendChart() {
  return ui::GeometryReader([](ui::Size size) {
    // The bottom 18 points are kept for the day labels. At the 168 points the trend panel gives,
    // the plot is 150 high.
    const double chartHeight = size.height - 18;
    // The inner frame sets the plot's height and the outer one stretches to the full height with
    // the plot at its top. Without the outer frame the centred stack would place a 150-point layer
    // in 168 points 9 too low, out of step with the labels.
    auto plotLayer = [chartHeight](ui::View v) {
      return v.frame(std::nullopt, chartHeight).frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()});
    };
    auto grid = ui::Canvas([chartHeight](ui::GraphicsContext& g, ui::Size s) {
      QPainterPath path;
      // Four lines divide the plot into five bands, with no line on the top or bottom edge. For a
      // height of 150 they lie at 30, 60, 90 and 120.
      for (int i = 1; i <= 4; ++i) {
        path.moveTo(0, chartHeight / 5 * i);
        path.lineTo(s.width, chartHeight / 5 * i);
      }
      g.stroke(path, style::border, ui::StrokeStyle{.lineWidth = 1, .dash = {3, 5}});
    });
    auto target = ui::Canvas([chartHeight](ui::GraphicsContext& g, ui::Size s) {
      QPainterPath path;
      // The same mapping as for the samples, so the curve and the target line can be compared by
      // height.
      const double y = trendY(kTrendTarget, chartHeight);
      path.moveTo(0, y);
      path.lineTo(s.width, y);
      g.stroke(path, style::green.opacity(0.4), ui::StrokeStyle{.lineWidth = 1, .dash = {4, 4}});
    });
    auto series = ui::Canvas([chartHeight](ui::GraphicsContext& g, ui::Size s) {
      const std::size_t n = kTrendSeries.size();
      // The spacing below divides by `n - 1`, which would be zero for one sample and would wrap
      // round for none.
      if (n < 2) return;
      std::vector<QPointF> points;
      // The first sample lies on the left edge and the last on the right. With twelve samples and
      // a width of 330 they are 30 points apart.
      for (std::size_t i = 0; i < n; ++i) points.emplace_back(s.width / double(n - 1) * double(i), trendY(kTrendSeries[i], chartHeight));
      const QPainterPath line = smoothPath(points);
      // The area is a copy of the curve, taken down to the plot's bottom edge and closed. The
      // curve itself stays open, so the stroke does not run along the sides and the bottom.
      QPainterPath area = line;
      area.lineTo(points.back().x(), chartHeight);
      area.lineTo(points.front().x(), chartHeight);
      area.closeSubpath();
      g.fill(area, ui::LinearGradient{ui::Gradient::colors({style::blue.opacity(0.32), style::blue.opacity(0)}),
                                      ui::UnitPoint::top(), ui::UnitPoint::bottom()});
      g.stroke(line, style::blue, ui::StrokeStyle{.lineWidth = 2, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
      const QPointF last = points.back();
      QPainterPath dot, ring;
      // The dot has a radius of 3. The ring has a radius of 4.5 and a 1-point stroke, so it covers
      // 4 to 5 and leaves a 1-point gap round the dot.
      dot.addEllipse(QRectF(last.x() - 3, last.y() - 3, 6, 6));
      ring.addEllipse(QRectF(last.x() - 4.5, last.y() - 4.5, 9, 9));
      g.fill(dot, style::blue);
      g.stroke(ring, style::blue.opacity(0.3), 1);
    });
    // A clear block pushes the label down to 9 points above the target line: with the line at 40
    // the block is 31 high. The maximum keeps its height from going negative when the line is less
    // than 9 points from the top. The words are fixed text, so a new target moves the label
    // without changing what it says.
    auto targetLabel = ui::VStack(HAlign::center, 0, {
                                      ui::Fill(ui::Color::clear()).frame(std::nullopt, std::max(0.0, trendY(kTrendTarget, chartHeight) - 9)),
                                      ui::HStack({ui::Spacer(), ui::Text("0.86 target")
                                                                    .font(mono(9, ui::FontWeight::semibold))
                                                                    .foreground(style::green)
                                                                    .padding(5, 2)
                                                                    .background(ui::Capsule().fill(style::green.opacity(0.12)))}),
                                      ui::Spacer(),
                                  });
    ui::Views days;
    for (const char* day : kTrendDays)
      days.push_back(ui::Text(day)
                         .font(mono(9, ui::FontWeight::medium))
                         .foreground(style::textFaint)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                         .id(day));
    // This layer uses the full height and so skips `plotLayer`. Its clear block reaches 4 points
    // past the plot, which keeps the day names below the curve.
    auto dayLabels = ui::VStack(HAlign::center, {
                                    ui::Fill(ui::Color::clear()).frame(std::nullopt, chartHeight + 4),
                                    ui::HStack(VAlign::center, std::move(days)),
                                });
    // Later entries are drawn over earlier ones: the grid lies at the back, and the peak callout
    // covers the curve.
    return ui::ZStack(ui::Alignment::center(), {
                          plotLayer(grid),
                          plotLayer(target),
                          plotLayer(series),
                          plotLayer(targetLabel),
                          plotLayer(peakAnnotation(size.width, chartHeight)),
                          dayLabels,
                      })
        .frame(size.width, size.height);
  });
}

// The fixed height of 168 matters because the chart sizes itself from what it is offered. The
// legend's blue and green repeat the colours used inside the chart and must be changed with them.
// The three figures at the bottom are fixed text and are not worked out from the series.
ui::View trendPanel() {
  return panelFrame({
      panelHeader("Trend", "Score, failures, and drift over 7 days",
                  ui::HStack(VAlign::center, 10, {legendDot("Score", style::blue), legendDot("Target", style::green)})),
      trendChart().frame(std::nullopt, 168),
      ui::HStack(VAlign::center, 8, {
                     trendMetric("7d score", "+4.2%", style::green),
                     trendMetric("Drift", "3", style::amber),
                     trendMetric("Failures", "6", style::red),
                 }),
  });
}

}  // namespace

// Both arrangements are built from the same two panels, and the first that fits the width is
// shown. The unlimited maximum width gives the panels a share of the row each, aligned at the top,
// so a shorter panel is not centred against a taller one.
ui::View Parts::gatesAndTrendSplit() const {
  auto panel = [](ui::View v) { return v.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}); };
  // Side by side where both fit whole, else the trend under the gates.
  return ui::ViewThatFits({ui::HStack(VAlign::top, 14, {panel(qualityGatesPanel()), panel(trendPanel())}),
                           ui::VStack(HAlign::center, 14, {panel(qualityGatesPanel()), panel(trendPanel())})},
                          ui::ScrollAxes::horizontal);
}

}  // namespace skorvel::refined
