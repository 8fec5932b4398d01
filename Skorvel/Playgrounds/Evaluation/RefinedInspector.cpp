// The refined design's inspector: the run's header, summary, provenance, evidence and a replay
// timeline.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationFonts.h"
#include "Skorvel/Playgrounds/Evaluation/EvaluationPlaygroundFormat.h"
#include "Skorvel/Playgrounds/Evaluation/RefinedParts.h"

namespace skorvel::refined {

namespace ui = platform::ui;
namespace style = EvaluationStyle;
using evalfonts::font;
using evalfonts::mono;
using ui::HAlign;
using ui::VAlign;

namespace {

// Only the height is fixed, at one point; the width is left to the container, so the same line
// serves between rows and along the header's bottom edge.
ui::View hairline() { return ui::Fill(style::border).frame(std::nullopt, 1); }

// The title is drawn as passed, so callers supply it in capitals, unlike provenanceNode, which
// uppercases its label itself.
ui::View sectionEyebrow(const std::string& title) {
  return ui::Text(title).font(font(10, ui::FontWeight::semibold)).tracking(1.2).foreground(style::textFaint);
}

// Sections 1, 2 and 4 sit on this surface; only the summary adds the sheen.
ui::View cardSurface(ui::View content, bool sheen) {
  // Both branches use the same radius of 10, which must also match the stroke below, or the border
  // would part from the fill at the corners.
  ui::View fill = sheen ? sheenedSurface(10, style::surface1, 0.04) : ui::RoundedRectangle(10).fill(style::surface1);
  // Padding comes before the background so that the surface extends 13 points beyond the content;
  // the other way round, the fill would hug the text.
  return stroked(content.padding(13).background(fill), 10, style::border);
}

// Each row draws its divider above itself, so a list needs isFirst set on its top row alone. The
// summary card's six rows get five dividers that way, with none at the card's edges.
ui::View kvDivRow(const std::string& label, const std::string& value, bool isFirst) {
  ui::Views parts;
  if (!isFirst) parts.push_back(hairline());
  // The spacer pushes the label and value to opposite sides. The value is held to one line, so a
  // long model or suite name can't make its row taller than the others.
  parts.push_back(ui::HStack(VAlign::center, {
                                 ui::Text(label).font(font(11)).foreground(style::textFaint),
                                 ui::Spacer(),
                                 ui::Text(value).font(font(12, ui::FontWeight::medium)).monospacedDigit().foreground(style::text).lineLimit(1),
                             })
                      .padding(ui::Edges::vertical(), 8));
  return ui::VStack(HAlign::center, 0, std::move(parts));
}

// Shows the run's id in a badge opposite the title, then its status and issue count. The hairline
// is an overlay on the bottom edge, applied after the padding, so it runs the full width of the
// header and adds nothing to its height.
ui::View inspectorHeader(const EvaluationRunPreview& run) {
  const std::string issues = std::to_string(run.issues) + " issues";  // the same word for every count
  return ui::VStack(HAlign::leading, 10, {
                        ui::HStack(VAlign::firstTextBaseline, {
                                       ui::Text("Run Inspector").font(font(13, ui::FontWeight::semibold)).tracking(-0.2),
                                       ui::Spacer(),
                                       ui::Text(run.id)
                                           .font(mono(11, ui::FontWeight::semibold))
                                           .foreground(style::textMuted)
                                           .padding(6, 2)
                                           .background(ui::RoundedRectangle(4).fill(style::surface2)),
                                   }),
                        ui::HStack(VAlign::center, 7, {
                                       statusPillCell(run.status),
                                       chip(issues, run.issues == 0 ? style::green : style::red),
                                       ui::Spacer(),
                                   }),
                    })
      .padding(14)
      .overlay(hairline(), ui::Alignment::bottom());
}

// The first row passes true to leave out its divider, so a row placed above Evaluator must take
// over that flag. The score goes through scorePercentText here, while the provenance ribbon
// formats the same number with scoreText.
ui::View inspectorSummaryCard(const EvaluationRunPreview& run) {
  return cardSurface(ui::VStack(HAlign::leading, 0, {
                                    sectionEyebrow("SELECTED EVALUATION").padding(ui::Edge::bottom, 10),
                                    kvDivRow("Evaluator", run.evaluator, true),
                                    kvDivRow("Suite", run.suite, false),
                                    kvDivRow("Model", run.model, false),
                                    kvDivRow("Runtime", run.runtime, false),
                                    kvDivRow("Latency", run.latency, false),
                                    kvDivRow("Score", scorePercentText(run.score), false),
                                }),
                     true);
}

// One step of the ribbon. The unlimited maximum width comes before the background and border, so
// the tinted box fills the node's whole share of the row and not just the width of its text. One
// tint colours the value at full strength, the fill at a tenth and the border at a fifth.
ui::View provenanceNode(const std::string& label, const std::string& value, ui::Color tint) {
  return ui::VStack(HAlign::center, 4, {
                        ui::Text(label).textCase(ui::TextCase::uppercase).font(font(9, ui::FontWeight::semibold)).tracking(1)
                            .foreground(style::textFaint),
                        ui::Text(value).font(mono(11, ui::FontWeight::semibold)).foreground(tint).lineLimit(1),
                    })
      .padding(ui::Edges::vertical(), 7)
      .padding(ui::Edges::horizontal(), 6)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .background(ui::RoundedRectangle(7).fill(tint.opacity(0.1)))
      .overlay(ui::RoundedRectangle(7).stroke(tint.opacity(0.2), 1));
}

// The line is as wide as the 16-point frame, and the ribbon's stack has no spacing, so it reaches
// the boxes on both sides. Change the two widths together, or gaps appear beside the chevron.
ui::View provenanceArrow() {
  return ui::ZStack(ui::Alignment::center(), {
                        ui::Fill(style::border).frame(16, 1),
                        ui::Image("chevron.right").font(font(8, ui::FontWeight::semibold)).foreground(style::textFaint),
                    })
      .frame(16, std::nullopt);
}

// Reads from model to runtime to score. The three nodes share the width left after two 16-point
// arrows. The first two tints are fixed, but the score's colour comes from the run's status, not
// from the number itself.
ui::View provenanceRibbon(const EvaluationRunPreview& run) {
  return cardSurface(ui::VStack(HAlign::leading, 10, {
                                    sectionEyebrow("PROVENANCE"),
                                    ui::HStack(VAlign::center, 0, {
                                                   provenanceNode("Model", run.model, style::violet),
                                                   provenanceArrow(),
                                                   provenanceNode("Runtime", run.runtime, style::blue),
                                                   provenanceArrow(),
                                                   provenanceNode("Score", scoreText(run.score), statusColor(run.status)),
                                               }),
                                }),
                     false);
}

ui::View evidenceCard(const EvaluationEvidencePreview& note) {
  // The body text keeps the offered width but takes its full height, so long notes wrap and make
  // the card taller instead of being cut off.
  auto content = ui::VStack(HAlign::leading, 7, {
                                ui::HStack(VAlign::center, 7, {
                                               statusDot(note.tone),
                                               ui::Text(note.title).font(font(12, ui::FontWeight::semibold)).tracking(-0.1),
                                               ui::Spacer(),
                                           }),
                                ui::Text(note.body).font(font(12)).foreground(style::textMuted).lineSpacing(2).fixedSize(false, true),
                                ui::HStack(VAlign::center, 4, {
                                               ui::Text("Open trace").font(font(11, ui::FontWeight::medium)),
                                               ui::Image("arrow.right").font(font(9, ui::FontWeight::semibold)),
                                           })
                                    .foreground(style::blue),
                            })
                     .padding(11);
  // The accent bar spans the card's height, touching its leading edge.
  return stroked(ui::HStack(VAlign::center, 0, {ui::Fill(ui::Color::clear()).frame(4, 0), content})
                     .overlay(ui::RoundedRectangle(2).fill(statusColor(note.tone)).frame(ui::FrameBounds{
                                  .minWidth = 4, .maxWidth = 4, .maxHeight = ui::infinity}),
                              ui::Alignment::leading())
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                     .background(ui::RoundedRectangle(10).fill(style::surface1))
                     .clipShape(ui::RoundedRectangle(10)),
                 10, style::border);
}

// The notes come from the preview data, not from the selected run. Each card is tagged with its
// note's id, which identifies it apart from its position, so ids should be unique within the list.
ui::View evidenceSection() {
  ui::Views items{sectionEyebrow("EVIDENCE")};
  for (const auto& note : EvaluationPreviewData::evidence()) items.push_back(evidenceCard(note).id(note.id));
  return ui::VStack(HAlign::leading, 10, std::move(items));
}

ui::View timelineRow(const EvaluationActivityPreview& entry, bool isLast) {
  // The ring is 12 points across, the same as the clear placeholder in the row and the rail's
  // fixed width; the three must change together to keep the dot in its column.
  ui::Views rail{ui::ZStack(ui::Alignment::center(), {
                     ui::Circle().stroke(entry.tint.opacity(0.35), 1).frame(12, 12),
                     ui::Circle().fill(entry.tint).frame(6, 6),
                 })};
  // The last entry has nothing below to connect to, so it gets no line and, further down, no
  // bottom padding. For other entries the 12 points of padding are part of the row's height, which
  // lets the connector run on through the gap between entries.
  if (!isLast)
    rail.push_back(ui::Fill(style::border)
                       .frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity})
                       .padding(ui::Edges::vertical(), 2));
  // The rail lies over the entry's leading column at the entry's height, so the connector
  // reaches down to the next dot.
  auto rows = ui::HStack(VAlign::top, 10, {
                             ui::Fill(ui::Color::clear()).frame(12, 12),
                             ui::VStack(HAlign::leading, 2, {
                                            ui::HStack(VAlign::center, {
                                                           ui::Text(entry.title).font(font(12, ui::FontWeight::semibold)).tracking(-0.1),
                                                           ui::Spacer(),
                                                           ui::Text(entry.time).font(mono(11, ui::FontWeight::medium)).foreground(style::textFaint),
                                                       }),
                                            ui::Text(entry.detail).font(font(11)).foreground(style::textMuted),
                                        })
                                 .padding(ui::Edge::bottom, isLast ? 0 : 12),
                         });
  // Top alignment keeps the dot beside the title, also on the last row, where no connector fills
  // the remaining height.
  return rows.overlay(ui::VStack(HAlign::center, 0, std::move(rail))
                          .frame(ui::FrameBounds{.minWidth = 12, .maxWidth = 12, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()}),
                      ui::Alignment::topLeading());
}

// The rows are stacked without spacing because each one carries its own gap as padding; spacing
// added here would break the rail between entries.
ui::View activityTimeline() {
  const auto& activity = EvaluationPreviewData::activity();
  ui::Views rows;
  // Comparing i + 1 with the size avoids subtracting from an unsigned zero. With no activity the
  // loop adds nothing and the card shows only its heading.
  for (std::size_t i = 0; i < activity.size(); ++i) rows.push_back(timelineRow(activity[i], i + 1 == activity.size()).id(activity[i].id));
  return cardSurface(ui::VStack(HAlign::leading, 10, {
                                    sectionEyebrow("REPLAY ACTIVITY"),
                                    ui::VStack(HAlign::center, 0, std::move(rows)),
                                }),
                     false);
}

}  // namespace

ui::View Parts::inspector() const {
  // The selection is looked up once, so the header, summary and ribbon all describe the same run.
  // The evidence and activity sections take no run and don't follow the selection.
  const auto& run = EvalRefinedClassicVariant::selectedRun(s);
  auto body = ui::ScrollView(ui::VStack(HAlign::leading, 14, {
                                            inspectorSummaryCard(run),
                                            provenanceRibbon(run),
                                            evidenceSection(),
                                            activityTimeline(),
                                        })
                                 .padding(14));
  // The header sits outside the scroll view, so the run's id and status stay in place while the
  // sections scroll beneath its hairline.
  return ui::VStack(HAlign::center, 0, {inspectorHeader(run), body}).background(ui::Color_(style::surface0));
}

}  // namespace skorvel::refined
