#include "Skorvel/Playgrounds/Intelligence/IntelligenceConsoleView.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"
#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundFormat.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel::intelligenceplayground {

namespace ui = platform::ui;
namespace pf = platform::foundation;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::View rangeButton(const char* label, bool selected) {
  return ui::Text(label)
      .font(ui::Font::system(11, ui::FontWeight::medium))
      .foreground(selected ? LinearPalette::text : LinearPalette::textMuted)
      .padding(10, 4)
      .background(ui::RoundedRectangle(4).fill(selected ? ui::Color::white().opacity(0.06) : ui::Color::clear()));
}

// A picture of a range picker: "14d" always lit, nothing to click.
ui::View rangeSwitcher() {
  return ui::HStack(VAlign::center, 0,
                    {rangeButton("24h", false), rangeButton("7d", false), rangeButton("14d", true), rangeButton("30d", false)})
      .padding(2)
      .overlay(ui::RoundedRectangle(6).strokeBorder(LinearPalette::hairlineMd, 1));
}

ui::View header() {
  return ui::VStack(
      HAlign::leading, 8,
      {ui::HStack(VAlign::center, 8,
                  {ui::Text("Intelligence").font(ui::Font::system(12, ui::FontWeight::medium)).foreground(LinearPalette::textMuted),
                   ui::Image("chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LinearPalette::textGhost),
                   ui::Text("Observability").font(ui::Font::system(12, ui::FontWeight::medium)).foreground(LinearPalette::text),
                   ui::Spacer(), rangeSwitcher()}),
       ui::Text("Production health").font(ui::Font::system(28, ui::FontWeight::semibold)).tracking(-0.5).foreground(LinearPalette::text),
       ui::Text("Cluster signals over the last 14 days \u00b7 workspace ws_intelligence_playground")
           .font(ui::Font::system(13))
           .foreground(LinearPalette::textMuted)});
}

std::string percentText(double delta) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", std::abs(delta));
  return buffer;
}

ui::View kpiTile(const char* label, const std::string& value, double delta, bool deltaGood, int sparkSeed,
                 std::optional<ui::Color> valueTint) {
  ui::Views figure{ui::Text(value)
                       .font(ui::Font::system(36, ui::FontWeight::semibold))
                       .monospacedDigit()
                       .tracking(-0.6)
                       .foreground(valueTint.value_or(LinearPalette::text))};
  if (delta != 0) {
    const ui::Color tone = deltaGood ? LinearPalette::success : LinearPalette::danger;
    figure.push_back(ui::HStack(VAlign::center, 2,
                                {ui::Image(delta >= 0 ? "arrow.up.right" : "arrow.down.right").font(ui::Font::system(10, ui::FontWeight::bold)),
                                 ui::Text(percentText(delta)).font(ui::Font::system(11, ui::FontWeight::medium)).monospacedDigit()})
                         .foreground(tone)
                         .padding(ui::Edge::bottom, 4));
  }
  return ui::VStack(HAlign::leading, 10,
                    {ui::Text(pf::uppercased(label))
                         .font(ui::Font::system(10, ui::FontWeight::semibold))
                         .tracking(1.2)
                         .foreground(LinearPalette::textFaint),
                     ui::HStack(VAlign::firstTextBaseline, 8, std::move(figure)),
                     ui::View(LinearSparkline{.values = ConsoleSparkline::values(sparkSeed),
                                              .color = LinearPalette::text.opacity(0.7),
                                              .lineWidth = 1.2})
                         .frame(std::nullopt, 24)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View verticalDivider() {
  return ui::View(LinearDivider{.axis = ui::Axis::vertical, .color = LinearPalette::hairline}).frame(std::nullopt, 64).padding(ui::Edges::horizontal(), 12);
}

ui::View legend(ui::Color color, const char* label) {
  return ui::HStack(VAlign::center, 5,
                    {ui::Circle().fill(color).frame(6, 6),
                     ui::Text(label).font(ui::Font::system(10, ui::FontWeight::medium)).foreground(LinearPalette::textMuted)});
}

struct Column {
  const char* title;
  double width;  // 0: the remaining width
  bool trailing;
};
constexpr Column kColumns[] = {{"Status", 80, false}, {"Cluster", 0, false}, {"Project", 120, false},
                               {"Model", 150, false}, {"Score", 60, true},   {"Updated", 80, true}};

ui::View inColumn(ui::View content, const Column& c) {
  const ui::Alignment a = c.trailing ? ui::Alignment::trailing() : ui::Alignment::leading();
  return c.width > 0 ? content.frame(c.width, std::nullopt, a) : content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = a});
}

ui::View tableHeader() {
  ui::Views cells;
  for (const auto& c : kColumns)
    cells.push_back(inColumn(ui::Text(pf::uppercased(c.title))
                                 .font(ui::Font::system(10, ui::FontWeight::semibold))
                                 .tracking(1)
                                 .foreground(LinearPalette::textFaint),
                             c));
  return ui::HStack(VAlign::center, 0, std::move(cells)).padding(ui::Edges::vertical(), 10);
}

ui::View tableRow(const IntelligenceCluster& c) {
  ui::View status = ui::HStack(VAlign::center, 6,
                               {ui::Circle().fill(skorvel::tint(c.priorityBand)).frame(6, 6),
                                ui::Text(std::string(skorvel::title(c.priorityBand))).font(LinearType::monoSm).foreground(LinearPalette::textMuted)});
  ui::View row = ui::HStack(
      VAlign::center, 0,
      {inColumn(status, kColumns[0]),
       inColumn(ui::Text(c.title).font(LinearType::body).foreground(LinearPalette::text).lineLimit(1), kColumns[1]),
       inColumn(ui::Text(c.projectID.value_or("\u2014")).font(LinearType::monoSm).foreground(LinearPalette::textMuted).lineLimit(1), kColumns[2]),
       inColumn(ui::Text(c.model.value_or("\u2014")).font(LinearType::monoSm).foreground(LinearPalette::textMuted).lineLimit(1), kColumns[3]),
       inColumn(ui::Text(scoreText(c.priorityScore)).font(LinearType::monoSm).foreground(LinearPalette::text), kColumns[4]),
       inColumn(ui::Text(relativeTime(c.lastSeenAt)).font(LinearType::monoSm).foreground(LinearPalette::textFaint).lineLimit(1), kColumns[5])})
                    .padding(ui::Edges::vertical(), 12);
  return linearHoverTint(row, 4);
}

}  // namespace

ui::View IntelligenceConsoleView::body(State& s, ui::Context& ctx) const {
  auto& state = ctx.environment<IntelligenceWorkspaceState>();
  const auto& clusters = state.clusters();
  std::int64_t recurrences = 0, negative = 0, alerts = 0;
  // No time window: every summary counts, as the tile's fixed delta is the design's too.
  for (const auto& [id, summary] : state.issueSummaries()) recurrences += summary.recurrenceCount;
  for (const auto& c : clusters) {
    negative += c.negativeFeedbackCount;
    alerts += c.openAlertCount;
  }
  const std::size_t critical = state.criticalClusterCount();
  const auto critTint = critical >= 1 ? std::optional<ui::Color>(LinearPalette::danger) : std::nullopt;
  ui::View kpiStrip = ui::HStack(VAlign::top, 0,
                                 {kpiTile("Total clusters", std::to_string(clusters.size()), 8.0, false, 1, std::nullopt),
                                  verticalDivider(),
                                  kpiTile("Critical", std::to_string(critical), 25.0, false, 2, critTint), verticalDivider(),
                                  kpiTile("Recurrences 24h", std::to_string(recurrences), -4.2, true, 3, std::nullopt),
                                  verticalDivider(),
                                  kpiTile("Neg feedback", std::to_string(negative), 12.4, false, 4, std::nullopt),
                                  verticalDivider(), kpiTile("Open alerts", std::to_string(alerts), 0, true, 5, std::nullopt)})
                          .padding(28, 24)
                          .background(ui::RoundedRectangle(10).strokeBorder(LinearPalette::hairlineMd, 1));

  std::vector<IntelligenceCluster> ranked;
  ranked.reserve(state.rankedClusters().size());
  for (const auto* c : state.rankedClusters()) ranked.push_back(*c);
  const double chartHeight = std::max(24.0 * double(ranked.size()) + 28, 48.0);
  ui::View timeline =
      ui::VStack(HAlign::leading, 16,
                 {ui::HStack(VAlign::center,
                             {ui::VStack(HAlign::leading, 2,
                                         {ui::Text("Cluster timeline").font(ui::Font::system(16, ui::FontWeight::semibold)).foreground(LinearPalette::text),
                                          ui::Text("Each row is a cluster, plotted by first \u2192 last seen, color by priority")
                                              .font(ui::Font::system(12))
                                              .foreground(LinearPalette::textMuted)}),
                              ui::Spacer(),
                              ui::HStack(VAlign::center, 14,
                                         {legend(LinearPalette::danger, "Critical"), legend(LinearPalette::warning, "High"),
                                          legend(LinearPalette::info, "Medium"), legend(LinearPalette::textFaint, "Low")})}),
                  ui::View(ClusterTimelineChart{.clusters = ranked, .hoverIdx = s.hoverIdx, .rowHeight = 22, .leftLabel = 220})
                      .frame(std::nullopt, chartHeight)})
          .padding(20)
          .background(ui::RoundedRectangle(10).strokeBorder(LinearPalette::hairlineMd, 1));

  ui::Views table{tableHeader(), ui::View(LinearDivider{.color = LinearPalette::hairline})};
  for (std::size_t i = 0; i < std::min<std::size_t>(ranked.size(), 10); ++i) {
    table.push_back(tableRow(ranked[i]).id(ranked[i].id));
    table.push_back(ui::View(LinearDivider{.color = LinearPalette::hairline}).id(ranked[i].id + "/rule"));
  }
  char count[32];
  std::snprintf(count, sizeof count, "%lld", static_cast<long long>(clusters.size()));
  ui::View issueTable =
      ui::VStack(HAlign::leading, 16,
                 {ui::HStack(VAlign::center,
                             {ui::Text("Recent issues").font(ui::Font::system(16, ui::FontWeight::semibold)).foreground(LinearPalette::text),
                              ui::Text(count)
                                  .font(LinearType::monoSm)
                                  .foreground(LinearPalette::textFaint)
                                  .padding(6, 2)
                                  .background(ui::RoundedRectangle(4).fill(ui::Color::white().opacity(0.04))),
                              ui::Spacer()}),
                  ui::VStack(HAlign::leading, 0, std::move(table))});

  ui::View column = ui::VStack(HAlign::leading, 40, {header(), kpiStrip, timeline, issueTable})
                        .padding(56)
                        .frame(ui::FrameBounds{.maxWidth = 1280, .alignment = ui::Alignment::topLeading()})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});
  return ui::ZStack({playgroundCanvas(), ui::ScrollView(column, ui::ScrollAxes::vertical, true)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel::intelligenceplayground
