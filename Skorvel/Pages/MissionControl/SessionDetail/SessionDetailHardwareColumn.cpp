// The hardware column: the health verdict, ANE, GPU and CPU peaks with bars, thermal state,
// throttling and the ANE probe. Also the column header and the peer row other columns use.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"

namespace skorvel::sessiondetail {

namespace {

using Format = SessionDetailFormat;

ui::Color levelColor(SessionHardwareHealthLevel l) {
  switch (l) {
    case SessionHardwareHealthLevel::good: return tok::good;
    case SessionHardwareHealthLevel::needsAttention: return tok::amber;
    case SessionHardwareHealthLevel::alert: return tok::critical;
  }
  return tok::amber;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string formatMetric(const SessionHardwareMetricSummary& m, const std::string& unit) {
  if (!m.peak) return std::string(Format::emDash);
  if (unit == "%") {
    auto n = Format::wholeNumber(*m.peak);
    return n ? fmt::format("{}%", *n) : std::string(Format::emDash);
  }
  const std::string v = Format::fixed(*m.peak, 1);
  return v == Format::emDash ? v : v + unit;
}

std::string samplesText(std::int64_t n) { return fmt::format("{} sample{}", n, n == 1 ? "" : "s"); }

std::string aneDetail(const SessionHardwareSummary& s) {
  if (s.aneHostOverheadMilliseconds.peak) {
    const std::string v = Format::fixed(*s.aneHostOverheadMilliseconds.peak, 1);
    return v == Format::emDash ? v : "host " + v + "ms";
  }
  if (s.aneExecutionMilliseconds.sampleCount < 1) return "not captured";
  return samplesText(s.aneExecutionMilliseconds.sampleCount);
}

ui::View metricRow(const std::string& label, const std::string& value, const std::string& detail, double fraction, ui::Color tint) {
  ui::View bar = ui::GeometryReader([fraction, tint](ui::Size size) {
                   return ui::ZStack(ui::Alignment::leading(),
                                     {ui::Rectangle().fill(tok::ruleFaint),
                                      ui::Rectangle().fill(tint).frame(std::max(size.width * fraction, 2.0), 7)});
                 }).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 7, .maxHeight = 7});
  return ui::VStack(ui::HAlign::leading, 5,
                    {ui::HStack(ui::VAlign::firstTextBaseline, 8,
                                {ui::Text(label).font(tok::labelFont()).tracking(1).foreground(tok::textFaint).frame(34, std::nullopt, ui::Alignment::leading()),
                                 ui::Text(value).font(tok::mono(11, ui::FontWeight::semibold)).monospacedDigit().foreground(tok::text), ui::Spacer(4),
                                 ui::Text(detail).font(tok::microFont()).tracking(0.5).foreground(tok::textGhost).lineLimit(1)}),
                     bar});
}

double fractionOf(const SessionHardwareMetricSummary& m, double full) {
  if (!m.peak || !std::isfinite(*m.peak)) return m.peak && *m.peak > 0 ? 1 : 0;
  return std::clamp(*m.peak / full, 0.0, 1.0);
}

ui::View hardwareSection(const std::string& label, ui::View content) {
  return ui::VStack(ui::HAlign::leading, 8, {ui::Text(label).font(tok::labelFont()).tracking(1.5).foreground(tok::textMuted), content});
}

ui::View healthCard(const SessionHardwareHealth& h) {
  const ui::Color c = levelColor(h.level);
  return ui::VStack(ui::HAlign::leading, 8,
                    {ui::HStack(ui::VAlign::firstTextBaseline, 8,
                                {ui::Circle().fill(c).frame(7, 7), ui::Text(std::string(rawValue(h.level))).font(tok::labelFont()).tracking(1.4).foreground(c),
                                 ui::Spacer(), ui::Text("session").font(tok::microFont()).tracking(0.8).foreground(tok::textGhost)}),
                     ui::Text(h.reason).font(tok::bodyFont()).foreground(tok::text).fixedSize(false, true)})
      .padding(10)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(c.opacity(0.08), ui::RoundedRectangle(4))
      .overlay(ui::RoundedRectangle(4).strokeBorder(c.opacity(0.36), 1));
}

}  // namespace

ui::View columnHeader(const std::string& label, const std::string& subtitle) {
  return ui::HStack(ui::VAlign::firstTextBaseline,
                    {ui::Text(label).font(tok::labelFont()).tracking(1.6).foreground(tok::textMuted), ui::Spacer(),
                     ui::Text(subtitle).font(tok::microFont()).tracking(0.8).foreground(tok::textGhost)})
      .padding(ui::EdgeInsets{14, 18, 10, 18});
}

ui::View peerRow(const std::string& label, const std::string& value, const std::string& own) {
  return ui::HStack(ui::VAlign::firstTextBaseline, 8,
                    {ui::Text(label).font(tok::labelFont()).tracking(1).foreground(tok::textFaint).frame(64, std::nullopt, ui::Alignment::leading()),
                     ui::Text(value).font(tok::mono(10)).foreground(tok::textPrimary).frame(64, std::nullopt, ui::Alignment::leading()), ui::Spacer(4),
                     ui::Text(own).font(tok::mono(10, ui::FontWeight::semibold)).foreground(tok::text)});
}

ui::View hardwareColumn(const Frame& f) {
  const auto& h = f.model.hardwareSummary;
  const std::string throttle = h.throttledSeconds > 0 ? Format::fixed(h.throttledSeconds, 1) + "s" : "0s";
  ui::View utilization = ui::VStack(
      ui::HAlign::leading, 10,
      {metricRow("ANE", formatMetric(h.aneExecutionMilliseconds, "ms"), aneDetail(h), fractionOf(h.aneExecutionMilliseconds, 40), tok::cyan),
       metricRow("GPU", formatMetric(h.gpuPercent, "%"), samplesText(h.gpuPercent.sampleCount), fractionOf(h.gpuPercent, 100), tok::amber),
       metricRow("CPU", formatMetric(h.cpuPercent, "%"), h.cpuPercent.sampleCount ? samplesText(h.cpuPercent.sampleCount) : "not captured",
                 fractionOf(h.cpuPercent, 100), tok::good)});
  ui::View thermal = ui::VStack(ui::HAlign::leading, 6,
                                {peerRow("STATE", h.thermalState.value_or(std::string(Format::emDash)),
                                         "peak " + h.thermalPeakState.value_or(std::string(Format::emDash))),
                                 peerRow("THROTTLE", throttle, h.aneProbeStatus.value_or("probe \u2014"))});
  ui::View content = ui::VStack(ui::HAlign::leading, 14, {healthCard(h.health), hardwareSection("UTILIZATION", utilization), hardwareSection("THERMAL", thermal)})
                         .padding(ui::EdgeInsets{0, 18, 18, 18});
  return ui::VStack(ui::HAlign::leading, 0,
                    {columnHeader("HARDWARE", lower(rawValue(h.health.level))), ui::ScrollView(content, ui::ScrollAxes::vertical, false)});
}

}  // namespace skorvel::sessiondetail
