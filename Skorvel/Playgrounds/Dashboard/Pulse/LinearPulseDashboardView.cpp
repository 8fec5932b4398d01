#include "Skorvel/Playgrounds/Dashboard/Pulse/LinearPulseDashboardView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/NewestInferenceSamples.h"
#include "Skorvel/Playgrounds/PlaygroundBeat.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace ui = platform::ui;
namespace fd = platform::foundation;
using ui::FontWeight;
using ui::VAlign;

namespace {

// The Pulse design's own palette: dark only, fixed values.
namespace LP {
using C = ui::Color;
constexpr C hex(std::uint32_t rgb) {
  return C::rgb(double((rgb >> 16) & 0xFF) / 255.0, double((rgb >> 8) & 0xFF) / 255.0, double(rgb & 0xFF) / 255.0);
}
inline constexpr C bg = LinearPulseDashboardView::background;
inline constexpr C surface = hex(0x0C0E12);
inline constexpr C surfaceHi = hex(0x111318);
inline constexpr C hairline = C::rgb(1, 1, 1, 0.06);
inline constexpr C divider = C::rgb(1, 1, 1, 0.035);
inline constexpr C text = hex(0xE6E6E7);
inline constexpr C textMuted = hex(0x8A8F98);
inline constexpr C textFaint = hex(0x62666D);
inline constexpr C textGhost = hex(0x3E4249);
inline constexpr C accent = hex(0x7D7FE8);
inline constexpr C success = hex(0x52D68B);
inline constexpr C warning = hex(0xF2994A);
inline constexpr C danger = hex(0xEB5757);
}  // namespace LP

struct StreamEvent {
  std::string relative;
  std::string device;
  std::string model;
  double latencyMs = 0;
  bool ok = true;
};

// The newest 30 samples of all sessions; equal times keep session order, then sample order.
std::vector<StreamEvent> streamEvents(const std::vector<DashboardSession>& sessions, fd::Date now) {
  const auto pairs = newestInferenceSamples(sessions, kPulseFeedLimit);
  std::vector<StreamEvent> events;
  events.reserve(pairs.size());
  for (const auto& [session, sample] : pairs)
    events.push_back({.relative = fd::formatRelative(sample->timestamp, now, fd::RelativeUnitsStyle::shortUnits),
                      .device = session->device.name,
                      .model = sample->modelName.value_or("\u2014"),
                      .latencyMs = sample->latencyMs,
                      .ok = sample->latencyMs < 700});
  return events;
}

// A halo whose phase swings 0 -> 1 -> 0 forever, 2.4 s each way: a beat repaints the halo alone.
// Under reduce motion the phase rests at 0.5.
ui::View pulseHalo(const char* name, std::function<ui::View(double phase)> content) {
  return ui::View(playgrounds::PlaygroundBeat{
      .name = name, .animation = ui::Animation::easeInOut(2.4).repeatForever(true), .content = std::move(content)});
}

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string formatted(const char* format, double value) {
  char out[64];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

ui::View metaBadge(const char* label, std::int64_t value) {
  return ui::HStack(VAlign::center, 6,
                    {ui::Text(upper(label)).font(ui::Font::system(9, FontWeight::medium)).tracking(0.6).foreground(LP::textFaint),
                     ui::Text(std::to_string(value)).font(ui::Font::monospaced(11, FontWeight::medium)).foreground(LP::text)});
}

ui::View sectionHeader(const char* eyebrow, const char* title) {
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::Text(eyebrow).font(ui::Font::system(9, FontWeight::semibold)).tracking(1).foreground(LP::accent),
                     ui::Text(title).font(ui::Font::system(13, FontWeight::semibold)).foreground(LP::text)})
      .padding(20);
}

ui::View liveIndicator(bool live) {
  ui::Views layers;
  if (live)
    // Grows from 14 to 28 points while it fades.
    layers.push_back(pulseHalo("live halo", [](double phase) {
      return ui::Circle().stroke(LP::success.opacity(0.5), 1).frame(28, 28).scaleEffect((14 + 14 * phase) / 28).opacity(1 - phase);
    }));
  layers.push_back(ui::Circle().fill(live ? LP::success : LP::textGhost).frame(8, 8));
  return ui::ZStack(std::move(layers)).frame(28, 28);
}

ui::View topBar(const DashboardMetrics& m, bool live) {
  return ui::HStack(VAlign::center, 10,
                    {liveIndicator(live),
                     ui::Text("zolva").font(ui::Font::system(12, FontWeight::semibold)).foreground(LP::text),
                     ui::Text("/ pulse").font(ui::Font::system(12)).foreground(LP::textFaint), ui::Spacer(),
                     ui::HStack(VAlign::center, 14,
                                {metaBadge("traces", m.totalTraces), metaBadge("spans", m.totalSpans), metaBadge("agents", m.uniqueAgents),
                                 metaBadge("models", m.uniqueModels)})});
}

double ringShare(double a, double b) {
  if (!(b > 0)) return 0;
  const double q = a / b;
  return std::isnan(q) || q < 0 ? 0 : std::min(q, 1.0);
}

ui::View pulseRing(double progress, ui::Color color, double lineWidth, double radiusRatio) {
  return ui::GeometryReader([=](ui::Size size) {
    const double d = std::min(size.width, size.height) * radiusRatio;
    return ui::ZStack({ui::Circle().stroke(LP::hairline, ui::StrokeStyle{.lineWidth = lineWidth}),
                       ui::Circle().trim(0, progress).stroke(color, ui::StrokeStyle{.lineWidth = lineWidth, .lineCap = ui::LineCap::round}).rotationEffect(-90)})
        .frame(d, d)
        .frame(size.width, size.height);
  });
}

ui::View ringsStack(const DashboardMetrics& m) {
  // The three rings stand still under the beating halo: their pixels are kept rather than
  // stroked again on every frame of the beat.
  ui::View rings = ui::keptPicture(ui::ZStack({pulseRing(1, LP::textGhost.opacity(0.5), 1.5, 1.0),
                                               pulseRing(ringShare(m.p95Duration, m.p99Duration), LP::accent.opacity(0.45), 3, 0.82),
                                               pulseRing(ringShare(m.p50Duration, m.p99Duration), LP::accent, 6, 0.64)}),
                                   6);
  return ui::ZStack({rings,
                     // Its frame moves, not a scale: the damage of a frame is the halo's own square.
                     ui::GeometryReader([](ui::Size size) {
                       const double d = std::min(size.width, size.height);
                       return pulseHalo("ring halo", [d](double phase) {
                                const double ring = d * (0.64 + 0.18 * phase);
                                return ui::Circle().stroke(LP::accent, 2).frame(ring, ring).opacity((1 - phase) * 0.35);
                              })
                           .frame(size.width, size.height);
                     })});
}

ui::View percentileCell(const char* label, double seconds) {
  return ui::VStack(ui::HAlign::center, 4,
                    {ui::Text(upper(label)).font(ui::Font::system(9, FontWeight::medium)).tracking(0.8).foreground(LP::textFaint),
                     ui::Text(TraceFormatter::duration(seconds)).font(ui::Font::monospaced(16, FontWeight::medium)).foreground(LP::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity});
}

ui::View divider() { return ui::Rectangle().fill(LP::hairline).frame(1, 28); }

// The name over the value: three chips share 380 points, too little for both on one line.
ui::View domainChip(const char* name, const std::string& value, ui::Color color) {
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::HStack(VAlign::center, 8,
                                {ui::Circle().fill(color).frame(5, 5),
                                 ui::Text(name).font(ui::Font::system(10, FontWeight::medium)).foreground(LP::textMuted).lineLimit(1)}),
                     ui::Text(value).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(LP::text).lineLimit(1)})
      .padding(ui::EdgeInsets{8, 10, 8, 10})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(ui::RoundedRectangle(6).fill(LP::surfaceHi))
      .overlay(ui::RoundedRectangle(6).strokeBorder(LP::hairline, 1));
}

ui::View rule() { return ui::Rectangle().fill(LP::hairline).frame(std::nullopt, 1).padding(ui::EdgeInsets{0, 20, 0, 20}); }

ui::View pulseCore(const DashboardMetrics& m) {
  ui::View readout = ui::VStack(
      ui::HAlign::center, 4,
      {ui::Text("p50").font(ui::Font::system(9, FontWeight::medium)).tracking(0.8).foreground(LP::textFaint),
       ui::Text(TraceFormatter::duration(m.p50Duration)).font(ui::Font::system(42, FontWeight::medium)).monospacedDigit().foreground(LP::text),
       ui::Text("TTFT " + TraceFormatter::duration(m.ttftP50)).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(LP::accent)});
  return ui::VStack(ui::HAlign::leading, 0,
                    {sectionHeader("PULSE CORE", "Inference latency"),
                     ui::ZStack({ringsStack(m).padding(40), readout}).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 320, .maxHeight = 320}),
                     rule(),
                     ui::HStack(VAlign::center, 0,
                                {percentileCell("p50", m.p50Duration), divider(), percentileCell("p95", m.p95Duration), divider(),
                                 percentileCell("p99", m.p99Duration)})
                         .padding(20),
                     rule(),
                     ui::HStack(VAlign::center, 8,
                                {domainChip("Pipeline", std::to_string(m.toolCallCount) + " calls", LP::success),
                                 domainChip("Performance", formatted("%.1f t/s", m.tokensPerSecondP50), LP::accent),
                                 domainChip("Hardware", formatted("%.0f%%", m.peakGPUPercent), LP::warning)})
                         .padding(20)})
      .background(LP::surface)
      .clipShape(ui::RoundedRectangle(12))
      .overlay(ui::RoundedRectangle(12).strokeBorder(LP::hairline, 1));
}

// Four fixed shares of the filled length, which is proportional to the latency up to 1200 ms.
ui::View latencyBar(double ms) {
  const double f = std::clamp(ms / 1200, 0.0, 1.0);
  return ui::GeometryReader([f](ui::Size size) {
    const double w = size.width;
    return ui::HStack(VAlign::center, 1,
                      {ui::Rectangle().fill(LP::textGhost).frame(0.18 * w * f, size.height),
                       ui::Rectangle().fill(LP::accent.opacity(0.5)).frame(0.28 * w * f, size.height),
                       ui::Rectangle().fill(LP::accent).frame(0.34 * w * f, size.height),
                       ui::Rectangle().fill(LP::warning).frame(0.20 * w * f, size.height), ui::Spacer(0)})
        .clipShape(ui::RoundedRectangle(3))
        .overlay(ui::RoundedRectangle(3).fill(LP::hairline).frame(std::nullopt, 1), ui::Alignment::bottom())
        .frame(w, size.height);
  });
}

ui::View streamRow(const StreamEvent& event) {
  return ui::HStack(VAlign::center, 12,
                    {ui::Text(event.relative).font(ui::Font::monospaced(10, FontWeight::medium)).foreground(LP::textFaint).lineLimit(1)
                         .frame(76, std::nullopt, ui::Alignment::leading()),  // room for "14 min. ago"
                     ui::Circle().fill(event.ok ? LP::success : LP::danger).frame(6, 6),
                     ui::VStack(ui::HAlign::leading, 2,
                                {ui::Text(event.device).font(ui::Font::system(12, FontWeight::medium)).foreground(LP::text).lineLimit(1),
                                 ui::Text(event.model).font(ui::Font::monospaced(10)).foreground(LP::textFaint).lineLimit(1)})
                         .frame(190, std::nullopt, ui::Alignment::leading()),
                     latencyBar(event.latencyMs).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 18, .maxHeight = 18}),
                     ui::Text(formatted("%.0f ms", event.latencyMs)).font(ui::Font::monospaced(11, FontWeight::medium)).foreground(LP::text)
                         .frame(60, std::nullopt, ui::Alignment::trailing())})
      .padding(ui::EdgeInsets{10, 16, 10, 16});
}

ui::View activityColumn(const std::vector<DashboardSession>& sessions) {
  auto events = std::make_shared<const std::vector<StreamEvent>>(streamEvents(sessions, playgrounds::PlaygroundClock::now()));
  ui::View pill = ui::HStack(VAlign::center, 6,
                             {ui::Circle().fill(LP::success).frame(5, 5),
                              ui::Text("streaming").font(ui::Font::system(10, FontWeight::medium)).foreground(LP::textMuted)})
                      .padding(ui::EdgeInsets{4, 8, 4, 8})
                      .background(ui::Capsule().fill(LP::surface))
                      .overlay(ui::Capsule().strokeBorder(LP::hairline, 1));
  ui::View list = ui::ScrollView(
      ui::LazyVStack(ui::HAlign::leading, 0,
                     {ui::ForEach(events->size(), [events](std::size_t i) {
                       ui::Views parts{streamRow((*events)[i])};
                       if (i + 1 < events->size()) parts.push_back(ui::Rectangle().fill(LP::divider).frame(std::nullopt, 1));
                       return ui::VStack(ui::HAlign::leading, 0, std::move(parts));
                     })}),
      ui::ScrollAxes::vertical, false);
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack(VAlign::center, {sectionHeader("ACTIVITY STREAM", "Live inference feed"), ui::Spacer(), pill}),
                     list.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
                         .background(LP::surface)
                         .clipShape(ui::RoundedRectangle(12))
                         .overlay(ui::RoundedRectangle(12).strokeBorder(LP::hairline, 1))});
}

ui::View footerKPI(const char* label, const std::string& value, ui::Color dot) {
  return ui::HStack(VAlign::center, 8,
                    {ui::Circle().fill(dot).frame(5, 5),
                     ui::Text(upper(label)).font(ui::Font::system(9, FontWeight::medium)).tracking(0.6).foreground(LP::textFaint),
                     ui::Text(value).font(ui::Font::monospaced(11, FontWeight::medium)).foreground(LP::text)});
}

ui::View footerStrip(const DashboardMetrics& m) {
  return ui::HStack(VAlign::center, 22,
                    {footerKPI("error rate", TraceFormatter::errorRate(m.errorRate), m.errorRate > 0 ? LP::warning : LP::success),
                     footerKPI("anomalies", std::to_string(m.anomalyCount), m.anomalyCount >= 1 ? LP::warning : LP::textMuted),
                     footerKPI("stalled tokens", std::to_string(m.stalledTokenCount), m.stalledTokenCount >= 1 ? LP::warning : LP::textMuted),
                     ui::Spacer(), footerKPI("peak gpu", formatted("%.0f%%", m.peakGPUPercent), LP::accent),
                     footerKPI("peak memory", formatted("%.0f MB", m.peakMemoryMB), LP::accent),
                     footerKPI("ane p50", formatted("%.1f ms", m.aneHardwareExecutionP50 * 1000), LP::accent)});
}

}  // namespace

ui::View LinearPulseDashboardView::body(ui::Context&) const {
  if (bodyCount) ++*bodyCount;
  return ui::VStack(ui::HAlign::center, 0,
                    {topBar(metrics, receiverLive).padding(ui::EdgeInsets{14, 28, 14, 28}),
                     ui::Rectangle().fill(LP::hairline).frame(std::nullopt, 1),
                     ui::HStack(VAlign::top, 16, {pulseCore(metrics).frame(420, std::nullopt), activityColumn(sessions)})
                         .padding(24)
                         .frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::top()}),
                     ui::Spacer(0),
                     footerStrip(metrics)
                         .padding(ui::EdgeInsets{14, 28, 14, 28})
                         .overlay(ui::Rectangle().fill(LP::hairline).frame(std::nullopt, 1), ui::Alignment::top())})
      .background(LP::bg);
}

}  // namespace skorvel
