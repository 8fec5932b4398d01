#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployMissionControlView.h"

#include <algorithm>
#include <functional>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployModel.h"
#include "Skorvel/Playgrounds/MissionControl/Deploy/VercelDeployPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace ui = platform::ui;
namespace P = deploy::VdeployPalette;
using namespace deploy;

namespace {

ui::View deployText(std::string text, ui::Font font, ui::Color color) { return ui::Text(std::move(text)).font(font).foreground(color); }

// The upward-pointing glyph of the header.
ui::Shape deployTriangle() {
  return ui::PathShape([](const ui::Rect& r) {
    QPainterPath p;
    p.moveTo(r.x + r.width / 2, r.y);
    p.lineTo(r.x + r.width, r.y + r.height);
    p.lineTo(r.x, r.y + r.height);
    p.closeSubpath();
    return p;
  });
}

ui::Color deployRuntimeAccent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View timelineHeader(bool live) {
  auto pill = ui::RoundedRectangle(4);
  return ui::HStack(ui::VAlign::center, 12, {
                        deployTriangle().fill(P::text).frame(14, 12),
                        ui::VStack(ui::HAlign::leading, 2, {
                                       deployText("DEPLOYMENTS", deployMono(10, ui::FontWeight::semibold), P::textFaint).tracking(1.4),
                                       deployText("Fleet Activity Feed", ui::Font::system(20), P::text),
                                   }),
                        ui::Spacer(),
                        ui::HStack(ui::VAlign::center, 6, {
                                       ui::Circle().fill(live ? P::green : P::textGhost).frame(6, 6),
                                       deployText(live ? "LIVE" : "IDLE", deployMono(10, ui::FontWeight::semibold), P::text).tracking(0.8),
                                   })
                            .padding(10, 6)
                            .background(pill.fill(P::surface))
                            .overlay(pill.strokeBorder(P::hairline, 1))
                            .accessibilityCombine()
                            .accessibilityLabel(live ? "Receiver live" : "Receiver idle"),
                    })
      .padding(32, 20)
      .overlay(ui::Fill(P::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

ui::View rail(DeployStatus status, bool isFirst, bool isLast) {
  const ui::Color line = P::accent.opacity(0.4);
  const ui::Color color = P::statusColor(status);
  return ui::VStack(ui::HAlign::center, 0, {
                        ui::Rectangle().fill(isFirst ? ui::Color::clear() : line).frame(ui::FrameBounds{.maxHeight = 10}).frame(2, std::nullopt),
                        ui::ZStack({
                            ui::Circle().fill(P::bg).frame(12, 12),
                            ui::Circle().fill(color).frame(8, 8).shadow(color.opacity(0.6), 4),
                        }),
                        ui::Rectangle().fill(isLast ? ui::Color::clear() : line).frame(ui::FrameBounds{.maxHeight = ui::infinity}).frame(2, std::nullopt),
                    });
}

ui::View compactStat(std::string label, std::string value, std::optional<ui::Color> tint) {
  return ui::VStack(ui::HAlign::leading, 2, {
                        deployText(std::move(label), deployMono(9, ui::FontWeight::semibold), P::textFaint).tracking(0.8),
                        deployText(std::move(value), deployMono(12, ui::FontWeight::medium), tint.value_or(P::text)),
                    });
}

ui::View branchPill(const SessionSummary& session) {
  auto shape = ui::RoundedRectangle(3);
  return ui::HStack(ui::VAlign::center, 6, {
                        ui::Image("arrow.triangle.branch").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(P::textFaint),
                        deployText(isPreview(session.deviceName) ? "preview" : "main", deployMono(10, ui::FontWeight::medium), P::text),
                        ui::Rectangle().fill(P::divider).frame(1, 10),
                        ui::Circle().fill(deployRuntimeAccent(session.runtime)).frame(5, 5),
                        deployText(std::string(TraceRuntimeFilters::title(session.runtime)), deployMono(10, ui::FontWeight::medium), P::textMuted)
                            .lineLimit(1),
                    })
      .padding(8, 4)
      .background(shape.fill(P::surfaceHi))
      .overlay(shape.strokeBorder(P::hairline, 1));
}

struct DeviceGlyph {
  const char* symbol;
  const char* label;
};

DeviceGlyph deviceGlyph(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::iPhone: return {"iphone", "iPhone"};
    case DeviceClass::iPad: return {"ipad", "iPad"};
    case DeviceClass::macBook: return {"laptopcomputer", "MacBook"};
    case DeviceClass::mac: return {"desktopcomputer", "Mac"};
    case DeviceClass::unknown: return {"questionmark.square.dashed", "Unknown device"};
  }
  return {"questionmark.square.dashed", "Unknown device"};
}

std::string_view reasonLabel(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return "ERROR SIGNAL";
    case NotableReason::Kind::highLatency: return "LATENCY TAIL";
    case NotableReason::Kind::thermal: return "THERMAL";
    case NotableReason::Kind::anomaly: return "ANOMALY";
  }
  return "";
}

std::string upperCased(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

ui::View expandedDetail(const NotableSession* notable) {
  ui::Views parts{ui::Fill(P::divider).frame(std::nullopt, 1).padding(ui::Edges::vertical(), 2)};
  if (!notable) {
    parts.push_back(deployText("No notable context for this session.", ui::Font::system(11), P::textMuted));
  } else {
    const auto& stat = notable->contextStat;
    parts.push_back(ui::VStack(ui::HAlign::leading, 8, {
        ui::HStack(ui::VAlign::center, 6, {
                                              deployText(std::string(reasonLabel(notable->reason.kind)), deployMono(9, ui::FontWeight::semibold), P::accent)
                                                  .tracking(0.8),
                                              ui::Spacer(),
                                          }),
        deployText(notable->reason.description, ui::Font::system(12), P::text).lineLimit(3),
        ui::HStack(ui::VAlign::center, 14, {
                                               compactStat("TTFT", millisecondsText(notable->ttft), std::nullopt),
                                               compactStat(upperCased(stat.label), stat.value, stat.isAlert ? std::optional(P::warn) : std::nullopt),
                                               compactStat("RUNTIME", std::string(TraceRuntimeFilters::shortName(notable->runtime)), std::nullopt),
                                           }),
    }));
  }
  return ui::VStack(ui::HAlign::leading, 10, std::move(parts));
}

ui::View deployCard(const SessionSummary& session, DeployStatus status, bool expanded, const NotableSession* notable, Date now) {
  const ui::Color color = P::statusColor(status);
  ui::Views header{
      deployText(std::string(label(status)), deployMono(10, ui::FontWeight::semibold), color).tracking(1),
      ui::Text("\u00b7").foreground(P::textGhost),
      deployText(timeAgoLabel(session.timestamp, now), deployMono(10), P::textFaint),
      ui::Spacer(),
  };
  if (notable)
    header.push_back(deployText("NOTABLE", deployMono(9, ui::FontWeight::semibold), P::accent)
                         .tracking(0.8)
                         .padding(6, 2)
                         .background(ui::RoundedRectangle(3).fill(P::accent.opacity(0.12))));
  header.push_back(ui::Image(expanded ? "chevron.up" : "chevron.down")
                       .font(ui::Font::system(9, ui::FontWeight::semibold))
                       .foreground(P::textFaint)
                       .accessibilityLabel(expanded ? "Collapse" : "Expand"));
  const auto glyph = deviceGlyph(session.deviceClass);
  ui::Views rows{
      ui::HStack(ui::VAlign::center, 8, std::move(header)),
      ui::HStack(ui::VAlign::center, 8, {
                                            deployText(deployID(session.id()), deployMono(13, ui::FontWeight::semibold), P::text),
                                            branchPill(session),
                                        }),
      ui::HStack(ui::VAlign::center, 6, {
                                            ui::Image(glyph.symbol)
                                                .font(ui::Font::system(10, ui::FontWeight::medium))
                                                .foreground(P::textMuted)
                                                .accessibilityLabel(glyph.label),
                                            deployText(session.deviceName, ui::Font::system(11), P::textMuted).lineLimit(1),
                                        }),
      ui::HStack(ui::VAlign::center, 14, {
                                             compactStat("SPANS", std::to_string(session.spanCount), std::nullopt),
                                             compactStat("E2E", millisecondsText(session.e2e), std::nullopt),
                                             compactStat("ERRORS", std::to_string(session.errorCount),
                                                         session.errorCount >= 1 ? std::optional(P::red) : std::nullopt),
                                         }),
  };
  if (expanded) rows.push_back(expandedDetail(notable));
  auto shape = ui::RoundedRectangle(4);
  return ui::VStack(ui::HAlign::leading, 10, std::move(rows))
      .padding(16)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(shape.fill(P::surface))
      .overlay(shape.strokeBorder(P::hairline, 1))
      .overlay(ui::Rectangle().fill(color).frame(2, std::nullopt).clipShape(ui::RoundedRectangle(1)), ui::Alignment::leading());
}

ui::View timelineEntry(const SessionSummary& session, bool isFirst, bool isLast, bool expanded, const NotableSession* notable, Date now,
                       std::function<void()> toggle) {
  const DeployStatus status = deployStatus(session, now);
  // The rail overlays the whole row, gap included, so its line runs on to the next dot.
  return ui::HStack(ui::VAlign::top, 16, {
                        ui::Color_(ui::Color::clear()).frame(12, 1),
                        deployCard(session, status, expanded, notable, now).onTapGesture(std::move(toggle)),
                    })
      .padding(ui::Edges(ui::Edge::bottom), 20)
      .overlay(rail(status, isFirst, isLast).frame(12, std::nullopt).allowsHitTesting(false), ui::Alignment::topLeading());
}

}  // namespace

ui::View VercelDeployMissionControlView::body(State& s, ui::Context& ctx) const {
  static const MissionControlMetrics kEmpty;
  static const std::vector<SessionSummary> kNoSessions;
  static const std::vector<NotableSession> kNoNotable;
  const auto& m = metrics ? *metrics : kEmpty;
  const auto& all = sessions ? *sessions : kNoSessions;
  const auto& flagged = notable ? *notable : kNoNotable;
  const Date now = playgrounds::PlaygroundClock::now();
  auto st = ctx.state(s);

  const auto order = sortedSessions(all);
  ui::Views entries;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const SessionSummary& session = *order[i];
    const std::string id = session.id();
    const auto match = std::find_if(flagged.begin(), flagged.end(), [&](const NotableSession& n) { return n.id() == id; });
    auto toggle = [st, id] {
      st.update([&](State& v) {
        if (!v.expandedIDs.erase(id)) v.expandedIDs.insert(id);
      });
    };
    entries.push_back(timelineEntry(session, i == 0, i + 1 == order.size(), s.expandedIDs.contains(id),
                                    match == flagged.end() ? nullptr : &*match, now, toggle)
                          .id(id));
  }
  auto timelineColumn = ui::VStack(ui::HAlign::leading, 0, {
                                       timelineHeader(receiverLive),
                                       ui::ScrollView(ui::VStack(ui::HAlign::leading, 0, std::move(entries)).padding(32, 24),
                                                      ui::ScrollAxes::vertical, false),
                                   });
  return ui::HStack(ui::VAlign::top, 0, {
                        timelineColumn.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                        ui::Fill(P::hairline).frame(1, std::nullopt),
                        summarySidebar(m).frame(320, std::nullopt),
                    })
      .background(ui::Fill(P::bg));
}

}  // namespace skorvel
