// The changes report's page: the app bar with the compared cycles, the headline cards, the story
// and the two columns of panels over the full-diff footer.
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalChangesSinceLastCycleVariant.h"

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/TextDecoration.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearHoverEffects.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

ui::View changesCycleTitle(int cycle, ui::Color color) {
  return ui::Text("Cycle " + std::to_string(cycle)).font(LT::titleLg.monospacedDigit()).tracking(-0.3).foreground(color);
}

// `muted` is what sets the two pickers apart: it dims the value, leaves the fill clear and uses a
// hairline border, while the other form gets an accent tint and border. The label goes through
// LinearEyebrow's own displayText, so it is transformed by the same rule the eyebrows expose.
ui::View cyclePicker(const std::string& label, const std::string& value, bool muted) {
  auto shape = ui::RoundedRectangle(4);
  std::string upper = LinearEyebrow::displayText(label);
  return ui::HStack(ui::VAlign::center, 6, {
                        ui::Text(upper).font(LT::monoMicro).tracking(1).foreground(LP::textFaint),
                        ui::Text(value).font(LT::metaEm.monospacedDigit()).foreground(muted ? LP::textMuted : LP::text),
                        ui::Image("chevron.down").font(ui::Font::system(8, ui::FontWeight::semibold)).foreground(LP::textFaint),
                    })
      .padding(8, 4)
      .background(shape.fill(muted ? ui::Color::clear() : LP::accent.opacity(0.08)))
      .overlay(shape.strokeBorder(muted ? LP::hairlineMd : LP::accent.opacity(0.45), 1));
}

ui::View changesSeparator() {
  return ui::Rectangle().fill(LP::hairline).frame(1, 18).padding(ui::Edges::horizontal(), 6);
}

// The title and the pickers are built from the same two numbers, so they cannot disagree.
// `fromCycle` is dimmed in both places and `toCycle` stressed. The 64 points are a minimum height,
// so taller content can still grow the bar.
ui::View cycleAppBar(int fromCycle, int toCycle) {
  auto titleLine = ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                  changesCycleTitle(fromCycle, LP::textMuted),
                                  ui::Image("arrow.right").font(ui::Font::system(11, ui::FontWeight::semibold)).foreground(LP::textFaint),
                                  changesCycleTitle(toCycle, LP::text),
                              });
  return ui::HStack(ui::VAlign::center, 16, {
                        ui::VStack(ui::HAlign::leading, 2, {
                                       ui::View(LinearEyebrow{.text = "WHAT CHANGED", .color = LP::textFaint}),
                                       titleLine,
                                       ui::Text("Comparing 8 days of activity \u00b7 62 runs vs 54 last cycle")
                                           .font(LT::meta.monospacedDigit())
                                           .foreground(LP::textMuted),
                                   }),
                        ui::Spacer(16),
                        ui::HStack(ui::VAlign::center, 8, {
                                       cyclePicker("From", "Cycle " + std::to_string(fromCycle), true),
                                       cyclePicker("To", "Cycle " + std::to_string(toCycle), false),
                                       changesSeparator(),
                                       // The shift arrow has no glyph in the caps' monospaced font here, so its key is named.
                                       ui::View(LinearKeyCap{.keys = {std::string(platform::host::commandModifierName()), "Shift", "C"}}),
                                       ui::Text("Compare custom range").font(LT::metaEm).foreground(LP::accentHi),
                                       changesSeparator(),
                                       ui::View(LinearIconButton{.systemName = "square.and.arrow.up", .size = 13}),
                                   }),
                    })
      .padding(20, 12)
      .frame(ui::FrameBounds{.minHeight = 64});
}

// Colour and arrow answer different questions: `good` picks the success or danger tone, and the
// sign of deltaValue picks the arrow's direction. P95 latency, with -180 and `good` true,
// therefore gets a downward arrow in the success colour, and its sparkline takes the same tone.
ui::View headlineCard(const CycleDiffData::HeadlineKPI& kpi) {
  const ui::Color tone = kpi.good ? LP::success : LP::danger;
  auto content = ui::VStack(ui::HAlign::leading, 8, {
                                ui::View(LinearEyebrow{.text = kpi.eyebrow, .color = LP::textFaint}),
                                ui::HStack(ui::VAlign::firstTextBaseline, 8, {
                                               ui::strikethrough(ui::Text(kpi.prev).font(LT::mono.monospacedDigit()).foreground(LP::textFaint),
                                                                 LP::textGhost),
                                               ui::Image("arrow.right").font(ui::Font::system(9, ui::FontWeight::bold)).foreground(LP::textGhost),
                                               ui::Text(kpi.curr).font(LT::kpi).foreground(LP::text),
                                           }),
                                ui::HStack(ui::VAlign::center, 8, {
                                               ui::View(LinearDelta{.value = kpi.deltaValue, .good = kpi.good, .format = kpi.deltaFormat}),
                                               ui::Spacer(0),
                                               ui::View(LinearSparkline{.values = kpi.trend, .color = tone, .lineWidth = 1.2}).frame(56, 24),
                                           }),
                            })
                     .padding(12, 10)
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  // A change of zero takes the upward arrow. The two paddings hold the icon off the corner that
  // the ZStack pins it to.
  auto icon = ui::Image(kpi.deltaValue < 0 ? "arrow.down.right.circle.fill" : "arrow.up.right.circle.fill")
                  .font(ui::Font::system(13, ui::FontWeight::semibold))
                  .foreground(tone)
                  .padding(ui::Edge::top, 10)
                  .padding(ui::Edge::trailing, 10);
  // The icon lies over the content, so it takes no width from the figures. The content's unlimited
  // maxWidth is what stretches the stack across the card; without it the icon would sit at the
  // corner of the text instead.
  return linearSpotlightCard(ui::ZStack(ui::Alignment::topTrailing(), {content, icon}), 12, 0.025, 0.065, 260);
}

// The cards may all grow without limit, so the stack shares the width out evenly: at 1200 points,
// less three gaps of 12, four cards get 291 each. The strip's height is fixed and does not follow
// the content.
ui::View headlineStrip() {
  ui::Views cards;
  for (const auto& kpi : CycleDiffData::headline())
    cards.push_back(headlineCard(kpi).frame(ui::FrameBounds{.maxWidth = ui::infinity}).id(kpi.id));
  return ui::HStack(ui::VAlign::center, 12, cards).frame(std::nullopt, 124);
}

ui::Color storyToneColor(CycleDiffData::StoryTone tone) {
  switch (tone) {
    case CycleDiffData::StoryTone::good: return LP::success;
    case CycleDiffData::StoryTone::bad: return LP::danger;
    case CycleDiffData::StoryTone::watch: return LP::warning;
  }
  return LP::warning;
}

ui::View storyBullet(const CycleDiffData::StoryBullet& bullet) {
  auto shape = ui::RoundedRectangle(10);
  // fixedSize(false, true) keeps the width flexible and lets the height follow the text, so long
  // headlines and bodies wrap in full instead of being cut off.
  auto text = ui::VStack(ui::HAlign::leading, 4, {
                             ui::Text(bullet.headline).font(LT::bodyEm).foreground(LP::text).fixedSize(false, true),
                             ui::Text(bullet.body).font(LT::meta).foreground(LP::textMuted).lineSpacing(2).fixedSize(false, true),
                             ui::HStack(ui::VAlign::center, 3, {
                                            ui::Text("Investigate").font(LT::metaEm).foreground(LP::accentHi),
                                            ui::Image("arrow.right").font(ui::Font::system(9, ui::FontWeight::semibold)).foreground(LP::accentHi),
                                        })
                                 .padding(ui::Edge::top, 2),
                         });
  // The dot is aligned to the top of the text, and its 5 points of top padding bring it down
  // beside the headline's first line. The frame comes before the padding and the background, so
  // the card fills the share of width it is given instead of hugging its text.
  return ui::VStack(ui::HAlign::leading, 6, {ui::HStack(ui::VAlign::top, 8, {
                                                 ui::Circle().fill(storyToneColor(bullet.tone)).frame(8, 8).padding(ui::Edge::top, 5),
                                                 text,
                                             })})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .padding(10, 8)
      .background(shape.fill(ui::Color::white(1, 0.018)))
      .overlay(shape.strokeBorder(LP::hairline, 1));
}

}  // namespace

ui::View StoryPanel::body(ui::Context&) const {
  ui::Views row;
  // Unlimited maximum widths give the bullets equal shares of the row. The id serves as the view's
  // identity, so it has to differ from bullet to bullet.
  for (const auto& b : bullets)
    row.push_back(storyBullet(b).frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()}).id(b.id));
  ui::Views children{ui::HStack(ui::VAlign::center, 8, {
                                    ui::Text("The story this cycle").font(LT::title).tracking(-0.2).foreground(LP::text),
                                    ui::Spacer(),
                                    ui::Text("3 things to know").font(LT::meta).foreground(LP::textFaint),
                                })};
  // With no bullets the row is left out, as an empty one would still add the stack's 10-point gap
  // below the title.
  if (!row.empty()) children.push_back(ui::HStack(ui::VAlign::top, 12, row));
  return linearSpotlightCard(ui::VStack(ui::HAlign::leading, 10, children).padding(14), 14, 0.025, 0.065, 260);
}

// The page owns the sort mode and the hovered row and lends them to the deltas panel as bindings,
// so what the panel changes lands in this State. The side panels and the story are created with
// their default contents and share nothing with the page.
ui::View EvalChangesSinceLastCycleVariant::body(State& s, ui::Context& ctx) const {
  auto deltas = EvaluatorDeltasPanel{.sortMode = ctx.binding(s, &State::sortMode), .hoveredRow = ctx.binding(s, &State::hoveredRow)};
  // The right column is fixed at 360 points and the deltas panel takes what is left: on a page
  // 1620 points wide that is 1620 - 40 of side padding - 16 of gap - 360 = 1204.
  auto columns = ui::HStack(ui::VAlign::top, 16, {
                                ui::View(deltas).frame(ui::FrameBounds{.maxWidth = ui::infinity}),
                                ui::VStack(ui::HAlign::center, 16, {
                                               ui::View(StatusFlipsPanel{}),
                                               ui::View(NewThisCyclePanel{}),
                                               ui::View(ResolvedPanel{}),
                                           })
                                    .frame(360, std::nullopt),
                            });
  // The side padding belongs to this column alone, so the app bar and the divider above it reach
  // the page's edges. The top and bottom paddings are part of the scrolled content and move with
  // it.
  auto bodyColumn = ui::VStack(ui::HAlign::center, 16, {
                                   headlineStrip().padding(ui::Edge::top, 16),
                                   ui::View(StoryPanel{}),
                                   columns,
                                   ui::View(FullDiffFooter{}).padding(ui::Edge::bottom, 20),
                               })
                        .padding(ui::Edges::horizontal(), 20);
  // The app bar is inside the scrolled stack, so it moves away with the rest of the page.
  auto page = ui::VStack(ui::HAlign::center, 0, {
                             cycleAppBar(s.fromCycle, s.toCycle),
                             ui::View(LinearDivider{.color = LP::hairline}),
                             bodyColumn,
                         });
  // The canvas lies behind the scroll view, so it stays put while the page moves over it. The dark
  // scheme is set on the outer stack and so reaches the canvas and the panels alike, whatever
  // scheme surrounds the page.
  return ui::ZStack({ui::View(LinearCanvas{}), ui::ScrollView(page, ui::ScrollAxes::vertical, false)})
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; });
}

}  // namespace skorvel
