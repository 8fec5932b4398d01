#include "Skorvel/Playgrounds/Dashboard/LiveOperationsDashboardView.h"

#include <cstdlib>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/UI.h"
#include "Skorvel/Playgrounds/Dashboard/LiveOpsControls.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace LiveOpsStyle;

namespace {

ui::Font sys(double size, ui::FontWeight weight = ui::FontWeight::regular) { return ui::Font::system(size, weight); }
ui::Font mono(double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Font::system(size, weight, ui::FontDesign::monospaced);
}
ui::View label(std::string text, ui::Font font, ui::Color color) {
  return ui::Text(std::move(text)).font(font).foreground(color);
}
ui::View symbol(std::string name, double size, ui::FontWeight weight = ui::FontWeight::regular) {
  return ui::Image(std::move(name)).font(ui::Font::system(size, weight));
}
ui::View hairline() {
  return ui::Rectangle().fill(border).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1});
}
ui::View verticalHairline(double height) { return ui::Rectangle().fill(border).frame(1, height); }
ui::View panelTitle(std::string title) { return label(std::move(title), sys(15, ui::FontWeight::semibold), text); }

// A tinted badge: the text centred on the colour at 0.1, outlined in it.
ui::View badge(std::string text_, ui::Color color, double width, double height, double strokeOpacity) {
  auto shape = ui::RoundedRectangle(5);
  return label(std::move(text_), mono(11, ui::FontWeight::semibold), color)
      .frame(width, height)
      .background(ui::Fill(color.opacity(0.1)))
      .clipShape(shape)
      .overlay(shape.strokeBorder(color.opacity(strokeOpacity), 1));
}

ui::View statusPill(LiveOpsStatus status) {
  const ui::Color color = liveOpsStatusColor(status);
  return ui::HStack(ui::VAlign::center, 5, {ui::Circle().fill(color).frame(6, 6),
                                            label(std::string(rawValue(status)), sys(11, ui::FontWeight::medium), color)});
}

ui::View metricPair(const std::string& title, const std::string& value, ui::Color color) {
  return ui::VStack(ui::HAlign::leading, 5, {label(title, sys(10), muted), label(value, sys(12, ui::FontWeight::semibold), color)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View panelBody(ui::View content) { return liveOpsPanel(content.padding(14)); }

}  // namespace

ui::View LiveOperationsDashboardView::body(ui::Context&) const {
  return ui::HStack(ui::VAlign::top, 0,
                    {sidebar(), ui::Rectangle().fill(border).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}),
                     mainArea(), ui::Rectangle().fill(border).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}),
                     rightRail()})
      .foreground(text)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(ui::Fill(bg));
}

ui::View LiveOperationsDashboardView::sidebar() const {
  ui::Views items{ui::HStack(ui::VAlign::center, 8,
                             {ui::Circle().fill(green).frame(8, 8), label("Live Ops", sys(14, ui::FontWeight::semibold), text)})
                      .padding(ui::EdgeInsets{.top = 4, .leading = 10, .bottom = 14, .trailing = 10})};
  for (const auto& item : LiveOpsPreviewData::navItems()) {
    ui::View row = ui::HStack(ui::VAlign::center, 10,
                              {symbol(item.icon, 12, ui::FontWeight::medium).frame(16),
                               label(item.title, sys(12, ui::FontWeight::medium), item.isSelected ? text : muted), ui::Spacer()})
                       .foreground(item.isSelected ? text : muted)
                       .padding(10, 7)
                       .background(ui::RoundedRectangle(5).fill(item.isSelected ? panel2 : ui::Color::clear()));
    items.push_back(row.id(item.id));
  }
  items.push_back(ui::Spacer());
  return ui::VStack(ui::HAlign::leading, 2, std::move(items))
      .padding(12)
      .frame(ui::FrameBounds{.minWidth = 188, .maxWidth = 188, .maxHeight = ui::infinity});
}

ui::View LiveOperationsDashboardView::metricCard(const LiveOpsMetric& metric) const {
  const ui::Color tone = metric.isPositive ? green : red;
  ui::View value = ui::HStack(ui::VAlign::lastTextBaseline, 3,
                              {label(metric.value, sys(24, ui::FontWeight::semibold), text),
                               label(metric.unit, sys(12, ui::FontWeight::medium), muted)});
  ui::View delta = ui::HStack(ui::VAlign::center, 3, {symbol(metric.isPositive ? "arrow.down" : "arrow.up", 9, ui::FontWeight::bold),
                                                      label(metric.delta, mono(10, ui::FontWeight::medium), tone)})
                       .foreground(tone);
  return panelBody(ui::VStack(ui::HAlign::leading, 8,
                              {label(metric.title, sys(11, ui::FontWeight::medium), muted), value,
                               ui::HStack(ui::VAlign::center, 8,
                                          {delta, ui::View(MiniLine{.values = metric.sparkline, .color = metric.color})
                                                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 22, .maxHeight = 22})})})
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
}

ui::View LiveOperationsDashboardView::issuesPanel() const {
  ui::Views rows{ui::HStack({panelTitle("Top Issues"), ui::Spacer(), ui::View(SmallMenu{.title = "Last 1h"})}), hairline()};
  for (const auto& issue : issues) {
    const bool up = issue.trend >= 1;
    rows.push_back(ui::HStack(ui::VAlign::center, 10,
                              {badge(issue.priority, issue.color, 28, 20, 0.55),
                               label(issue.title, sys(12, ui::FontWeight::medium), text).lineLimit(1), ui::Spacer(),
                               label(std::to_string(issue.count), mono(12, ui::FontWeight::semibold), text),
                               ui::HStack(ui::VAlign::center, 2,
                                          {symbol(up ? "arrow.up" : "arrow.down", 8, ui::FontWeight::bold),
                                           label(std::to_string(std::abs(issue.trend)), mono(10), up ? red : green)})
                                   .foreground(up ? red : green)
                                   .frame(34, std::nullopt, ui::Alignment::trailing())})
                       .frame(std::nullopt, 30)
                       .id(issue.id));
  }
  rows.push_back(hairline());
  rows.push_back(LinkRow{.title = "View all issues"});
  return panelBody(ui::VStack(ui::HAlign::leading, 8, std::move(rows)));
}

ui::View LiveOperationsDashboardView::healthPanel() const {
  ui::Views bars;
  for (const auto& bar : LiveOpsPreviewData::healthBars()) bars.push_back(HealthBar{.bar = bar});
  auto legend = [](const char* name, ui::Color color) {
    return ui::HStack(ui::VAlign::center, 5, {ui::RoundedRectangle(1.5).fill(color).frame(8, 8), label(name, sys(10), muted)});
  };
  return panelBody(ui::VStack(
      ui::HAlign::leading, 12,
      {ui::HStack({panelTitle("Trace Health"), ui::Spacer(), ui::View(LiveOpsIconButton{.systemName = "slider.horizontal.3"})}),
       ui::HStack(ui::VAlign::bottom, 3, std::move(bars)).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 132, .maxHeight = 132}),
       ui::HStack(ui::VAlign::center, 14,
                  {legend("Healthy", green.opacity(0.86)), legend("Degraded", amber), legend("Failed", red), ui::Spacer(),
                   label("Last 42 min", mono(10), faint)})}));
}

ui::View LiveOperationsDashboardView::sessionsPanel() const {
  struct Column {
    const char* title;
    std::optional<double> width;
  };
  static constexpr Column kColumns[] = {{"Session", std::nullopt}, {"Model", 150}, {"User", 70}, {"Status", 90},
                                        {"P95", 64},              {"TTFT", 64},   {"Tokens", 60}, {"Started", 70}};
  auto cell = [](ui::View content, std::optional<double> width) {
    return width ? content.frame(*width, std::nullopt, ui::Alignment::leading())
                 : content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  };
  ui::Views headerCells;
  for (const auto& c : kColumns) headerCells.push_back(cell(label(c.title, sys(10, ui::FontWeight::medium), muted), c.width));
  ui::Views rows{ui::HStack({panelTitle("Sessions"), ui::Spacer(), ui::View(SmallMenu{.title = "All models"})}),
                 ui::HStack(ui::VAlign::center, 0, std::move(headerCells)), hairline()};
  for (const auto& s : sessions) {
    rows.push_back(ui::HStack(ui::VAlign::center, 0,
                              {cell(label(s.id, mono(11), text).lineLimit(1), std::nullopt),
                               cell(label(s.model, sys(11), textMuted).lineLimit(1), 150),
                               cell(label(s.user, sys(11), textMuted), 70), cell(statusPill(s.status), 90),
                               cell(label(s.p95, mono(11), text), 64), cell(label(s.ttft, mono(11), text), 64),
                               cell(label(s.tokens, mono(11), text), 60), cell(label(s.started, mono(11), muted), 70)})
                       .frame(std::nullopt, 26)
                       .id(s.id));
  }
  rows.push_back(hairline());
  rows.push_back(LinkRow{.title = "View all sessions"});
  return panelBody(ui::VStack(ui::HAlign::leading, 8, std::move(rows)));
}

ui::View LiveOperationsDashboardView::evaluatorsPanel() const {
  ui::Views rows{ui::HStack({panelTitle("Evaluators"), ui::Spacer(), ui::View(LiveOpsIconButton{.systemName = "ellipsis"})}),
                 hairline()};
  for (const auto& e : evaluators) {
    rows.push_back(ui::HStack(ui::VAlign::center, 10,
                              {label(e.name, sys(12, ui::FontWeight::medium), text).lineLimit(1).frame(ui::FrameBounds{
                                   .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                               ui::View(MiniLine{.values = e.trend, .color = liveOpsStatusColor(e.status)}).frame(80, 18),
                               label(e.passRate, mono(12, ui::FontWeight::semibold), text).frame(52, std::nullopt, ui::Alignment::trailing()),
                               statusPill(e.status).frame(84, std::nullopt, ui::Alignment::leading())})
                       .frame(std::nullopt, 28)
                       .id(e.id));
  }
  rows.push_back(hairline());
  rows.push_back(LinkRow{.title = "View all evaluators"});
  return panelBody(ui::VStack(ui::HAlign::leading, 8, std::move(rows)));
}

ui::View LiveOperationsDashboardView::mainArea() const {
  ui::Views cards;
  for (const auto& m : metrics) cards.push_back(metricCard(m).id(m.id));
  ui::View header = ui::HStack(ui::VAlign::center, 8,
                               {ui::VStack(ui::HAlign::leading, 3,
                                           {label("Live Operations", sys(20, ui::FontWeight::semibold), text),
                                            label("Production \u00B7 all agents", sys(11), muted)}),
                                ui::Spacer(), ui::View(SmallMenu{.title = "Last 1 hour"}),
                                ui::View(SmallMenu{.title = "Production"}), ui::View(LiveOpsIconButton{.systemName = "bell"})});
  ui::View content =
      ui::VStack(ui::HAlign::leading, 16,
                 {header, ui::HStack(ui::VAlign::top, 12, std::move(cards)),
                  ui::HStack(ui::VAlign::top, 12,
                             {issuesPanel().frame(ui::FrameBounds{.maxWidth = ui::infinity}),
                              healthPanel().frame(ui::FrameBounds{.maxWidth = ui::infinity})}),
                  sessionsPanel(), evaluatorsPanel()})
          .padding(20);
  return ui::ScrollView(content, ui::ScrollAxes::vertical, false)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View LiveOperationsDashboardView::rightRail() const {
  return ui::ScrollView(ui::VStack(ui::HAlign::leading, 16, {activityPanel(), incidentsPanel()}).padding(14))
      .background(ui::Fill(bg))
      .frame(ui::FrameBounds{.minWidth = kRailWidth, .maxWidth = kRailWidth, .maxHeight = ui::infinity});
}

ui::View LiveOperationsDashboardView::activityPanel() const {
  ui::View filter = ui::HStack(ui::VAlign::center, 6,
                               {symbol("line.3.horizontal.decrease", 11), ui::Text("Filter"),
                                symbol("chevron.down", 8, ui::FontWeight::semibold)})
                        .font(sys(11))
                        .foreground(muted);
  ui::Views feed;
  for (const auto& entry : activity) feed.push_back(activityRow(entry).id(entry.id));
  return ui::VStack(ui::HAlign::leading, 12,
                    {ui::HStack({panelTitle("Live Activity"), ui::Spacer(), filter}), hairline(),
                     ui::VStack(ui::HAlign::leading, 0, std::move(feed)), hairline(),
                     ui::View(LinkRow{.title = "View full activity"})});
}

ui::View LiveOperationsDashboardView::activityRow(const LiveOpsActivity& entry) const {
  ui::View marker = ui::VStack(ui::HAlign::center, 0, {ui::Circle().fill(entry.color).frame(7, 7), verticalHairline(34)})
                        .padding(ui::Edge::top, 6);
  ui::View time = label(entry.time, mono(10), muted).frame(48, std::nullopt, ui::Alignment::leading()).padding(ui::Edge::top, 3);
  ui::View body_ = ui::VStack(ui::HAlign::leading, 5,
                              {ui::HStack(ui::VAlign::center, 6,
                                          {label(entry.title, sys(11, ui::FontWeight::medium), text).lineLimit(1), ui::Spacer(),
                                           symbol("chevron.right", 10, ui::FontWeight::semibold).foreground(faint)}),
                               label(entry.detail, sys(10), faint).lineLimit(1)})
                       .cutsOnPurpose();  // long titles and details are cut to one line at their end
  return ui::HStack(ui::VAlign::top, 10, {marker, time, body_})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 50, .maxHeight = 50});
}

ui::View LiveOperationsDashboardView::incidentsPanel() const {
  ui::Views children{ui::HStack({ui::HStack(ui::VAlign::center, 8, {panelTitle("Incidents"), badge("2", red, 20, 20, 0.5)}),
                                 ui::Spacer(), ui::View(LinkRow{.title = "View all"})})};
  for (const auto& incident : incidents) children.push_back(incidentCard(incident).id(incident.id));
  children.push_back(ui::View(LinkRow{.title = "View incident history"}).padding(ui::Edge::top, 4));
  return ui::VStack(ui::HAlign::leading, 12, std::move(children));
}

ui::View LiveOperationsDashboardView::incidentCard(const LiveOpsIncident& incident) const {
  ui::View avatar = label(incident.ownerInitials, sys(10, ui::FontWeight::semibold), text)
                        .frame(18, 18)
                        .background(ui::Fill(incident.ownerColor.opacity(0.72)))
                        .clipShape(ui::Circle());
  return liveOpsPanel(
      ui::VStack(ui::HAlign::leading, 12,
                 {ui::HStack(ui::VAlign::center, 10,
                             {badge(incident.priority, incident.color, 28, 24, 0.55),
                              label(incident.title, sys(12, ui::FontWeight::medium), text).lineLimit(1)}),
                  label(incident.started, sys(11), muted),
                  ui::HStack(ui::VAlign::center, 18,
                             {metricPair("Impact", incident.impact, incident.color), verticalHairline(34),
                              metricPair("Affected", incident.affected, text)}),
                  hairline(),
                  ui::HStack(ui::VAlign::center, 8,
                             {label("Investigating", sys(11), muted), avatar, label(incident.owner, sys(11), textMuted)})})
          .padding(12)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
}

}  // namespace skorvel
