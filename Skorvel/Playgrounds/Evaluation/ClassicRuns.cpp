// The classic design's metric strip and run table.
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationFonts.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicParts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/FairShareRow.h"

namespace skorvel::classic {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::View metricCard(const std::string& label, const std::string& value, const std::string& detail, ui::Color color) {
  auto card = ui::VStack(HAlign::leading, 10, {
                             ui::HStack(VAlign::center, {
                                            ui::Text(label).font(font(11, ui::FontWeight::medium)).foreground(style::textMuted),
                                            ui::Spacer(),
                                            ui::Circle().fill(color).frame(7, 7),
                                        }),
                             ui::Text(value).font(font(24, ui::FontWeight::semibold, ui::FontDesign::rounded)).lineLimit(1).fixedSize(),
                             ui::Text(detail).font(font(11)).foreground(style::textFaint).lineLimit(1),
                         })
                  .padding(13)
                  .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  return panel(std::move(card), 8);
}

struct Column {
  const char* title;
  double width;
  bool trailing = false;
};

// The widths add up to 788; with the insets the table is 812 wide whatever the column offers.
constexpr double kTableWidth = 812;
constexpr Column kColumns[] = {{"Evaluator", 160}, {"Suite", 126},   {"Status", 94},         {"Score", 130},
                               {"Latency", 86},    {"Runtime", 110}, {"Started", 82, true}};

ui::Alignment alignmentOf(const Column& c) { return c.trailing ? ui::Alignment::trailing() : ui::Alignment::leading(); }

ui::View tableHeader(const Column& c) {
  return ui::Text(c.title)
      .font(font(10, ui::FontWeight::semibold))
      .foreground(style::textFaint)
      .textCase(ui::TextCase::uppercase)
      .frame(c.width, std::nullopt, alignmentOf(c));
}

ui::View rowText(const std::string& text, const Column& c, ui::Color color, ui::FontWeight weight) {
  return ui::Text(text).font(font(12, weight)).foreground(color).lineLimit(1).frame(c.width, std::nullopt, alignmentOf(c));
}

// Rows keep their widths and sit at the leading edge.
ui::View fixedRow(ui::View row) {
  return row.fixedSize(true, false).frame(ui::FrameBounds{.minWidth = 0, .maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

}  // namespace

ui::Color scoreBarTint(double score) { return score >= 0.86 ? style::green : style::amber; }

ui::Color latencyColor(const EvaluationRunPreview& run) {
  return run.status == EvaluationRunStatus::failed ? style::amber : style::textMuted;
}

ui::View scoreBar(double score) {
  const double fill = scoreFraction(score);
  const ui::Color tint = scoreBarTint(score);
  auto track = ui::ZStack(ui::Alignment::leading(), {
                              ui::Capsule().fill(style::surface2).frame(72, 6),
                              ui::Capsule().fill(tint).frame(72 * fill, 6),
                          })
                   .frame(72, 6, ui::Alignment::leading());
  return ui::HStack(VAlign::center, 8, {
                        track,
                        ui::Text(scoreText(score)).font(mono(11, ui::FontWeight::semibold)).foreground(style::textMuted),
                    });
}

ui::View Parts::metricStrip() const {
  const auto& set = EvaluationPlaygroundView::selectedSet(s);
  const ui::Views cards{
      metricCard("Runtime", "Enabled", "Auto trigger on", style::green),
      metricCard("Quality", scorePercentText(set.score), set.name, statusColor(set.status)),
      metricCard("Replay Runs", "12", "2 queued", style::violet),
      metricCard("P95 Latency", "1.42s", "+220ms vs budget", style::amber),
  };
  // The cards fill the strip, one whose lines would be cut taking its room from the others; where
  // four across cannot all show whole they go two by two.
  return ui::ViewThatFits({playgrounds::FairShareRow(VAlign::center, 10, cards),
                           ui::VStack(HAlign::center, 10, {playgrounds::FairShareRow(VAlign::center, 10, {cards[0], cards[1]}),
                                                           playgrounds::FairShareRow(VAlign::center, 10, {cards[2], cards[3]})})},
                          ui::ScrollAxes::horizontal);
}

ui::View Parts::runTable() const {
  ui::Views headers;
  for (const auto& c : kColumns) headers.push_back(tableHeader(c));
  ui::Views rows;
  rows.push_back(fixedRow(ui::HStack(VAlign::center, 0, std::move(headers)).padding(12, 9))
                     .background(ui::Color_(style::surface1)));
  const auto& runs = EvaluationPreviewData::runs();
  for (const auto& run : runs) {
    rows.push_back(runRow(run).id(run.id));
    if (run.id != "run-8236") rows.push_back(ui::Fill(style::border).frame(std::nullopt, 1));
  }
  // A column narrower than the table scrolls it sideways, so every column is within reach.
  ui::View table = ui::VStack(HAlign::center, 0, std::move(rows)).frame(ui::FrameBounds{.minWidth = kTableWidth, .maxWidth = kTableWidth});
  return panel(ui::ScrollView(table, ui::ScrollAxes::horizontal, false).fixedSize(false, true), 8);
}

ui::View Parts::runRow(const EvaluationRunPreview& run) const {
  const ui::Color color = statusColor(run.status);
  auto status = ui::HStack(VAlign::center, 6, {
                               statusDot(run.status),
                               ui::Text(std::string(rawValue(run.status))).font(font(12, ui::FontWeight::medium)).foreground(color),
                           })
                    .frame(kColumns[2].width, std::nullopt, ui::Alignment::leading());
  auto cells = ui::HStack(VAlign::center, 0, {
                              rowText(run.evaluator, kColumns[0], style::text, ui::FontWeight::semibold),
                              rowText(run.suite, kColumns[1], style::textMuted, ui::FontWeight::regular),
                              status,
                              scoreBar(run.score).frame(kColumns[3].width, std::nullopt, ui::Alignment::leading()),
                              rowText(run.latency, kColumns[4], latencyColor(run), ui::FontWeight::regular),
                              rowText(run.runtime, kColumns[5], style::textMuted, ui::FontWeight::regular),
                              rowText(run.started, kColumns[6], style::textFaint, ui::FontWeight::regular),
                          })
                   .padding(12, 11);
  auto label = fixedRow(cells)
                   .background(ui::Color_(run.id == s.selectedRunID ? style::blue.opacity(0.08) : ui::Color::clear()))
                   .contentShape(ui::Rectangle());
  return ui::Button(std::move(label), [st = st, id = run.id] { st.update([&](State& v) { v.selectedRunID = id; }); })
      .buttonStyle(ui::PlainButtonStyle{});
}

}  // namespace skorvel::classic
