// The key indicators card (four cells with sparklines and captions) and the hardware card (three
// meters with 80 % and 95 % ticks).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QPainterPath>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardParts.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandKpiText.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::command {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::VAlign;

// Zero stalls read "steady"; 3 read "3 stalls".
std::string stallCaption(std::int64_t stalls) { return stalls >= 1 ? std::to_string(stalls) + " stalls" : "steady"; }
std::string anomalyCaption(std::int64_t anomalies) { return anomalies >= 1 ? std::to_string(anomalies) + " anomaly" : "clean"; }

// The percentage is cut, not rounded: a fraction of 0.799 is spoken as 79, so the label does not
// announce 80 before the bar reaches its first tick. A value of zero or less is spoken as "no
// data" in place of the dash that the meter shows.
std::string meterAccessibilityLabel(const std::string& label, double value, double fraction, const std::string& valueText) {
  char percent[32];
  std::snprintf(percent, sizeof percent, "%lld", static_cast<long long>(std::trunc(fraction * 100)));
  return label + " meter, " + (value > 0 ? valueText : std::string("no data")) + ", " + percent + " percent of peak";
}

namespace {

// Draws a line scaled to the series' own lowest and highest value, so its height shows shape and
// not size. The closure owns the values because the canvas draws after this call returns.
ui::View miniSpark(std::vector<double> values, ui::Color color) {
  return ui::Canvas([values = std::move(values), color](ui::GraphicsContext& g, ui::Size size) {
    const std::size_t n = values.size();
    // One point makes no line, and std::ranges::minmax below requires a range that is not empty.
    if (n < 2) return;
    const auto [lo, hi] = std::ranges::minmax(values);
    const double range = hi - lo <= 0.0001 ? 0.0001 : hi - lo;  // a flat series lies on the bottom edge
    auto at = [&](std::size_t i) {
      // The y axis points down, hence the subtraction from the height. For 2, 4, 3 on a 40 by 12
      // canvas the points are (0, 12), (20, 0) and (40, 6).
      return ui::Point{double(i) / double(std::max<std::size_t>(n - 1, 1)) * size.width,
                       size.height - (values[i] - lo) / range * size.height};
    };
    QPainterPath path;
    path.moveTo(at(0).x, at(0).y);
    for (std::size_t i = 1; i < n; ++i) path.lineTo(at(i).x, at(i).y);
    g.stroke(path, color.opacity(0.85), ui::StrokeStyle{.lineWidth = 1, .lineCap = ui::LineCap::round, .lineJoin = ui::LineJoin::round});
    const ui::Point last = at(n - 1);
    // A dot 3 points wide, centred on the newest end of the line by the 1.5 offsets.
    g.fill(ui::Circle(), ui::Rect(last.x - 1.5, last.y - 1.5, 3, 3), color);
  });
}

// The optional flag has three states: true and false put a success or warning dot before the
// caption, and absent leaves the dot out for figures that are not judged.
ui::View kpiCell(const std::string& label, const std::string& value, const std::string& sub, ui::Color accent,
                 std::optional<bool> good, std::vector<double> spark) {
  std::string upper = label;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  ui::Views caption;
  // Tests whether a verdict exists; the verdict itself is read by the dereference.
  if (good) caption.push_back(ui::Circle().fill(*good ? CMD::success : CMD::warning).frame(4, 4));
  caption.push_back(ui::Text(sub).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(CMD::textMuted).lineLimit(1));
  return ui::VStack(ui::HAlign::leading, 8,
                    {ui::HStack(VAlign::center, 6,
                                {ui::Circle().fill(accent).frame(4, 4),
                                 ui::Text(upper).font(ui::Font::system(9, FontWeight::semibold)).tracking(0.8).foreground(CMD::textFaint)}),
                     ui::Text(value).font(ui::Font::system(26, FontWeight::medium)).monospacedDigit().foreground(CMD::text).lineLimit(1),
                     ui::HStack(VAlign::center, 10,
                                {miniSpark(std::move(spark), accent).frame(40, 12), ui::HStack(VAlign::center, 4, std::move(caption))})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .padding(16);
}

// Looks up without inserting, as the state is const here. A key with no series, as before the
// first rebuild, gives an empty vector, for which miniSpark draws nothing.
std::vector<double> sparkOf(const Parts& p, const char* key) {
  auto found = p.s.caches.sparks.find(key);
  return found == p.s.caches.sparks.end() ? std::vector<double>{} : found->second;
}

// Turns a value into a clamped fraction of its scale, from which the bar's width, its colour and
// the spoken percentage all follow.
ui::View meter(const Parts& p, const std::string& label, double value, double max, const std::string& unit, ui::Color color) {
  const double fraction = meterFraction(value, max);
  // The higher limit is tested first; in the other order 0.97 would stop at the warning colour.
  // With a scale of 100, 85 gives 0.85 and the warning colour, 96 the danger colour.
  const ui::Color bar = fraction >= 0.95 ? CMD::danger : fraction >= 0.8 ? CMD::warning : color;
  const bool hot = fraction >= 0.95;
  // A dash stands for no reading, so an unmeasured value does not look like a measured zero.
  const std::string valueText = value > 0 ? formatMeter(value, unit) : std::string("\u2014");
  const std::optional<ui::Animation> slide = p.reduceMotion ? std::nullopt : std::optional(CMD::M::meter());
  // The fill and ticks are placed as fractions of the real width, known only at layout, so they
  // are built inside the reader from values captured by copy.
  ui::View track = ui::GeometryReader([fraction, bar, slide](ui::Size size) {
    const double w = size.width;
    auto tick = [w](double at) {
      // Half the tick's own width is taken off to centre it: on a track 200 points wide the 0.8
      // tick starts at 159.5.
      return ui::Rectangle().fill(CMD::hairlineHi).frame(1, 5).offset(w * at - 0.5, -1);
    };
    // Later layers cover earlier ones, so the ticks stay visible once the fill has passed them.
    // The animation is tied to the fraction, so the bar slides when the reading changes.
    return ui::ZStack(ui::Alignment::leading(),
                      {ui::Capsule().fill(ui::Color::white().opacity(0.04)),
                       ui::Capsule().fill(bar.opacity(0.9)).frame(w * fraction, size.height).animation(slide, fraction),
                       tick(0.8), tick(0.95)})
        .frame(w, size.height, ui::Alignment::leading());
  });
  return ui::VStack(ui::HAlign::leading, 5,
                    {ui::HStack(VAlign::center,
                                {ui::Text(label).font(ui::Font::system(10, FontWeight::medium)).foreground(CMD::textMuted), ui::Spacer(),
                                 ui::Text(valueText).font(ui::Font::monospaced(11, FontWeight::medium)).monospacedDigit().foreground(hot ? CMD::danger : CMD::text)}),
                     track.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 3, .maxHeight = 3})})
      .accessibilityCombine()
      .accessibilityLabel(meterAccessibilityLabel(label, value, fraction, valueText));
}

}  // namespace

// Lays four cells out as two rows of two. The keys given to sparkOf must match those under which
// the caches store their series, or a cell loses its line without any error.
ui::View kpiStackCard(const Parts& p) {
  const auto& m = p.s.metrics;
  char tokens[32];
  std::snprintf(tokens, sizeof tokens, "%.1f", m.tokensPerSecondP50);  // C format: a point, no grouping
  // Both latency cells pass no verdict, so their p95 captions carry no dot.
  ui::View row1 = ui::HStack(VAlign::center, 0,
                             {kpiCell("Latency p50", TraceFormatter::duration(m.p50Duration), "p95 " + TraceFormatter::duration(m.p95Duration),
                                      CMD::accent, std::nullopt, sparkOf(p, "p50")),
                              ui::Rectangle().fill(CMD::hairline).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}),
                              kpiCell("TTFT p50", TraceFormatter::duration(m.ttftP50), "p95 " + TraceFormatter::duration(m.ttftP95),
                                      CMD::tintViolet, std::nullopt, sparkOf(p, "ttft"))})
                        .frame(ui::FrameBounds{.maxHeight = ui::infinity});
  // The accent of the error cell follows the error rate alone, while its dot also needs zero
  // anomalies: with no errors and 2 anomalies the accent stays teal and the dot turns to the
  // warning colour.
  ui::View row2 = ui::HStack(VAlign::center, 0,
                             {kpiCell("Tokens / sec", tokens, stallCaption(m.stalledTokenCount), CMD::success, m.stalledTokenCount == 0,
                                      sparkOf(p, "tok")),
                              ui::Rectangle().fill(CMD::hairline).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}),
                              kpiCell("Error rate", TraceFormatter::errorRate(m.errorRate), anomalyCaption(m.anomalyCount),
                                      m.errorRate > 0 ? CMD::danger : CMD::tintTeal, m.errorRate == 0 && m.anomalyCount == 0,
                                      sparkOf(p, "err"))})
                        .frame(ui::FrameBounds{.maxHeight = ui::infinity});
  return commandCard(ui::VStack(ui::HAlign::leading, 0,
                                {cardHeader("SIGNAL", "Key indicators"),
                                 ui::VStack(ui::HAlign::center, 0, {row1, ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1), row2})}));
}

// Only the GPU has a natural full scale. The other two scales grow with the reading, 30 % above
// it, but not below a floor of 1024 MB or 50 ms, so small readings look small: 512 MB fills half
// the track, while 2000 MB is set against 2600 and fills about 0.77.
ui::View hardwareCard(const Parts& p) {
  const auto& m = p.s.metrics;
  // Seconds to milliseconds, to match the unit shown: 0.012 becomes 12. The floor of 50 below is
  // in milliseconds as well.
  const double aneMs = m.aneHardwareExecutionP50 * 1000;
  ui::View meters = ui::VStack(ui::HAlign::center, 12,
                               {meter(p, "GPU", m.peakGPUPercent, 100, "%", CMD::accent),
                                meter(p, "Memory", m.peakMemoryMB, std::max(m.peakMemoryMB * 1.3, 1024.0), " MB", CMD::success),
                                meter(p, "ANE", aneMs, std::max(aneMs * 1.3, 50.0), " ms", CMD::warning)})
                        .padding(ui::EdgeInsets{0, 16, 14, 16});
  // The frame takes all the space offered and pins the content to the top left, so a taller card
  // leaves its spare room below the meters.
  return commandCard(ui::VStack(ui::HAlign::leading, 14, {cardHeader("HARDWARE", "Peak utilization"), meters})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()}));
}

}  // namespace skorvel::command
