// The Classic dashboard's right panel: the live context header, the newest session, the hardware
// meters and the fixed activity feed.
#include "Skorvel/Playgrounds/Dashboard/LinearDashboardScope.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::classic {

namespace {

// A plain C string converts implicitly to std::string, which the assignments and the conditional
// in liveSessionCard rely on; a string_view would not.
constexpr const char* kDash = "\u2014";

ui::View liveStat(const std::string& label, const std::string& value) {
  return ui::HStack({styledText(label, LinearType::meta, LinearPalette::textMuted), ui::Spacer(),
                     styledText(value, LinearType::mono, LinearPalette::text).monospacedDigit().lineLimit(1)});
}

// The fraction is worked out once and drives the bar's colour, its width and its animation, so the
// three can't disagree. The text shows the unclamped value.
ui::View meterRow(const Meter& meter) {
  const double fraction = meterFraction(meter.value, meter.maxValue);
  const ui::Color color = meterColor(fraction);
  ui::View labelRow = ui::HStack(ui::VAlign::center, 6,
                                 {symbolImage(meter.icon, 10).foreground(LinearPalette::textFaint),
                                  styledText(meter.label, LinearType::bodyEm, LinearPalette::text), ui::Spacer(),
                                  styledText(meterText(meter.value, meter.unit), LinearType::mono, LinearPalette::textMuted)
                                      .monospacedDigit()});
  // The bar's width is known only at layout, so the reader turns the fraction into points there:
  // 0.8 of a 200-point row is 160. Fraction and colour are captured by copy, so the callback
  // doesn't depend on this function's locals. The outer frame holds the height at 3.
  ui::View bar = ui::GeometryReader([=](ui::Size size) {
                   return ui::ZStack(ui::Alignment::leading(),
                                     {ui::Capsule().fill(LinearPalette::hairline).frame(size.width, 3),
                                      ui::Capsule().fill(color).frame(size.width * fraction, 3)})
                       .frame(size.width, size.height, ui::Alignment::leading())
                       .animation(ui::Animation::easeOut(0.6), ui::AnyValue(fraction));
                 }).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 3, .maxHeight = 3});
  return ui::VStack(ui::HAlign::leading, 6, {labelRow, bar});
}

ui::View activityItem(const ActivityItem& item) {
  // One tone colours both the icon and, at 12% opacity, the disc behind it.
  const ui::Color tone = LinearStatusPill::color(item.tone);
  return ui::HStack(ui::VAlign::top, 12,
                    {ui::ZStack({dot(20, tone.opacity(0.12)), symbolImage(item.icon, 9, ui::FontWeight::bold).foreground(tone)}),
                     ui::VStack(ui::HAlign::leading, 2,
                                {styledText(item.title, LinearType::body, LinearPalette::text).lineLimit(2).fixedSize(false, true),
                                 styledText(item.timestamp, LinearType::monoSm, LinearPalette::textFaint).monospacedDigit()})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})})
      .padding(ui::EdgeInsets{.top = 8, .leading = 0, .bottom = 8, .trailing = 0});
}

}  // namespace

ui::View LinearDashboardScope::contextHeader() const {
  return ui::HStack({ui::View(LinearEyebrow{.text = "Live Context", .color = LinearPalette::textFaint}), ui::Spacer(),
                     ui::View(LinearIconButton{.systemName = "sidebar.right", .size = 12})});
}

ui::View LinearDashboardScope::liveSessionCard() const {
  // The front entry is taken as the newest, so the list must be ordered newest first. The pointer
  // refers into that list and is used only within this call; it is null when there are no
  // sessions, and each use below checks for that.
  const DashboardSession* newest = s.sessions.empty() ? nullptr : &s.sessions.front();
  const std::string name = newest ? newest->device.name : "No active session";
  // The session is tested before its version, so a missing session and a missing version both end
  // in the dash.
  const std::string os = newest && newest->device.osVersion ? *newest->device.osVersion : kDash;
  ui::View badge = ui::ZStack({dot(36, LinearPalette::accent.opacity(0.15)),
                               symbolImage("iphone.gen3", 16).foreground(LinearPalette::accent)});
  // The pill follows receiverIsLive alone, not the session, so "Live" can stand beside "No active
  // session" while the receiver waits for a first one.
  ui::View device = ui::HStack(
      ui::VAlign::center, 10,
      {badge,
       ui::VStack(ui::HAlign::leading, 2,
                  {styledText(name, LinearType::bodyEm, LinearPalette::text).lineLimit(1),
                   styledText(os, LinearType::meta, LinearPalette::textFaint).lineLimit(1)}),
       ui::Spacer(),
       ui::View(receiverIsLive ? LinearStatusPill{.label = "Live", .tone = LinearStatusPill::Tone::nominal}
                               : LinearStatusPill{.label = "Idle", .tone = LinearStatusPill::Tone::neutral})});
  // Keeps the dash both when there is no session and when none of its samples names a model.
  std::string model = kDash;
  if (newest)
    if (auto first = firstModelName(*newest)) model = *first;
  const std::int64_t calls = newest ? newest->summary().totalInferenceCalls : 0;
  // Model and calls describe the newest session, while latency and throughput come from the
  // dashboard's metrics. With no session the first two read as a dash and 0, but the last two can
  // still show figures.
  ui::View figures = ui::VStack(ui::HAlign::center, 8,
                                {liveStat("Model", model), liveStat("Calls", std::to_string(calls)),
                                 liveStat("Median latency", TraceFormatter::duration(s.metrics.p50Duration)),
                                 liveStat("Throughput", throughputText(s.metrics.tokensPerSecondP50, true))});
  return spotlightCard(ui::VStack(ui::HAlign::leading, 12, {device, LinearDivider{}, figures}).padding(16), 12, 0.065);
}

ui::View LinearDashboardScope::hardwarePanel() const {
  ui::Views meters;
  // Rows follow the order hardwareMeters returns, so a meter added there appears here without
  // further changes.
  for (const auto& meter : hardwareMeters(s.metrics)) meters.push_back(meterRow(meter));
  return spotlightCard(ui::VStack(ui::HAlign::leading, 12,
                                  {ui::View(LinearSectionHeader{.title = "Hardware", .subtitle = "peak utilization"}),
                                   ui::VStack(ui::HAlign::center, 12, std::move(meters))})
                           .padding(16),
                       12, 0.065);
}

ui::View LinearDashboardScope::activityFeed() const {
  const auto& items = syntheticActivity();
  ui::Views rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    rows.push_back(activityItem(items[i]));
    // Dividers go only between rows: five items give five rows and four dividers. Comparing i + 1
    // with the size, instead of i with size minus 1, avoids unsigned wraparound on an empty list.
    if (i + 1 < items.size()) rows.push_back(ui::View(LinearDivider{}).padding(ui::Edge::leading, 24));
  }
  // The rows stack with no spacing because each activityItem already pads itself by 8 above and
  // below.
  return spotlightCard(ui::VStack(ui::HAlign::leading, 12,
                                  {ui::View(LinearSectionHeader{.title = "Recent activity", .subtitle = "Last 10 events"}),
                                   ui::VStack(ui::HAlign::center, 0, std::move(rows))})
                           .padding(16),
                       12, 0.065);
}

}  // namespace skorvel::classic
