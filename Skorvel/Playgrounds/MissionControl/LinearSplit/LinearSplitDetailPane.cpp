#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/TimelineView.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitModel.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel::linearsplit {

namespace ui = platform::ui;
namespace C = Zolva::Color;
namespace P = SplitPalette;

namespace {

ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}

ui::View outlined(ui::View content, double radius, ui::Color color) {
  return content.overlay(ui::RoundedRectangle(radius).strokeBorder(color, 1));
}

ui::View rule() { return ui::Fill(P::hairline).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }
ui::View divider() { return ui::Fill(P::hairline).frame(1, 40); }

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

ui::Color accent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View statusBadge(const SessionSummary& s) {
  const bool degraded = s.errorCount > 0;
  const ui::Color color = degraded ? C::error : P::blurple;
  return ui::HStack(ui::VAlign::center, 4, {
                        ui::Circle().fill(color).frame(5, 5),
                        ui::Text(degraded ? "DEGRADED" : "HEALTHY").font(mono(9, ui::FontWeight::semibold)).tracking(1).foreground(color),
                    })
      .padding(6, 2)
      .background(ui::Fill(color.opacity(degraded ? 0.1 : 0.12)))
      .clipShape(ui::RoundedRectangle(4));
}

ui::View runtimeChip(TraceRuntimeFilter runtime) {
  return outlined(ui::HStack(ui::VAlign::center, 5, {
                                 ui::Circle().fill(accent(runtime)).frame(6, 6),
                                 ui::Text(std::string(TraceRuntimeFilters::title(runtime)))
                                     .font(ui::Font::system(11, ui::FontWeight::medium))
                                     .foreground(C::textMuted),
                             })
                      .padding(8, 3),
                  4, P::hairlineStrong);
}

ui::View deviceChip(DeviceClass deviceClass) {
  struct Look {
    const char* symbol;
    const char* label;
  };
  Look look{"questionmark.square", "unknown"};
  switch (deviceClass) {
    case DeviceClass::iPhone: look = {"iphone", "iPhone"}; break;
    case DeviceClass::iPad: look = {"ipad", "iPad"}; break;
    case DeviceClass::macBook: look = {"laptopcomputer", "macBook"}; break;
    case DeviceClass::mac: look = {"desktopcomputer", "mac"}; break;
    case DeviceClass::unknown: break;
  }
  return outlined(ui::HStack(ui::VAlign::center, 5, {
                                 ui::Image(look.symbol).font(ui::Font::system(10)).foreground(C::textFaint),
                                 ui::Text(look.label).font(ui::Font::system(11, ui::FontWeight::medium)).foreground(C::textMuted),
                             })
                      .padding(8, 3),
                  4, P::hairlineStrong);
}

ui::View detailHeader(const SessionSummary& s, Date now) {
  return ui::VStack(ui::HAlign::leading, 10, {
                        ui::HStack(ui::VAlign::center, 10, {
                                       outlined(ui::Text("#" + shortID(s.id())).font(mono(10, ui::FontWeight::medium)).foreground(C::textFaint).padding(6, 2),
                                                4, P::hairlineStrong),
                                       statusBadge(s),
                                       ui::Spacer(0),
                                       ui::Text(relativeTimestamp(s.timestamp, now)).font(mono(11)).foreground(C::textGhost),
                                   }),
                        ui::Text(s.deviceName).font(ui::Font::system(22, ui::FontWeight::semibold)).foreground(C::text).lineLimit(1),
                        ui::HStack(ui::VAlign::center, 8, {
                                       runtimeChip(s.runtime),
                                       deviceChip(s.deviceClass),
                                       ui::Text(std::to_string(s.spanCount) + " spans").font(mono(11)).foreground(C::textMuted),
                                   }),
                    });
}

ui::View kpiCell(std::string label, std::string value, std::string unit, bool emphasized) {
  ui::Views line{ui::Text(std::move(value)).font(mono(22, ui::FontWeight::semibold)).foreground(emphasized ? C::error : C::text)};
  if (!unit.empty()) line.push_back(ui::Text(std::move(unit)).font(mono(11)).foreground(C::textGhost));
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::Text(std::move(label)).font(mono(9, ui::FontWeight::semibold)).tracking(1.2).foreground(C::textGhost),
                        ui::HStack(ui::VAlign::firstTextBaseline, 2, std::move(line)),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(16, 12);
}

// A latency cell: milliseconds with their unit below a second, the seconds form alone above.
ui::View latencyCell(std::string label, std::optional<double> seconds) {
  const double ms = seconds.value_or(0) * 1000;
  return kpiCell(std::move(label), formatMs(ms), ms < 1000 ? "ms" : "", false);
}

ui::View heroKPIs(const SessionSummary& s) {
  return outlined(ui::HStack(ui::VAlign::center, 0, {
                                 latencyCell("TTFT", s.ttft),
                                 divider(),
                                 latencyCell("E2E", s.e2e),
                                 divider(),
                                 kpiCell("SPANS", std::to_string(s.spanCount), "", false),
                                 divider(),
                                 kpiCell("ERRORS", std::to_string(s.errorCount), "", s.errorCount > 0),
                             })
                      .padding(ui::Edges::vertical(), 4),
                  6, P::hairline);
}

ui::View timelineStrip(const SessionSummary& s) {
  const std::size_t count = barCount(s);
  const auto factors = buildBars(s.id(), count);
  const bool hasErrors = s.errorCount > 0;
  const double e2eMs = s.e2e.value_or(0) * 1000;
  const std::string endLabel = e2eMs < 1000 ? formatMs(e2eMs) + "ms" : formatMs(e2eMs);
  auto bars = ui::GeometryReader([factors, hasErrors](ui::Size size) {
                 const auto widths = barWidths(factors, size.width);
                ui::Views views;
                for (std::size_t i = 0; i < widths.size(); ++i) {
                  const bool errorBar = hasErrors && i + 1 == widths.size();
                  const ui::Color color = errorBar ? C::error.opacity(0.85) : P::blurple.opacity(barOpacity(i, widths.size()));
                  views.push_back(ui::RoundedRectangle(2).fill(color).frame(widths[i], 18));
                }
                return ui::HStack(ui::VAlign::center, 4, std::move(views));
              }).frame(std::nullopt, 18);
  return outlined(ui::VStack(ui::HAlign::leading, 10, {
                                 ui::HStack(ui::VAlign::center, 8, {
                                                ui::Text("TIMELINE").font(mono(10, ui::FontWeight::semibold)).tracking(1.2).foreground(C::textGhost),
                                                rule(),
                                                ui::Text(std::to_string(count) + " spans").font(mono(10)).foreground(C::textFaint),
                                            }),
                                 bars,
                                 ui::HStack({
                                     ui::Text("0ms").font(mono(9)).foreground(C::textGhost),
                                     ui::Spacer(),
                                     ui::Text(endLabel).font(mono(9)).foreground(C::textGhost),
                                 }),
                             })
                      .padding(14),
                  6, P::hairline);
}

ui::View sectionHeader(std::string title, std::optional<std::string> trailing) {
  ui::Views items{ui::Text(upper(std::move(title))).font(mono(10, ui::FontWeight::semibold)).tracking(1.2).foreground(C::textMuted), rule()};
  if (trailing) items.push_back(ui::Text(*trailing).font(mono(10)).foreground(C::textGhost));
  return ui::HStack(ui::VAlign::center, 8, std::move(items));
}

ui::View emptyBlock(std::string text) {
  return outlined(ui::Text(std::move(text))
                      .font(ui::Font::system(11))
                      .foreground(C::textFaint)
                      .padding(14, 12)
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                  6, P::hairline);
}

ui::View incidentRow(const Incident& incident) {
  const bool critical = incident.severity == Incident::IncidentSeverity::critical;
  const Date when = incident.timeAgo;
  return ui::HStack(ui::VAlign::center, 10, {
                        ui::Circle().fill(critical ? C::error : C::warning).frame(6, 6).accessibilityLabel(critical ? "Critical" : "Warning"),
                        ui::Text(incident.description).font(ui::Font::system(12)).foreground(C::text).lineLimit(2),
                        ui::Spacer(8),
                        // Only the age is drawn again each second.
                        ui::TimelineView(ui::TimelineSchedule::periodic(1),
                                         [when](double) {
                                           return ui::Text(relativeTimestamp(when, playgrounds::PlaygroundClock::now()))
                                               .font(mono(10))
                                               .foreground(C::textGhost);
                                         }),
                    })
      .padding(14, 10);
}

ui::View incidentsSection(const SessionSummary& s, const MissionControlMetrics& m) {
  const auto chosen = incidentsFor(s, m);
  ui::Views items{sectionHeader("Active Incidents", std::to_string(chosen.size()))};
  if (!chosen.empty()) {
    ui::Views rows;
    const std::size_t shown = std::min<std::size_t>(chosen.size(), 4);
    for (std::size_t i = 0; i < shown; ++i) {
      rows.push_back(incidentRow(chosen[i]).id(chosen[i].id));
      if (i + 1 < shown) rows.push_back(rule());
    }
    items.push_back(outlined(ui::VStack(ui::HAlign::center, 0, std::move(rows)), 6, P::hairline));
  } else {
    items.push_back(emptyBlock(s.errorCount > 0 ? "No incidents matched this trace." : "No incidents touching this session."));
  }
  return ui::VStack(ui::HAlign::leading, 10, std::move(items));
}

ui::View runtimeCell(std::string label, std::string value) {
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::Text(std::move(label)).font(mono(9, ui::FontWeight::semibold)).tracking(1).foreground(C::textGhost),
                        ui::Text(std::move(value)).font(mono(14, ui::FontWeight::medium)).foreground(C::text),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(14, 10);
}

ui::View runtimeSection(const SessionSummary& s, const MissionControlMetrics& m) {
  ui::Views items{sectionHeader(std::string(TraceRuntimeFilters::title(s.runtime)) + " Runtime", std::nullopt)};
  if (auto stats = runtimeAggregate(s, m)) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f%%", stats->errorRate * 100);
    items.push_back(outlined(ui::HStack(ui::VAlign::center, 0, {
                                            runtimeCell("Traces", std::to_string(stats->traceCount)),
                                            divider(),
                                            runtimeCell("TTFT p50", formatMsShort(stats->ttftP50.value_or(0) * 1000)),
                                            divider(),
                                            runtimeCell("E2E p50", formatMsShort(stats->e2eP50.value_or(0) * 1000)),
                                            divider(),
                                            runtimeCell("Err Rate", rate),
                                        }),
                             6, P::hairline));
  } else {
    items.push_back(emptyBlock("No aggregate stats for this runtime."));
  }
  return ui::VStack(ui::HAlign::leading, 10, std::move(items));
}

}  // namespace

ui::View splitDetailPane(const SessionSummary* session, const MissionControlMetrics& metrics, Date now) {
  ui::Views items;
  if (!session) {
    items.push_back(ui::VStack(ui::HAlign::center, 8, {ui::Text("No session selected").font(ui::Font::system(13)).foreground(C::textFaint)})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 400}));
  } else {
    items = {detailHeader(*session, now), heroKPIs(*session), timelineStrip(*session), incidentsSection(*session, metrics),
             runtimeSection(*session, metrics), ui::Spacer(8)};
  }
  return ui::VStack(ui::HAlign::leading, 24, std::move(items))
      .padding(ui::EdgeInsets{.top = 24, .leading = 32, .bottom = 24, .trailing = 32})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

}  // namespace skorvel::linearsplit
