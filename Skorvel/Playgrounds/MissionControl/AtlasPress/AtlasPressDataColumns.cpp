#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressColumns.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressStyle.h"
#include "Skorvel/Playgrounds/MissionControl/AtlasPress/AtlasPressText.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::atlaspress {

namespace ui = platform::ui;

ui::View columnHeader(std::string text) {
  return ui::Text(std::move(text)).font(Press::columnHead).tracking(1.4).foreground(Press::cream);
}
ui::View heavyRule() { return ui::Fill(Press::ruleStrong).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }
ui::View thinRule() { return ui::Fill(Press::rule).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 0.5); }
ui::View hairline() { return ui::Fill(Press::ruleFaint).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 0.5); }
ui::View verticalRule() {
  return ui::Fill(Press::rule).frame(ui::FrameBounds{.minWidth = 0.5, .maxWidth = 0.5, .maxHeight = ui::infinity}).padding(ui::Edges::vertical(), 4);
}

namespace {

ui::View cell(std::string text, const ui::Font& font, ui::Color color, double width) {
  return ui::Text(std::move(text)).font(font).foreground(color).lineLimit(1).frame(
      ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = ui::Alignment::trailing()});
}

ui::View headerCell(std::string text, std::optional<double> width) {
  auto label = ui::Text(std::move(text)).font(Press::footerLabel).tracking(0.8).foreground(Press::creamFaint).lineLimit(1);
  if (!width) return label.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return label.frame(ui::FrameBounds{.minWidth = *width, .maxWidth = *width, .alignment = ui::Alignment::trailing()});
}

ui::Color accent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View runtimeRow(const RuntimeStats& rt) {
  const bool high = rt.errorRate > 0.03;
  return ui::HStack(ui::VAlign::center, 0, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Circle().fill(accent(rt.runtime)).frame(6, 6),
                                       ui::Text(std::string(TraceRuntimeFilters::title(rt.runtime)))
                                           .font(Press::body)
                                           .foreground(Press::cream)
                                           .lineLimit(1),
                                   })
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                        cell(std::to_string(rt.traceCount), Press::tabular, Press::creamSoft, 56),
                        cell(msString(rt.ttftP50), Press::tabular, Press::creamSoft, 64),
                        cell(percentText(rt.errorRate, "%.1f%%"), Press::tabularEm, high ? Press::critical : Press::cream, 48),
                    })
      .padding(ui::Edges::vertical(), 5);
}

ui::View errorRow(const DigestRow& row) {
  return ui::HStack(ui::VAlign::center, 10, {
                        ui::Text(row.rank).font(Press::footerLabel).foreground(Press::creamFaint).frame(
                            ui::FrameBounds{.minWidth = 22, .maxWidth = 22, .alignment = ui::Alignment::leading()}),
                        ui::Text(row.label).font(Press::body).foreground(Press::cream).lineLimit(1).frame(
                            ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                        cell(std::to_string(row.count), Press::tabularEm, Press::cream, 28),
                        cell(row.share, Press::tabular, Press::creamFaint, 42),
                    })
      .padding(ui::Edges::vertical(), 5);
}

// Rows with a hairline between each two, none after the last.
ui::View ruledRows(ui::Views rows) {
  ui::Views out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out.push_back(hairline());
    out.push_back(std::move(rows[i]));
  }
  return ui::VStack(ui::HAlign::leading, 0, std::move(out));
}

ui::View notableBrief(const NotableSession& n, platform::foundation::Date now) {
  struct Tag {
    const char* text;
    ui::Color color;
  };
  Tag tag{"ANOMALY", Press::creamSoft};
  switch (n.reason.kind) {
    case NotableReason::Kind::error: tag = {"ERROR", Press::critical}; break;
    case NotableReason::Kind::highLatency: tag = {"LATENCY", Press::warning}; break;
    case NotableReason::Kind::thermal: tag = {"THERMAL", Press::thermal}; break;
    case NotableReason::Kind::anomaly: break;
  }
  std::string label = n.contextStat.label;
  for (char& c : label)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ui::VStack(ui::HAlign::leading, 4, {
                        ui::HStack(ui::VAlign::center, 6, {
                                       ui::Text(tag.text).font(Press::footerLabel).tracking(1).foreground(tag.color),
                                       ui::Spacer(),
                                       ui::Text(filedDelta(n.timestamp, now)).font(Press::footerLabel).tracking(0.8).foreground(Press::creamFaint),
                                   }),
                        ui::Text(n.deviceName).font(Press::briefHead).foreground(Press::cream).lineLimit(1),
                        ui::Text(n.reason.description)
                            .font(Press::briefBody)
                            .foreground(Press::creamSoft)
                            .lineLimit(2)
                            .fixedSize(false, true),
                        ui::HStack(ui::VAlign::center, 4, {
                                       ui::Text(label).font(Press::footerLabel).tracking(0.8).foreground(Press::creamFaint),
                                       ui::Text(n.contextStat.value)
                                           .font(Press::tabularEm)
                                           .foreground(n.contextStat.isAlert ? Press::critical : Press::cream),
                                   }),
                    })
      .id(n.id());
}

}  // namespace

ui::View centreColumn(const MissionControlMetrics& m) {
  ui::Views runtimes;
  for (const auto& rt : m.runtimeBreakdown) runtimes.push_back(runtimeRow(rt).id(rt.id()));
  ui::Views digest;
  const auto rows = digestRows(m);
  for (std::size_t i = 0; i < rows.size(); ++i) digest.push_back(errorRow(rows[i]).id(static_cast<std::uint64_t>(i)));
  return ui::VStack(ui::HAlign::leading, 18, {
                        columnHeader("RUNTIME ROUNDUP"),
                        ui::HStack(ui::VAlign::center, 0, {
                                       headerCell("RUNTIME", std::nullopt),
                                       headerCell("TRACES", 56),
                                       headerCell("TTFT p50", 64),
                                       headerCell("ERR", 48),
                                   }),
                        thinRule(),
                        ruledRows(std::move(runtimes)),
                        ui::Spacer().frame(std::nullopt, 4),
                        columnHeader("ERROR DIGEST"),
                        thinRule(),
                        ruledRows(std::move(digest)),
                        ui::Spacer(0),
                    });
}

ui::View rightColumn(const std::vector<NotableSession>& notable, platform::foundation::Date now) {
  ui::Views briefs;
  for (std::size_t i = 0; i < notable.size(); ++i) {
    if (i > 0) briefs.push_back(hairline());
    briefs.push_back(notableBrief(notable[i], now));
  }
  return ui::VStack(ui::HAlign::leading, 14, {
                        columnHeader("NOTABLE SESSIONS"),
                        thinRule(),
                        ui::VStack(ui::HAlign::leading, 12, std::move(briefs)),
                        ui::Spacer(0),
                    });
}

}  // namespace skorvel::atlaspress
