// The classic design's run inspector: a fixed header over the summary, evidence and activity.
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicFonts.h"
#include "Skorvel/Playgrounds/Evaluation/ClassicParts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"

namespace skorvel::classic {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;

namespace {

ui::View keyValue(const std::string& label, const std::string& value) {
  return ui::HStack(VAlign::center, {
                        ui::Text(label).font(font(11)).foreground(style::textFaint),
                        ui::Spacer(),
                        ui::Text(value).font(font(12, ui::FontWeight::medium)).foreground(style::text).lineLimit(1),
                    });
}

ui::View inspectorSummary(const EvaluationRunPreview& run) {
  return panel(ui::VStack(HAlign::leading, 12, {
                              sectionTitle("Selected Evaluation"),
                              keyValue("Evaluator", run.evaluator),
                              keyValue("Model", run.model),
                              keyValue("Runtime", run.runtime),
                              keyValue("Latency", run.latency),
                              keyValue("Score", scorePercentText(run.score)),
                          })
                   .padding(13),
               8);
}

ui::View evidenceSection() {
  ui::Views items{sectionTitle("Evidence")};
  for (const auto& note : EvaluationPreviewData::evidence()) {
    auto card = ui::VStack(HAlign::leading, 7, {
                               ui::HStack({statusDot(note.tone), ui::Text(note.title).font(font(12, ui::FontWeight::semibold))}),
                               ui::Text(note.body).font(font(12)).foreground(style::textMuted).lineSpacing(2),
                           })
                    .padding(12)
                    .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                    .background(ui::Color_(style::surface1))
                    .clipShape(ui::RoundedRectangle(8))
                    .overlay(ui::RoundedRectangle(8).stroke(style::border, 1));
    items.push_back(card.id(note.id));
  }
  return ui::VStack(HAlign::leading, 10, std::move(items));
}

ui::View activitySection() {
  ui::Views items{sectionTitle("Replay Activity")};
  for (const auto& entry : EvaluationPreviewData::activity()) {
    items.push_back(ui::HStack(VAlign::top, 10, {
                                   ui::Circle().fill(entry.tint).frame(7, 7).padding(ui::Edge::top, 5),
                                   ui::VStack(HAlign::leading, 3, {
                                                  ui::Text(entry.title).font(font(12, ui::FontWeight::semibold)),
                                                  ui::Text(entry.detail).font(font(11)).foreground(style::textMuted),
                                              }),
                                   ui::Spacer(),
                                   ui::Text(entry.time).font(mono(11, ui::FontWeight::medium)).foreground(style::textFaint),
                               })
                        .padding(ui::Edges::vertical(), 4)
                        .id(entry.id));
  }
  return panel(ui::VStack(HAlign::leading, 10, std::move(items)).padding(13), 8);
}

}  // namespace

ui::View Parts::inspector() const {
  const auto& run = EvaluationPlaygroundView::selectedRun(s);
  // Every count reads "issues", one included.
  const std::string issues = std::to_string(run.issues) + " issues";
  auto header = ui::VStack(HAlign::leading, 10, {
                               ui::HStack({
                                   ui::Text("Run Inspector").font(font(13, ui::FontWeight::semibold)),
                                   ui::Spacer(),
                                   ui::Text(run.id).font(mono(11, ui::FontWeight::medium)).foreground(style::textFaint),
                               }),
                               ui::HStack(VAlign::center, 8, {
                                              statusPill(run.status),
                                              chip(issues, run.issues == 0 ? style::green : style::red),
                                          }),
                           })
                    .padding(16)
                    .overlay(ui::Fill(style::border).frame(std::nullopt, 1), ui::Alignment::bottom());
  auto body = ui::ScrollView(ui::VStack(HAlign::leading, 14, {inspectorSummary(run), evidenceSection(), activitySection()}).padding(16));
  return ui::VStack(HAlign::center, 0, {header, body}).background(ui::Color_(style::surface0));
}

}  // namespace skorvel::classic
