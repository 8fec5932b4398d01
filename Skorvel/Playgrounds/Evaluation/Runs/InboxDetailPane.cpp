/*
 * Draws the detail side of an inbox: a header, a scrolling middle with summary, evidence and
 * linked runs, and a reply bar. Everything shown about the entry comes from one item, passed in by
 * the owner, and nothing here writes back to it. Small helpers turn tones and statuses into
 * colours and give the evidence cards and the run list the same box. The buttons built here have
 * empty actions, so the pane keeps no state of its own.
 */
#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/Evals/Model/EvaluationStyle.h"
#include "Skorvel/Playgrounds/Evaluation/Runs/EvalLinearInboxVariant.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

// Four tones map to the pill tone of the same name, while success becomes nominal. With no default
// in the switch, a compiler can warn about a new tone, and a value outside the list ends up
// neutral.
LinearStatusPill::Tone inboxPillTone(InboxTone tone) {
  switch (tone) {
    case InboxTone::success: return LinearStatusPill::Tone::nominal;
    case InboxTone::danger: return LinearStatusPill::Tone::danger;
    case InboxTone::warning: return LinearStatusPill::Tone::warning;
    case InboxTone::info: return LinearStatusPill::Tone::info;
    case InboxTone::neutral: return LinearStatusPill::Tone::neutral;
  }
  return LinearStatusPill::Tone::neutral;
}

// Serves both the evidence dots and the linked runs, since an evidence tone is a run status too.
// The colours come from EvaluationStyle and not from the palette used for the text. An unknown
// value gets amber, like a queued run.
ui::Color inboxStatusColor(EvaluationRunStatus status) {
  switch (status) {
    case EvaluationRunStatus::passed: return EvaluationStyle::green;
    case EvaluationRunStatus::failed: return EvaluationStyle::red;
    case EvaluationRunStatus::queued: return EvaluationStyle::amber;
    case EvaluationRunStatus::running: return EvaluationStyle::blue;
  }
  return EvaluationStyle::amber;
}

ui::View inboxHairline() { return ui::View(LinearDivider{.axis = ui::Axis::horizontal, .color = LP::hairline}); }

// Fill and border share one shape, so their corners match. Both take the size of the content they
// are given, so a caller that wants a full-width box must widen the content before passing it in.
ui::View inboxBox(ui::View content) {
  auto shape = ui::RoundedRectangle(10);
  return content.background(shape.fill(ui::Color::white(1, 0.02))).overlay(shape.strokeBorder(LP::hairline, 1));
}

// The button is marked enabled although its action is empty, so it is drawn as a live control. The
// symbol is taken by value and moved on, which spares a second copy.
ui::View inboxIconButton(std::string symbol) {
  return ui::View(LinearIconButton{.systemName = std::move(symbol), .size = 14, .isEnabled = true, .action = [] {}});
}

struct InboxEvidenceCard {
  EvaluationEvidencePreview item;
  ui::View body(ui::Context&) const {
    auto link = ui::Button(ui::Text("View trace \u2192").font(LT::meta).foreground(LP::accentHi), [] {}).buttonStyle(ui::PlainButtonStyle{});
    // The order of the modifiers counts: padding first, then the stretch to full width, then the
    // box around both. Stretching after the box would leave the border hugging the text. The body
    // text has no line limit and may grow downwards, so cards can differ in height.
    return inboxBox(ui::HStack(ui::VAlign::top, 12, {
                                   ui::Circle().fill(inboxStatusColor(item.tone)).frame(6, 6).padding(ui::Edge::top, 6),
                                   ui::VStack(ui::HAlign::leading, 4, {
                                                  ui::Text(item.title).font(LT::bodyEm).foreground(LP::text),
                                                  ui::Text(item.body).font(LT::meta).foreground(LP::textMuted).fixedSize(false, true),
                                              }),
                                   ui::Spacer(8),
                                   link,
                               })
                        .padding(12)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}));
  }
};

// One line of the linked runs list. Its narrow columns have fixed widths so that they line up from
// row to row, though each row is laid out by itself.
struct InboxLinkedRunRow {
  EvaluationRunPreview run;

  // The track and the filled part lie on top of each other, aligned at the leading edge, so the
  // fill grows from there. inboxScoreFill receives the score and not the track's width, so check
  // it before changing the 60 points set in body. The missing height lets the fill take the 4
  // points given to the whole bar.
  ui::View scoreBar() const {
    auto shape = ui::RoundedRectangle(2);
    return ui::ZStack(ui::Alignment::leading(), {
                          shape.fill(ui::Color::white(1, 0.06)),
                          shape.fill(inboxStatusColor(run.status).opacity(0.85)).frame(inboxScoreFill(run.score), std::nullopt),
                      });
  }

  ui::View body(ui::Context&) const {
    // Equal minimum and maximum widths pin a column whatever its text, and the alignment places
    // the text inside it.
    auto fixed = [](ui::View v, double width, ui::Alignment a) { return v.frame(ui::FrameBounds{.minWidth = width, .maxWidth = width, .alignment = a}); };
    // The fixed parts are 6, 80, 60, 28 and 64 points, 238 in sum, and five 12-point gaps bring
    // that to 298. The evaluator's name gets the rest of the row, less the padding, so it is the
    // part that gives way in a narrow pane.
    return linearHoverTint(ui::HStack(ui::VAlign::center, 12, {
                                          ui::Circle().fill(inboxStatusColor(run.status)).frame(6, 6),
                                          fixed(ui::Text(run.id).font(LT::mono).foreground(LP::textMuted), 80, ui::Alignment::leading()),
                                          ui::Text(run.evaluator).font(LT::bodyEm).foreground(LP::text).frame(
                                              ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
                                          scoreBar().frame(60, 4),
                                          fixed(ui::Text(inboxScoreText(run.score)).font(LT::monoSm.monospacedDigit()).foreground(LP::textMuted), 28,
                                                ui::Alignment::trailing()),
                                          fixed(ui::Text(run.latency).font(LT::mono.monospacedDigit()).foreground(LP::textMuted), 64,
                                                ui::Alignment::trailing()),
                                      })
                               .padding(8, 8),
                           6);
  }
};

}  // namespace

ui::View InboxDetailPane::body(ui::Context&) const {
  // Makes a new dot for each separator in the header line, which keeps the three alike without
  // repeating the styling.
  auto bullet = [] { return ui::Text("\u00b7").font(LT::meta).foreground(LP::textGhost); };
  // The pill's words and its colour come from two separate fields, toneLabel and tone, and nothing
  // here checks that they agree. The spacer keeps at least 16 points between the titles and the
  // icons and pushes the icons to the trailing edge.
  auto detailHeader = ui::HStack(ui::VAlign::top, 16, {
                                     ui::VStack(ui::HAlign::leading, 8, {
                                                    ui::HStack(ui::VAlign::center, 8, {
                                                                   ui::View(LinearStatusPill{.label = item.toneLabel, .tone = inboxPillTone(item.tone)}),
                                                                   ui::Text(item.suite).font(LT::meta).foreground(LP::textMuted),
                                                               }),
                                                    ui::Text(item.evaluator).font(LT::titleLg).tracking(-0.3).foreground(LP::text),
                                                    ui::HStack(ui::VAlign::center, 8, {
                                                                   ui::Text(item.runID).font(LT::mono).foreground(LP::textMuted),
                                                                   bullet(),
                                                                   ui::Text(inboxAgeText(item.when)).font(LT::meta).foreground(LP::textMuted),
                                                                   bullet(),
                                                                   ui::Text(item.runtime).font(LT::meta).foreground(LP::textMuted),
                                                                   bullet(),
                                                                   ui::Text(item.model).font(LT::mono).foreground(LP::textMuted),
                                                               }),
                                                }),
                                     ui::Spacer(16),
                                     ui::HStack(ui::VAlign::center, 2, {
                                                    inboxIconButton("bell.slash"),
                                                    inboxIconButton("archivebox"),
                                                    inboxIconButton("arrow.up.right.square"),
                                                }),
                                 });
  // The modifier's name is asked from the host, so the key hints suit the platform. It is copied
  // into a string because the key caps take strings, and it serves both the follow-up hint and the
  // reply field.
  const std::string command(platform::host::commandModifierName());
  // The content is stretched to full width before the card wraps it, so a short summary still
  // gives a card as wide as the sections below. The follow-up line is text with a key hint and has
  // no handler.
  auto summaryCard = linearSpotlightCard(
      ui::VStack(ui::HAlign::leading, 12, {
                     ui::HStack(ui::VAlign::center, 8, {
                                    ui::Image("sparkles").font(ui::Font::system(11, ui::FontWeight::medium)).foreground(LP::accentHi),
                                    ui::View(LinearEyebrow{.text = "AI summary", .color = LP::textMuted}),
                                    ui::Spacer(4),
                                }),
                     ui::Text(item.summary).font(LT::body).foreground(LP::text).lineSpacing(3).fixedSize(false, true),
                     ui::HStack(ui::VAlign::center, 8, {
                                    ui::Spacer(4),
                                    ui::Text("Ask follow-up").font(LT::meta).foreground(LP::textMuted),
                                    ui::View(LinearKeyCap{.keys = {command, "K"}}),
                                }),
                 })
          .padding(16)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()}),
      12, 0.025, 0.065, 260);
  ui::Views cards;
  for (const auto& entry : item.evidence) cards.push_back(ui::View(InboxEvidenceCard{.item = entry}).id(entry.id));
  // The count is read from the item and not from the cards, which are moved into the stack here.
  // Three pieces of evidence give "3 signals attached".
  auto evidenceSection = ui::VStack(ui::HAlign::leading, 12, {
                                        ui::View(LinearSectionHeader{.title = "Evidence",
                                                                     .subtitle = std::to_string(item.evidence.size()) + " signals attached"}),
                                        ui::VStack(ui::HAlign::center, 8, std::move(cards)),
                                    });
  ui::Views runRows;
  // inboxShownRuns decides which runs appear, and both the loop and the separator test use its
  // result. Testing against item.runs instead could leave a hairline under the last visible row. A
  // single row gets no hairline, and an empty result gives an empty box under the title.
  const auto shown = inboxShownRuns(item.runs);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    runRows.push_back(ui::View(InboxLinkedRunRow{.run = shown[i]}).id(shown[i].id));
    if (i + 1 < shown.size()) runRows.push_back(inboxHairline());
  }
  auto linkedRunsSection = ui::VStack(ui::HAlign::leading, 12, {
                                          ui::View(LinearSectionHeader{.title = "Linked runs"}),
                                          inboxBox(ui::VStack(ui::HAlign::center, 0, std::move(runRows)).padding(12, 4)),
                                      });
  auto replyShape = ui::RoundedRectangle(8);
  // The field is drawn from an icon and a fixed text and accepts no typing. Its open maximum width
  // makes it take the room that the Send button leaves.
  auto replyField = ui::HStack(ui::VAlign::center, 8, {
                                   ui::Image("text.bubble").font(ui::Font::system(11)).foreground(LP::textGhost),
                                   ui::Text("Reply or comment\u2026").font(LT::body).foreground(LP::textFaint),
                                   ui::Spacer(4),
                                   ui::View(LinearKeyCap{.keys = {command, "\u21b5"}}),
                               })
                        .padding(12, 8)
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                        .background(replyShape.fill(ui::Color::white(1, 0.025)))
                        .overlay(replyShape.strokeBorder(LP::hairlineMd, 1));
  auto send = ui::Button(ui::Text("Send").font(LT::bodyEm).foreground(LP::accentHi).padding(12, 8), [] {}).buttonStyle(ui::PlainButtonStyle{});
  // The header and the reply bar stand outside the scroll view, so they stay visible while the
  // three sections move between them. The hairlines mark those two borders, which is why they
  // belong to this outer stack and not to the scrolled content.
  return ui::VStack(ui::HAlign::leading, 0, {
                        detailHeader.padding(24, 16),
                        inboxHairline(),
                        ui::ScrollView(ui::VStack(ui::HAlign::leading, 24, {summaryCard, evidenceSection, linkedRunsSection})
                                           .padding(ui::EdgeInsets{.top = 20, .leading = 24, .bottom = 32, .trailing = 24}),
                                       ui::ScrollAxes::vertical, false),
                        inboxHairline(),
                        ui::HStack(ui::VAlign::center, 12, {replyField, send}).padding(24, 12),
                    });
}

}  // namespace skorvel
