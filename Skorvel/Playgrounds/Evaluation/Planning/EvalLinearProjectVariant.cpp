/*
 * Lays out the release gate project page: a canvas at the back and, over it, a vertical scroll
 * view with the hero above two weighted columns. The hero joins a title block, two pill buttons
 * and a key cap, with a faint halo behind them. Each button keeps its own hover flag, which its
 * pointer callback changes through a state handle and its body reads to choose the fill. The page
 * itself holds no state and passes nothing to the column panels.
 */
#include "Skorvel/Playgrounds/Evaluation/Planning/EvalLinearProjectVariant.h"

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/WeightedStack.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LP = LinearPalette;
namespace LT = LinearType;

namespace {

// The filled pill for the main action. Hovering swaps the accent for its brighter shade and leaves
// the size alone, so the hero's layout does not move.
struct ProjectPrimaryButton {
  std::string title;
  struct State {
    bool hovered = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    // The hover callback runs after body has returned, so it captures this handle by value and not
    // the reference s.
    auto st = ctx.state(s);
    auto shape = ui::RoundedRectangle(999);
    return ui::Button(ui::Text(title).font(LT::bodyEm).foreground(ui::Color::white()).padding(12, 8).background(
                          shape.fill(s.hovered ? LP::accentHi : LP::accent)),
                      [] {})
        .buttonStyle(ui::PlainButtonStyle{})
        .keyboardShortcut(ui::KeyEquivalent::returnKey, ui::EventModifiers::command)
        .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
  }
};

// The outlined counterpart of ProjectPrimaryButton, with the same font and padding so that the two
// line up in the hero.
struct ProjectSecondaryButton {
  std::string title;
  struct State {
    bool hovered = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    auto shape = ui::RoundedRectangle(999);
    // The idle fill is fully clear, so the halo and canvas show through and only the border marks
    // the button's edge; hovering adds a six per cent white tint.
    return ui::Button(ui::Text(title)
                          .font(LT::bodyEm)
                          .foreground(LP::text)
                          .padding(12, 8)
                          .background(shape.fill(s.hovered ? ui::Color::white(1, 0.06) : ui::Color::clear()))
                          .overlay(shape.strokeBorder(LP::hairlineMd, 1)),
                      [] {})
        .buttonStyle(ui::PlainButtonStyle{})
        .keyboardShortcut(ui::KeyEquivalent::returnKey, ui::EventModifiers::command)
        .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
  }
};

// A glow centred on the top edge. The gradient needs 360 points to fade but the frame is 140 high,
// so straight below the centre about 0.03 of the 0.05 opacity is left at the bottom. Hit testing
// is off so that this decoration cannot take pointer events.
ui::View heroHalo() {
  return ui::Fill(ui::RadialGradient{ui::Gradient({{LP::accent.opacity(0.05), 0}, {ui::Color::clear(), 1}}), ui::UnitPoint::top(), 0, 360})
      .blendMode(ui::BlendMode::plusLighter)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity})
      .frame(std::nullopt, 140)
      .allowsHitTesting(false);
}

ui::View hero() {
  auto row = ui::HStack(ui::VAlign::top, 16, {
                            ui::VStack(ui::HAlign::leading, 8, {
                                           ui::View(LinearEyebrow{.text = "Release Gate \u00b7 v0.42", .color = LP::textFaint}),
                                           ui::Text("Release Gate readiness").font(LT::heroLine).tracking(-0.5).foreground(LP::text),
                                           ui::Text("96 production traces \u00b7 18 runs \u00b7 last updated 2m ago")
                                               .font(LT::meta)
                                               .foreground(LP::textMuted),
                                       }),
                            ui::Spacer(16),
                            ui::HStack(ui::VAlign::center, 8, {
                                           ui::View(ProjectPrimaryButton{.title = "Promote candidate"}),
                                           ui::View(ProjectSecondaryButton{.title = "Edit gate"}),
                                           // The caps name the Promote button's own shortcut, as this platform spells it.
                                           ui::View(LinearKeyCap{.keys = {std::string(platform::host::commandModifierName()),
                                                                          std::string(platform::host::returnKeyName())}}),
                                       })
                                .padding(ui::Edge::top, 4),
                        })
                 .padding(16);
  // The halo comes first so that it lies behind the text and buttons. The divider has no padding,
  // unlike the row, so it spans the full width of the hero.
  return ui::ZStack(ui::Alignment::topLeading(), {
                        heroHalo(),
                        ui::VStack(ui::HAlign::leading, 0, {row, ui::View(LinearDivider{.color = LP::hairline})}),
                    });
}

}  // namespace

ui::View EvalLinearProjectVariant::body(ui::Context&) const {
  // The right column is offered its share first, so the progress panel takes 0.4 of the row.
  auto columns = ui::WeightedHStack(24, {
                                            {0.4, ui::View(ProjectProgressPanel{})},
                                            {0.6, ui::VStack(ui::HAlign::leading, 24, {
                                                                 ui::View(ProjectGateChecklistPanel{}),
                                                                 ui::View(ProjectRecentRunsPanel{}),
                                                                 ui::View(ProjectLinkedEvidencePanel{}),
                                                             })},
                                        });
  // With 1,024 points for the row, the 24-point gap leaves 1,000, which the weights split into 400
  // and 600.
  auto content = ui::VStack(ui::HAlign::leading, 24, {hero(), columns})
                     .padding(ui::EdgeInsets{.top = 16, .leading = 32, .bottom = 32, .trailing = 32});
  // The top padding is outside the scroll view, so the viewport itself starts 64 points down and
  // content never scrolls through that band, while the canvas still fills it.
  return ui::ZStack({
      ui::View(LinearCanvas{}),
      ui::ScrollView(content, ui::ScrollAxes::vertical, false).padding(ui::Edge::top, 64),
  });
}

}  // namespace skorvel
