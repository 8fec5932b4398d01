#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardMissionControlView.h"

#include <algorithm>
#include <cstdio>

#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = Zolva::Color;
using namespace linearboard;

namespace {

constexpr ui::Color kBlurple = colorFromHex(0x5E6AD2u);
constexpr ui::Color kBlurpleSoft = kBlurple.opacity(0.18);
constexpr ui::Font kMonoBody{11, ui::FontWeight::regular, ui::FontDesign::monospaced};
constexpr ui::Font kMonoValue{13, ui::FontWeight::medium, ui::FontDesign::monospaced};

std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

ui::Color accent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View rule() { return ui::Fill(C::borderSubtle).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }

ui::View boardBrandMark() {
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::RoundedRectangle(2).fill(kBlurple).frame(10, 10),
                        ui::Text("BOARD").font(Zolva::Font::labelXs).tracking(0.8).foreground(C::text),
                    })
      .accessibilityCombine()
      .accessibilityLabel("Mission control board");
}

ui::View boardDeltaView(double delta, bool seconds) {
  const auto look = boardDelta(delta, true, seconds);
  const ui::Color color = look.tone == DeltaTone::faint ? C::textFaint : look.tone == DeltaTone::good ? C::success : C::error;
  return ui::Text(look.text)
      .font(ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced))
      .foreground(color)
      .accessibilityLabel(look.accessibilityLabel);
}

ui::View compactCell(std::string label, std::string value, std::optional<double> delta, std::optional<std::string> subtitle,
                     std::optional<ui::Color> accentColor, bool deltaInSeconds = false) {
  ui::Views line{ui::Text(value).font(kMonoValue).foreground(accentColor.value_or(C::text))};
  if (delta) line.push_back(boardDeltaView(*delta, deltaInSeconds));
  if (subtitle) line.push_back(ui::Text(*subtitle).font(Zolva::Font::labelXs).foreground(C::textFaint));
  const std::string spoken = label + " " + value;
  return ui::VStack(ui::HAlign::leading, 2, {
                        ui::Text(std::move(label)).font(Zolva::Font::labelXs).tracking(0.8).foreground(C::textFaint),
                        ui::HStack(ui::VAlign::firstTextBaseline, 4, std::move(line)),
                    })
      .fixedSize(true, false)
      .accessibilityCombine()
      .accessibilityLabel(spoken);
}

ui::View receiverIndicator(bool live) {
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::Circle().fill(live ? C::success : C::textGhost).frame(6, 6),
                        ui::Text(live ? "LIVE" : "OFF").font(Zolva::Font::labelXs).tracking(0.8).foreground(C::textMuted),
                    })
      .padding(6, 2)
      .background(ui::RoundedRectangle(3).stroke(C::borderSubtle, 1))
      .accessibilityCombine()
      .accessibilityLabel(live ? "Receiver live" : "Receiver offline");
}

ui::View topStrip(const MissionControlMetrics& m, std::size_t notableCount, bool receiverLive) {
  const bool anyCritical = std::any_of(m.activeIncidents.begin(), m.activeIncidents.end(), [](const Incident& i) {
    return i.severity == Incident::IncidentSeverity::critical;
  });
  const auto& fleet = m.fleetCoverage;
  const double share = fleet.deployedDevices < 1 ? 0 : double(fleet.reportingDevices) / double(fleet.deployedDevices) * 100;
  return ui::HStack(ui::VAlign::center, 16, {
                        boardBrandMark(),
                        ui::Color_(ui::Color::clear()).frame(1, 20).overlay(ui::Fill(C::borderSubtle)),
                        compactCell("ERROR RATE", formatted("%.1f%%", m.errorRate * 100), m.errorRateDelta, std::nullopt, std::nullopt),
                        compactCell("TTFT P50", formatSeconds(m.ttftP50), m.ttftP50Delta.value_or(0), std::nullopt, std::nullopt, true),
                        compactCell("E2E P50", formatSeconds(m.e2eP50), m.e2eP50Delta.value_or(0), std::nullopt, std::nullopt, true),
                        compactCell("INCIDENTS", std::to_string(m.activeIncidents.size()), std::nullopt, std::nullopt,
                                    anyCritical ? C::error : C::warning),
                        compactCell("FLEET", std::to_string(fleet.reportingDevices) + "/" + std::to_string(fleet.deployedDevices),
                                    std::nullopt, formatted("%.1f%%", share), std::nullopt),
                        compactCell("NOTABLE", std::to_string(notableCount), std::nullopt, std::nullopt, kBlurple),
                        ui::Spacer(0),
                        receiverIndicator(receiverLive),
                    })
      .padding(ui::Edges::horizontal(), 16)
      .frame(std::nullopt, 52)
      .background(ui::Fill(C::surface0));
}

// --- Card ---

ui::View runtimeChip(TraceRuntimeFilter runtime) {
  const std::string title(TraceRuntimeFilters::title(runtime));
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::Circle().fill(accent(runtime)).frame(5, 5),
                        ui::Text(title).font(ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced)).foreground(C::textMuted),
                    })
      .padding(6, 2)
      .background(ui::RoundedRectangle(3).fill(C::surface2))
      .accessibilityCombine()
      .accessibilityLabel("Runtime " + title);
}

ui::View deviceClassChip(DeviceClass deviceClass) {
  const std::string label(deviceClassLabel(deviceClass));
  std::string chip = label;
  for (char& c : chip)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ui::Text(chip)
      .font(Zolva::Font::labelXs)
      .tracking(0.8)
      .foreground(C::textFaint)
      .padding(5, 1)
      .background(ui::RoundedRectangle(2).stroke(C::borderSubtle, 1))
      .accessibilityLabel("Device class " + label);
}

ui::View latencySparkline(const SessionSummary& session, std::int64_t errors) {
  const auto samples = makeSamples(session.id(), session.e2e);
  auto color = [errors](double v) {
    if (errors > 2) return C::error.opacity(0.85);
    if (errors > 0) return C::warning.opacity(0.85);
    return v > 0.75 ? C::textMuted : C::textFaint;
  };
  return ui::GeometryReader([samples, color](ui::Size size) {
           const double n = static_cast<double>(samples.size());
           const double width = std::max((size.width - 2 * (n - 1)) / n, 2.0);
           ui::Views bars;
           for (std::size_t i = 0; i < samples.size(); ++i)
             bars.push_back(ui::Capsule().fill(color(samples[i])).frame(width, std::max(size.height * samples[i], 2.0)).id(
                 static_cast<std::uint64_t>(i)));
           return ui::HStack(ui::VAlign::bottom, 2, std::move(bars))
               .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::bottomLeading()});
         })
      .accessibilityHidden();
}

ui::View errorPill(std::int64_t errors) {
  const ui::Color foreground = errors == 0 ? kBlurple : errors > 2 ? C::error : C::warning;
  const ui::Color background = errors == 0 ? kBlurpleSoft : errors > 2 ? C::errorBg : C::warningBg;
  auto shape = ui::RoundedRectangle(3);
  return ui::Text(errorPillText(errors))
      .font(ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced))
      .foreground(foreground)
      .padding(6, 2)
      .background(shape.fill(background))
      .overlay(shape.stroke(foreground.opacity(0.35), 1))
      .accessibilityLabel(errors != 0 ? std::to_string(errors) + " errors" : "No errors");
}

ui::View boardCard(const SessionSummary& session, Date now) {
  // A negative count is shown as no errors.
  const std::int64_t errors = std::max<std::int64_t>(session.errorCount, 0);
  auto shape = ui::RoundedRectangle(6);
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::HStack(ui::VAlign::center, 4, {
                                       ui::Circle().fill(accent(session.runtime)).frame(6, 6),
                                       ui::Text(session.deviceName)
                                           .font(Zolva::Font::bodyMedium)
                                           .foreground(C::text)
                                           .lineLimit(1)
                                           .truncationMode(ui::TruncationMode::tail).cutsOnPurpose(),
                                       ui::Spacer(0),
                                       deviceClassChip(session.deviceClass),
                                   }),
                        ui::HStack(ui::VAlign::center, 4, {
                                       runtimeChip(session.runtime),
                                       ui::Text("\u00b7").font(Zolva::Font::labelXs).foreground(C::textGhost),
                                       ui::Text(std::to_string(session.spanCount) + " spans").font(Zolva::Font::labelXs).foreground(C::textMuted),
                                       ui::Spacer(0),
                                       ui::Text(ageString(session.timestamp, now))
                                           .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                           .foreground(C::textFaint),
                                   }),
                        ui::HStack(ui::VAlign::center, 6, {
                                       latencySparkline(session, errors).frame(std::nullopt, 14).frame(
                                           ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                       ui::Text(latencyLabel(session.e2e)).font(kMonoBody).foreground(C::textMuted),
                                   }),
                        ui::HStack(ui::VAlign::center, {ui::Spacer(0), errorPill(errors)}),
                    })
      .padding(12)
      .background(shape.fill(C::surface1))
      .overlay(shape.stroke(C::borderSubtle, 1))
      .accessibilityCombine()
      .accessibilityLabel(session.deviceName + ", " + std::string(TraceRuntimeFilters::title(session.runtime)) + ", " +
                          std::to_string(session.spanCount) + " spans, " + std::to_string(errors) + " errors")
      // The latency and the pill, which the label leaves out, as its value.
      .accessibilityValue(latencyLabel(session.e2e) + " \u00b7 " + errorPillText(errors));
}

ui::Color laneDot(Lane lane) {
  switch (lane) {
    case Lane::live: return C::success;
    case Lane::degraded: return C::warning;
    case Lane::failed: return C::error;
    case Lane::resolved: return C::textFaint;
  }
  return C::textFaint;
}

ui::View laneColumn(Lane lane, const std::vector<SessionSummary>& sessions, Date now) {
  std::string title(rawValue(lane));
  for (char& c : title)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  auto header = ui::HStack(ui::VAlign::center, 6, {
                               ui::Circle().fill(laneDot(lane)).frame(8, 8),
                               ui::VStack(ui::HAlign::leading, 0, {
                                              ui::Text(title).font(ui::Font::system(11, ui::FontWeight::semibold)).tracking(0.8).foreground(C::text),
                                              ui::Text(std::string(caption(lane))).font(Zolva::Font::labelXs).foreground(C::textFaint),
                                          }),
                               ui::Spacer(0),
                               ui::Text(std::to_string(sessions.size()))
                                   .font(ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                                   .foreground(C::textMuted)
                                   .padding(6, 2)
                                   .background(ui::RoundedRectangle(3).fill(C::surface2)),
                           })
                    .padding(12, 10)
                    .background(ui::Fill(C::surface0))
                    .accessibilityCombine()
                    .accessibilityLabel(std::string(rawValue(lane)) + " lane, " + std::to_string(sessions.size()) + " sessions")
                    .accessibilityValue(std::string(caption(lane)));
  ui::Views cards;
  if (sessions.empty()) {
    cards.push_back(ui::VStack(ui::HAlign::center, 4, {
                                   ui::Text("\u2014").font(ui::Font::system(18, ui::FontWeight::light, ui::FontDesign::monospaced)).foreground(C::textGhost),
                                   ui::Text("No sessions").font(Zolva::Font::labelXs).tracking(0.8).foreground(C::textFaint),
                               })
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                        .padding(ui::Edges::vertical(), 16));
  } else {
    for (const auto& session : sessions) cards.push_back(boardCard(session, now).id(session.id()));
  }
  return ui::VStack(ui::HAlign::center, 0, {
                        header,
                        rule(),
                        ui::ScrollView(ui::VStack(ui::HAlign::center, 6, std::move(cards)).padding(ui::Edges::horizontal(), 12).padding(ui::Edges::vertical(), 12),
                                       ui::ScrollAxes::vertical, false),
                    });
}

}  // namespace

ui::View LinearBoardMissionControlView::body(ui::Context&) const {
  static const MissionControlMetrics kEmpty;
  static const std::vector<SessionSummary> kNone;
  const auto& m = metrics ? *metrics : kEmpty;
  const Date now = playgrounds::PlaygroundClock::now();
  const auto lanes = laneBuckets(sessions ? *sessions : kNone, now);
  ui::Views columns;
  for (Lane lane : kAllLanes)
    columns.push_back(laneColumn(lane, lanes[static_cast<std::size_t>(lane)], now)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
                          .background(ui::Fill(C::bg)));
  return ui::VStack(ui::HAlign::center, 0, {
                        topStrip(m, notable ? notable->size() : 0, receiverLive),
                        rule(),
                        ui::HStack(ui::VAlign::center, 1, std::move(columns))
                            .background(ui::Fill(C::borderSubtle))
                            .frame(ui::FrameBounds{.maxHeight = ui::infinity}),
                    })
      .background(ui::Fill(C::bg));
}

}  // namespace skorvel
