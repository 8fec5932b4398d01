// The centre column's layout and its first card, the pulse core: latency rings as shares of p99,
// a breathing ring, the median and time-to-first-token read-outs and a strip of event counts.
#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardParts.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::command {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::VAlign;

namespace {

// One ring: a hairline track and the arc from twelve o'clock, clockwise, sized from the shorter side.
ui::View ring(double progress, ui::Color color, double lineWidth, double ratio) {
  return ui::GeometryReader([=](ui::Size size) {
    const double d = std::min(size.width, size.height) * ratio;
    return ui::ZStack({ui::Circle().stroke(CMD::hairline, ui::StrokeStyle{.lineWidth = lineWidth}),
                       ui::Circle()
                           .trim(0, progress)
                           .stroke(color, ui::StrokeStyle{.lineWidth = lineWidth, .lineCap = ui::LineCap::round})
                           .rotationEffect(-90)})
        .frame(d, d)
        .frame(size.width, size.height);
  });
}

ui::View concentricRings(const Parts& p) {
  const auto& m = p.s.metrics;
  const std::optional<ui::Animation> sweep = p.reduceMotion ? std::nullopt : std::optional(CMD::M::ring());
  // New metrics sweep the arcs; the breathing ring keeps its own beat. Between sweeps the arcs'
  // pixels are kept rather than stroked again on every frame of the beat.
  ui::Views layers{ui::keptPicture(ui::ZStack({ring(1, CMD::textGhost.opacity(0.5), 1.5, 1.0),
                                               ring(share(m.p95Duration, m.p99Duration), CMD::accent.opacity(0.45), 3, 0.82),
                                               ring(share(m.p50Duration, m.p99Duration), CMD::accent, 6, 0.64)}),
                                   6)
                       .animation(sweep, m.p50Duration)
                       .animation(sweep, m.p95Duration)
                       .animation(sweep, m.p99Duration)};
  if (!p.reduceMotion) {
    // Grows from the inner ring's size to the middle one's while it fades. Its frame moves, not
    // a scale: the damage of a frame is the ring's own square.
    layers.push_back(ui::GeometryReader([](ui::Size size) {
      const double d = std::min(size.width, size.height);
      return ui::View(Breathing{"pulse ring", [d](double pulse) {
               const double ring = d * (0.64 + 0.18 * pulse);
               return ui::Circle().stroke(CMD::accent, 2).frame(ring, ring).opacity((1 - pulse) * 0.25);
             }})
          .frame(size.width, size.height);
    }));
  }
  return ui::ZStack(std::move(layers));
}

std::optional<std::string> selectedRunAttribution(const Parts& p) {
  if (!p.s.selectedRun) return std::nullopt;
  for (const auto& session : p.s.sessions)
    if (session.id == *p.s.selectedRun) return session.device.name;
  return std::nullopt;
}

ui::View liveStripItem(const std::string& label, const std::string& value, ui::Color accent) {
  std::string upper = label;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ui::HStack(VAlign::center, 6,
                    {ui::Circle().fill(accent).frame(4, 4),
                     ui::Text(upper).font(ui::Font::system(9, FontWeight::semibold)).tracking(0.8).foreground(CMD::textFaint),
                     ui::Text(value).font(ui::Font::monospaced(11, FontWeight::medium)).foreground(CMD::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View stripDiv() { return ui::Rectangle().fill(CMD::hairline).frame(1, 20); }

ui::View liveStrip(const DashboardMetrics& m) {
  return ui::HStack(VAlign::center, 0,
                    {liveStripItem("events", std::to_string(m.totalEventCount), CMD::accent), stripDiv(),
                     liveStripItem("anomalies", std::to_string(m.anomalyCount), m.anomalyCount < 1 ? CMD::success : CMD::warning),
                     stripDiv(), liveStripItem("rec.", std::to_string(m.recommendationCount), CMD::textMuted)})
      .frame(std::nullopt, 44)
      .overlay(ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1), ui::Alignment::top());
}

}  // namespace

ui::View pulseCoreCard(const Parts& p) {
  const auto& m = p.s.metrics;
  ui::View readout = ui::VStack(
      ui::HAlign::center, 4,
      {ui::Text("p50").font(ui::Font::system(9, FontWeight::medium)).tracking(0.8).foreground(CMD::textFaint),
       ui::Text(TraceFormatter::duration(m.p50Duration)).font(ui::Font::system(32, FontWeight::medium)).monospacedDigit().foreground(CMD::text),
       ui::Text("TTFT " + TraceFormatter::duration(m.ttftP50)).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(CMD::accent)});
  ui::View core = ui::ZStack({concentricRings(p).padding(16), readout})
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  return commandCard(
      ui::VStack(ui::HAlign::leading, 0, {cardHeader("PULSE CORE", "Live latency", selectedRunAttribution(p)), core, liveStrip(m)}));
}

ui::View centerColumn(const Parts& p) {
  return ui::VStack(ui::HAlign::center, 12,
                    {ui::HStack(VAlign::center, 12, {pulseCoreCard(p).frame(300, std::nullopt), kpiStackCard(p)}).frame(std::nullopt, 260),
                     ui::HStack(VAlign::center, 12, {latencyChartCard(p), throughputChartCard(p)}).frame(std::nullopt, 180),
                     ui::HStack(VAlign::center, 12, {pipelineCard(p), hardwareCard(p).frame(260, std::nullopt)})
                         .frame(ui::FrameBounds{.maxHeight = ui::infinity})})
      .padding(12);
}

}  // namespace skorvel::command
