#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxMissionControlView.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <set>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/LinearBoard/LinearBoardModel.h"
#include "Skorvel/Playgrounds/MissionControl/LinearInbox/LinearInboxModel.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = Zolva::Color;
using namespace linearinbox;

namespace {

constexpr ui::Color kBlurple = colorFromHex(0x5E6AD2u);
constexpr ui::Color kBlurpleSoft = kBlurple.opacity(0.16);
constexpr ui::Font kMonoCaption{10, ui::FontWeight::medium, ui::FontDesign::monospaced};
constexpr ui::Font kMonoBody{11, ui::FontWeight::regular, ui::FontDesign::monospaced};

std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

ui::Color toneColor(Tone tone) {
  switch (tone) {
    case Tone::faint: return C::textFaint;
    case Tone::ghost: return C::textGhost;
    case Tone::muted: return C::textMuted;
    case Tone::plain: return C::text;
    case Tone::warning: return C::warning;
    case Tone::error: return C::error;
  }
  return C::text;
}

ui::Color accent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View separator() { return ui::Fill(C::borderSubtle).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }
ui::View railSeparator() { return ui::Fill(C::borderSubtle).frame(1, 20); }

// A column: a fixed width with its alignment, or the rest of the row; 4 points either side.
ui::View columnCell(ui::View content, std::optional<double> width, ui::HAlign align) {
  const ui::Alignment alignment{align, ui::VAlign::center};
  if (!width) return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = alignment}).padding(ui::Edges::horizontal(), 4);
  return content.frame(ui::FrameBounds{.minWidth = *width, .maxWidth = *width, .alignment = alignment}).padding(ui::Edges::horizontal(), 4);
}

// A latency delta (`seconds`) reads in milliseconds, the unit the fleet model carries.
ui::View deltaChip(double delta, bool invert, bool seconds) {
  const double size = std::abs(delta);
  const bool up = delta >= 0;
  const std::string magnitude = linearboard::deltaMagnitude(delta, seconds);
  const ui::Color color = size < 0.0001 ? C::textFaint : (up != invert ? C::success : C::error);
  const ui::Font font = ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced);
  return ui::HStack(ui::VAlign::center, 1, {
                        ui::Text(size < 0.0001 ? "\u00b7" : up ? "\u25B2" : "\u25BC").font(font),
                        ui::Text(magnitude).font(font),
                    })
      .foreground(color)
      .accessibilityCombine()
      .accessibilityLabel(std::string("Delta ") + (up ? "up" : "down") + " " + magnitude);
}

ui::View railCell(std::string label, std::string value, std::optional<double> delta, ui::View trailing = ui::EmptyView(),
                  bool deltaInSeconds = false) {
  ui::Views items{ui::VStack(ui::HAlign::leading, 1, {
                                 ui::Text(std::move(label)).font(Zolva::Font::labelXs).tracking(0.8).foreground(C::textFaint),
                                 ui::Text(std::move(value)).font(kMonoBody).foreground(C::text),
                             })};
  if (delta && std::isfinite(*delta)) items.push_back(deltaChip(*delta, true, deltaInSeconds));
  items.push_back(std::move(trailing));
  return ui::HStack(ui::VAlign::center, 6, std::move(items)).fixedSize(true, false);
}

ui::View metricRail(const MissionControlMetrics& m, bool receiverLive) {
  const auto& fleet = m.fleetCoverage;
  const double share = fleet.deployedDevices < 1 ? 0 : double(fleet.reportingDevices) / double(fleet.deployedDevices) * 100;
  const bool anyCritical = std::any_of(m.activeIncidents.begin(), m.activeIncidents.end(), [](const Incident& i) {
    return i.severity == Incident::IncidentSeverity::critical;
  });
  const std::string receiverText = receiverLive ? "RECEIVER LIVE" : "RECEIVER OFF";
  return ui::HStack(ui::VAlign::center, 16, {
                        ui::HStack(ui::VAlign::center, 4, {
                                       ui::RoundedRectangle(2).fill(kBlurple).frame(10, 10),
                                       ui::Text("INBOX").font(Zolva::Font::labelXs).tracking(0.8).foreground(C::text),
                                   })
                            .accessibilityCombine()
                            .accessibilityLabel("Mission control inbox"),
                        railCell("ERROR RATE", formatted("%.1f%%", m.errorRate * 100), m.errorRateDelta),
                        railSeparator(),
                        railCell("TTFT P50", formatSeconds(m.ttftP50), m.ttftP50Delta.value_or(0), ui::EmptyView(), true),
                        railSeparator(),
                        railCell("E2E P50", formatSeconds(m.e2eP50), m.e2eP50Delta.value_or(0), ui::EmptyView(), true),
                        railSeparator(),
                        railCell("FLEET", std::to_string(fleet.reportingDevices) + "/" + std::to_string(fleet.deployedDevices),
                                 std::nullopt,
                                 ui::Text(formatted("%.1f%%", share)).font(Zolva::Font::labelXs).foreground(C::textMuted)),
                        railSeparator(),
                        railCell("INCIDENTS", std::to_string(m.activeIncidents.size()), std::nullopt,
                                 ui::Circle().fill(anyCritical ? C::error : C::warning).frame(6, 6).accessibilityHidden()),
                        ui::Spacer(),
                        ui::HStack(ui::VAlign::center, 4, {
                                       ui::Circle().fill(receiverLive ? C::success : C::textGhost).frame(6, 6),
                                       ui::Text(receiverText).font(Zolva::Font::labelXs).tracking(0.8).foreground(C::textMuted),
                                   })
                            .accessibilityCombine()
                            .accessibilityLabel(receiverLive ? "Receiver live" : "Receiver offline")
                            .accessibilityValue(receiverText),
                    })
      .padding(ui::Edges::horizontal(), 16)
      .frame(std::nullopt, 40)
      .background(ui::Fill(C::surface0));
}

ui::View inboxHeader() {
  struct Column {
    const char* title;
    std::optional<double> width;
    ui::HAlign align;
  };
  const Column columns[] = {{"", 4, ui::HAlign::leading},       {"SEV", 32, ui::HAlign::leading},
                            {"RUNTIME", 110, ui::HAlign::leading}, {"DEVICE", std::nullopt, ui::HAlign::leading},
                            {"MODEL", 220, ui::HAlign::leading},   {"SPANS", 54, ui::HAlign::trailing},
                            {"TTFT", 64, ui::HAlign::trailing},    {"E2E", 64, ui::HAlign::trailing},
                            {"AGE", 60, ui::HAlign::trailing},     {"", 24, ui::HAlign::leading}};
  ui::Views cells;
  for (const auto& column : columns)
    cells.push_back(columnCell(ui::Text(column.title).font(Zolva::Font::labelXs).tracking(0.8).foreground(C::textFaint),
                               column.width, column.align));
  return ui::HStack(ui::VAlign::center, 0, std::move(cells))
      .padding(ui::Edges::horizontal(), 16)
      .frame(std::nullopt, 24)
      .background(ui::Fill(C::surface0));
}

ui::View severityPillView(std::int64_t errors) {
  const auto look = severityPill(errors);
  const ui::Color color = toneColor(look.tone);
  auto shape = ui::RoundedRectangle(2);
  return ui::Text(look.text)
      .font(ui::Font::system(9, ui::FontWeight::bold, ui::FontDesign::monospaced))
      .foreground(color)
      .frame(24, 16)
      .background(shape.fill(color.opacity(0.12)))
      .overlay(shape.stroke(color.opacity(0.35), 1))
      .accessibilityLabel(look.accessibilityLabel);
}

ui::View runtimeBadge(TraceRuntimeFilter runtime) {
  const std::string title(TraceRuntimeFilters::title(runtime));
  std::string upper = title;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ui::HStack(ui::VAlign::center, 5, {
                        ui::Circle().fill(accent(runtime)).frame(6, 6),
                        ui::Text(upper)
                            .font(ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                            .tracking(0.5)
                            .foreground(C::textMuted)
                            .lineLimit(1)
                            .truncationMode(ui::TruncationMode::tail).cutsOnPurpose(),
                    })
      .accessibilityCombine()
      .accessibilityLabel("Runtime " + title);
}

ui::View latencyView(std::optional<double> seconds) {
  const auto look = latencyLabel(seconds);
  return ui::Text(look.text).font(kMonoBody).foreground(toneColor(look.tone)).accessibilityLabel(look.accessibilityLabel);
}

ui::View inboxRow(const SessionSummary& session, bool isSelected, bool isNotable, Date now) {
  ui::Views device{
      ui::Image(deviceSymbol(session.deviceClass))
          .font(ui::Font::system(10, ui::FontWeight::semibold))
          .foreground(C::textFaint)
          .frame(14, std::nullopt)
          .accessibilityHidden(),
      ui::Text(session.deviceName).font(Zolva::Font::body).foreground(C::text).lineLimit(1).truncationMode(ui::TruncationMode::tail).cutsOnPurpose(),
  };
  if (isNotable)
    device.push_back(ui::Text("NOTABLE")
                         .font(Zolva::Font::labelXs)
                         .tracking(0.8)
                         .foreground(kBlurple)
                         .padding(4, 1)
                         .background(ui::RoundedRectangle(2).fill(kBlurpleSoft)));
  return ui::HStack(ui::VAlign::center, 0, {
                        ui::Color_(ui::Color::clear()).frame(4, 16),
                        columnCell(severityPillView(session.errorCount), 32, ui::HAlign::leading),
                        columnCell(runtimeBadge(session.runtime), 110, ui::HAlign::leading),
                        columnCell(ui::HStack(ui::VAlign::center, 4, std::move(device)), std::nullopt, ui::HAlign::leading),
                        columnCell(ui::Text(modelLabel(session)).font(kMonoCaption).foreground(C::textMuted).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                   220, ui::HAlign::leading),
                        columnCell(ui::Text(std::to_string(session.spanCount)).font(kMonoBody).foreground(C::textMuted), 54, ui::HAlign::trailing),
                        columnCell(latencyView(session.ttft), 64, ui::HAlign::trailing),
                        columnCell(latencyView(session.e2e), 64, ui::HAlign::trailing),
                        columnCell(ui::Text(ageString(session.timestamp, now)).font(kMonoCaption).foreground(C::textFaint), 60, ui::HAlign::trailing),
                        columnCell(ui::Image("chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(C::textGhost), 24,
                                   ui::HAlign::trailing),
                    })
      .fixedSize(false, true)
      // The stripe runs the row's full height.
      .overlay(ui::Fill(isSelected ? kBlurple : ui::Color::clear())
                   .frame(ui::FrameBounds{.minWidth = 4, .maxWidth = 4, .maxHeight = ui::infinity}),
               ui::Alignment::leading())
      .padding(12, 4)
      .background(ui::Fill(isSelected ? kBlurpleSoft.opacity(0.4) : ui::Color::clear()));
}

ui::View keyHint(std::vector<std::string> keys, std::string label) {
  ui::Views caps;
  std::string spoken;
  auto shape = ui::RoundedRectangle(3);
  for (const auto& key : keys) {
    caps.push_back(ui::Text(key)
                       .font(ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                       .foreground(C::textMuted)
                       .padding(5, 1)
                       .background(shape.fill(C::surface2))
                       .overlay(shape.stroke(C::borderSubtle, 1)));
    spoken += key + " ";
  }
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::HStack(ui::VAlign::center, 2, std::move(caps)),
                        ui::Text(label).font(Zolva::Font::labelXs).foreground(C::textFaint),
                    })
      .accessibilityCombine()
      .accessibilityLabel(spoken + label);
}

ui::View footerHints(std::size_t count) {
  return ui::HStack(ui::VAlign::center, 12, {
                        keyHint({"\u2191", "\u2193"}, "navigate"),
                        keyHint({"\u23CE"}, "open"),
                        keyHint({"F"}, "filter"),
                        keyHint({"S"}, "sort"),
                        ui::Spacer(),
                        ui::Text(std::to_string(count) + " sessions \u00b7 sorted by severity")
                            .font(Zolva::Font::labelXs)
                            .foreground(C::textFaint),
                    })
      .padding(ui::Edges::horizontal(), 16)
      .frame(std::nullopt, 28)
      .background(ui::Fill(C::surface0))
      .overlay(separator(), ui::Alignment::top());
}

}  // namespace

ui::View LinearInboxMissionControlView::body(State& s, ui::Context& ctx) const {
  static const MissionControlMetrics kEmpty;
  static const std::vector<SessionSummary> kNone;
  const auto& m = metrics ? *metrics : kEmpty;
  const Date now = playgrounds::PlaygroundClock::now();
  const auto sorted = severityOrder(sessions ? *sessions : kNone);
  std::set<std::string> notableIDs;
  if (notable)
    for (const auto& n : *notable) notableIDs.insert(n.id());
  const auto highlighted = highlightedSessionID(sorted, s.selectedSessionID);
  auto st = ctx.state(s);

  ui::Views rows;
  for (const auto& session : sorted) {
    const std::string id = session.id();
    rows.push_back(ui::VStack(ui::HAlign::center, 0, {
                                  inboxRow(session, highlighted == id, notableIDs.contains(id), now)
                                      .contentShape(ui::Rectangle())
                                      .onTapGesture([st, id] { st.update([&](State& v) { v.selectedSessionID = id; }); })
                                      .accessibilityCombine()
                                      .accessibilityLabel(accessibilitySummary(session))
                                      // The model column, which the summary leaves out.
                                      .accessibilityValue(modelLabel(session)),
                                  ui::Divider().foreground(C::borderSubtle),
                              })
                       .id(id));
  }
  const bool reduceMotion = ctx.env().reduceMotion;
  auto list = ui::ScrollView(ui::LazyVStack(ui::HAlign::center, 0, std::move(rows)).padding(ui::Edges::vertical(), 2).opacity(s.rowsAppeared ? 1 : 0),
                             ui::ScrollAxes::vertical, true)
                  .background(ui::Fill(C::bg))
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  return ui::VStack(ui::HAlign::center, 0, {
                        metricRail(m, receiverLive),
                        separator(),
                        inboxHeader(),
                        separator(),
                        list,
                        footerHints(sorted.size()),
                    })
      .background(ui::Fill(C::bg))
      .onAppear([st, reduceMotion] {
        if (reduceMotion) {
          st.update([](State& v) { v.rowsAppeared = true; });
          return;
        }
        ui::withAnimation(ui::Animation::easeOut(0.25), [&] { st.update([](State& v) { v.rowsAppeared = true; }); });
      });
}

}  // namespace skorvel
