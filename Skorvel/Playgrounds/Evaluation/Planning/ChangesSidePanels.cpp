// The changes report's right column (status flips, new this cycle, resolved) and the full-diff
// footer. Rows light under the pointer; nothing reacts to clicks.
#include <cstdio>

#include "Platform/UI/Controls.h"
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalChangesSinceLastCycleVariant.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

// Two fixed decimals, so 0.8 reads "0.80" and the scores of neighbouring rows keep the same number
// of digits.
std::string sidePanelScore(double score) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", score);
  return buffer;
}

// Stacks the sections with no spacing: each brings its own padding, and a gap here would open
// between a divider and its neighbours. strokeBorder keeps the hairline inside the rounded
// outline, so it adds nothing to the card's size.
ui::View sidePanelCard(ui::Views children) {
  auto shape = ui::RoundedRectangle(12);
  return ui::VStack(ui::HAlign::center, 0, std::move(children))
      .background(shape.fill(ui::Color::white(1, 0.022)))
      .overlay(shape.strokeBorder(LP::hairlineMd, 1));
}

// The spacer takes up the free width, which pushes `trailing` to the right edge while the title
// block stays on the left. The panels below pass their count pills as `trailing`.
ui::View sidePanelHeader(std::string title, std::string subtitle, ui::View trailing) {
  return ui::HStack(ui::VAlign::center, 8, {
                        ui::VStack(ui::HAlign::leading, 1, {
                                       ui::Text(std::move(title)).font(LT::title).tracking(-0.2).foreground(LP::text),
                                       ui::Text(std::move(subtitle)).font(LT::meta.monospacedDigit()).foreground(LP::textFaint),
                                   }),
                        ui::Spacer(),
                        std::move(trailing),
                    })
      .padding(12, 10);
}

ui::View sidePanelLink(std::string text) {
  return ui::HStack(ui::VAlign::center, 3, {
      ui::Text(std::move(text)).font(LT::metaEm).foreground(LP::accentHi),
      ui::Image("arrow.right").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LP::accentHi),
  });
}

// Both forms are 12 points wide and high, so a pair lines up in a flip row whichever comes first.
// A filled checkmark against an outlined cross keeps the two apart by shape as well as by colour.
ui::View miniStatusDot(bool passing) {
  if (passing)
    return ui::ZStack({
        ui::Circle().fill(LP::success).frame(12, 12),
        ui::Image("checkmark").font(ui::Font::system(7, ui::FontWeight::heavy)).foreground(ui::Color::white()),
    });
  return ui::ZStack({
      ui::Circle().strokeBorder(LP::danger, 1.5).frame(12, 12),
      ui::Image("xmark").font(ui::Font::system(7, ui::FontWeight::bold)).foreground(LP::danger),
  });
}

// `kind` alone decides the direction; the scores are printed but not compared. For Release Gate,
// passingToFailing with 0.88 and 0.82, the first dot is the passing one, the second the failing
// one, and 0.82 is drawn in the danger colour. The opposite kind swaps the dots and gives the new
// score the success colour.
ui::View statusFlipRow(const CycleDiffData::StatusFlip& flip) {
  const bool toFailing = flip.kind == CycleDiffData::FlipKind::passingToFailing;
  const ui::Color scoreColor = toFailing ? LP::danger : LP::success;
  // Only a flip to failing tints its note; a recovery keeps the muted text colour.
  const ui::Color noteColor = toFailing ? LP::danger.opacity(0.9) : LP::textMuted;
  auto scores = ui::HStack(ui::VAlign::center, 6, {
                               ui::Text(sidePanelScore(flip.prevScore)).font(LT::monoSm.monospacedDigit()).foreground(LP::textFaint),
                               ui::Image("arrow.right").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LP::textGhost),
                               ui::Text(sidePanelScore(flip.currScore)).font(LT::mono.monospacedDigit()).foreground(scoreColor),
                           });
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::HStack(ui::VAlign::center, 8, {
                                       miniStatusDot(toFailing),
                                       ui::Image("arrow.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LP::textGhost),
                                       miniStatusDot(!toFailing),
                                       ui::Text(flip.name).font(LT::bodyEm).foreground(LP::text),
                                       ui::Spacer(),
                                       scores,
                                   }),
                        ui::HStack(ui::VAlign::center, 8, {
                                       ui::Text(flip.note).font(LT::meta).foreground(noteColor),
                                       ui::Spacer(),
                                       sidePanelLink("Open set"),
                                   }),
                    })
      .padding(12, 10);
}

// A row's faint fill while the pointer is anywhere over it, its empty middle included.
struct ChangesHoverRow {
  ui::View content;
  double height = 38;
  struct State {
    bool hovered = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    // A handle to the state, copied into the hover callback below. The callback runs after body
    // has returned, so it changes the state through this handle and does not hold on to `s`.
    auto st = ctx.state(s);
    // The padding and the height come before the background, so the fill reaches the row's edges;
    // applied after it, they would leave an unlit margin. No width is set here: the spacer inside
    // the content of both row builders is what stretches the row across the panel.
    return content.padding(ui::Edges::horizontal(), 12)
        .frame(std::nullopt, height)
        .background(s.hovered ? ui::Color::white(1, 0.025) : ui::Color::clear())
        .contentShape(ui::Rectangle())
        .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
  }
};

// Title and detail are held to one line each because the row has a fixed height of 38, which a
// wrapped line would overrun.
ui::View newItemRow(const CycleDiffData::NewItem& item) {
  auto row = ui::HStack(ui::VAlign::center, 10, {
                            ui::ZStack({
                                ui::RoundedRectangle(4).fill(LP::accent.opacity(0.12)).frame(18, 18),
                                ui::Image("plus").font(ui::Font::system(9, ui::FontWeight::bold)).foreground(LP::accentHi),
                            }),
                            ui::VStack(ui::HAlign::leading, 1, {
                                           ui::Text(item.title).font(LT::bodyEm).foreground(LP::text).lineLimit(1),
                                           ui::Text(item.detail).font(LT::meta).foreground(LP::textFaint).lineLimit(1),
                                       }),
                            ui::Spacer(),
                            ui::Image(item.icon).font(ui::Font::system(11, ui::FontWeight::regular)).foreground(LP::textGhost),
                        });
  return ui::View(ChangesHoverRow{.content = row, .height = 38});
}

// Title and `mono` share a text baseline because they use different fonts; centring them would set
// their letters at slightly different heights. The row is 42 points high, four more than a new
// item's.
ui::View resolvedRow(const CycleDiffData::ResolvedItem& item) {
  auto row = ui::HStack(ui::VAlign::center, 10, {
                            ui::ZStack({
                                ui::Circle().fill(LP::success).frame(14, 14),
                                ui::Image("checkmark").font(ui::Font::system(7, ui::FontWeight::heavy)).foreground(ui::Color::white()),
                            }),
                            ui::VStack(ui::HAlign::leading, 1, {
                                           ui::HStack(ui::VAlign::firstTextBaseline, 6, {
                                                          ui::Text(item.title).font(LT::bodyEm).foreground(LP::text),
                                                          ui::Text(item.mono).font(LT::monoSm).foreground(LP::textFaint),
                                                      }),
                                           ui::Text(item.detail).font(LT::meta).foreground(LP::textFaint).lineLimit(1),
                                       }),
                            ui::Spacer(),
                            sidePanelLink("View"),
                        });
  return ui::View(ChangesHoverRow{.content = row, .height = 42});
}

// Builds the rows of all three panels. `Row` needs an `id`, and `make` turns one row into a view.
// The id becomes the view's identity, so ids have to differ within a table.
template <class Row, class Make>
ui::View sidePanelRows(const std::vector<Row>& rows, Make make) {
  ui::Views list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list.push_back(make(rows[i]).id(rows[i].id));
    // A divider goes between rows and not after the last, so three rows give two dividers, one row
    // gives none and an empty table gives an empty stack.
    if (i + 1 < rows.size()) list.push_back(ui::View(LinearDivider{.color = LP::hairline}));
  }
  return ui::VStack(ui::HAlign::center, 0, list);
}

}  // namespace

// Writes its header out in place of calling sidePanelHeader, as it has no trailing view to pass.
// The divider under the rows is needed here because sidePanelRows leaves none after its last row.
// The summary line is fixed text and is not counted from `rows`.
ui::View StatusFlipsPanel::body(ui::Context&) const {
  auto unchangedSummary = ui::HStack(ui::VAlign::center, 8, {
                                         ui::Image("circle").font(ui::Font::system(10, ui::FontWeight::regular)).foreground(LP::textGhost),
                                         ui::Text("+3 unchanged").font(LT::meta.monospacedDigit()).foreground(LP::textFaint),
                                         ui::Spacer(),
                                         ui::Text("Show all").font(LT::metaEm).foreground(LP::accentHi),
                                     })
                              .padding(12, 8);
  return sidePanelCard({
      ui::HStack(ui::VAlign::center, 8, {
                     ui::VStack(ui::HAlign::leading, 1, {
                                    ui::Text("Eval set status changes").font(LT::title).tracking(-0.2).foreground(LP::text),
                                    ui::Text("Sets whose pass/fail flipped this cycle").font(LT::meta).foreground(LP::textFaint),
                                }),
                     ui::Spacer(),
                 })
          .padding(12, 10),
      ui::View(LinearDivider{.color = LP::hairline}),
      ui::VStack(ui::HAlign::center, 0, {
                     sidePanelRows(rows, statusFlipRow),
                     ui::View(LinearDivider{.color = LP::hairline}),
                     unchangedSummary,
                 }),
  });
}

ui::View NewThisCyclePanel::body(ui::Context&) const {
  // The number is rows.size(), so it follows the table: four rows show as a plus sign and 4. The
  // accent colour is set once on the stack and reaches both the icon and the number, which name
  // none of their own.
  auto countPill = ui::HStack(ui::VAlign::center, 3, {
                                  ui::Image("plus").font(ui::Font::system(8, ui::FontWeight::bold)),
                                  ui::Text(std::to_string(rows.size())).font(LT::monoSm.monospacedDigit()),
                              })
                       .foreground(LP::accentHi)
                       .padding(6, 2)
                       .background(ui::Capsule().fill(LP::accent.opacity(0.14)));
  return sidePanelCard({
      sidePanelHeader("New this cycle", "1 set \u00b7 " + std::to_string(8) + " runs \u00b7 0 evaluators", countPill),
      ui::View(LinearDivider{.color = LP::hairline}),
      sidePanelRows(rows, newItemRow),
  });
}

// The tinted capsule is a background behind the padded dot and number, so it widens by itself when
// the row count gains a digit.
ui::View ResolvedPanel::body(ui::Context&) const {
  auto pill = ui::HStack(ui::VAlign::center, 4, {
                             ui::Circle().fill(LP::success).frame(6, 6),
                             ui::Text(std::to_string(rows.size())).font(LT::monoSm.monospacedDigit()).foreground(LP::success),
                         })
                  .padding(6, 2)
                  .background(ui::Capsule().fill(LP::success.opacity(0.12)));
  return sidePanelCard({
      sidePanelHeader("Resolved since last cycle", "4 failures cleared \u00b7 1 gate retired", pill),
      ui::View(LinearDivider{.color = LP::hairline}),
      sidePanelRows(rows, resolvedRow),
  });
}

// The hover state drives the fill and the border together: accent at 0.06 and 0.55 under the
// pointer, clear and hairlineMd otherwise. Only colours change, so the label keeps its size and
// nothing around it shifts.
ui::View FullDiffFooter::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  auto shape = ui::RoundedRectangle(6);
  auto label = ui::HStack(ui::VAlign::center, 8, {
                              ui::Image("rectangle.split.2x1").font(ui::Font::system(11, ui::FontWeight::regular)),
                              ui::Text("View full diff").font(LT::bodyEm),
                              ui::Text("(62 runs \u00b7 1,408 events compared)").font(LT::meta.monospacedDigit()).foreground(LP::textFaint),
                              ui::Image("arrow.right").font(ui::Font::system(10, ui::FontWeight::semibold)),
                          })
                   .foreground(LP::accentHi)
                   .padding(14, 8)
                   .background(shape.fill(s.hovered ? LP::accent.opacity(0.06) : ui::Color::clear()))
                   .overlay(shape.strokeBorder(s.hovered ? LP::accent.opacity(0.55) : LP::hairlineMd, 1));
  // The plain style leaves the label's own fill and border as the button's look. onHover is
  // attached to the button and not to the full-width row, so the space at either side does not
  // light it.
  auto button = ui::Button(label, [] {})
                    .buttonStyle(ui::PlainButtonStyle{})
                    .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
  return ui::HStack({ui::Spacer(), button, ui::Spacer()});
}

}  // namespace skorvel
