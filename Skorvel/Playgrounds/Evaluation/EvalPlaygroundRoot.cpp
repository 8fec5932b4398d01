#include "Skorvel/Playgrounds/Evaluation/EvalPlaygroundRoot.h"

#include <string>

#include "Platform/UI/Material.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/Evaluation/EvalVariantDesigns.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pg = skorvel::playgrounds;

namespace {

constexpr double kSwitchSeconds = 0.18;

pg::PlaygroundSwitcherStyle switcherStyle(bool pillsScroll) {
  return {.text = LinearPalette::text,
          .textMuted = LinearPalette::textMuted,
          .textFaint = LinearPalette::textFaint,
          .textGhost = LinearPalette::textGhost,
          .hairline = LinearPalette::hairlineMd,
          .hairlineHi = LinearPalette::hairlineHi,
          .accent = LinearPalette::accent,
          .selectedFill = ui::Color::white(1, 0.08),
          .pillSpacing = 4,
          .padding = 7,
          .showsNavigation = true,
          .showsKeyHints = true,
          .pillsScroll = pillsScroll};
}

// Black under a thin material, a hairline inside the edge, a soft drop shadow.
ui::View floating(ui::View switcher) {
  auto shape = ui::RoundedRectangle(10);
  return switcher.background(ui::ZStack(ui::Alignment::center(),
                                        {shape.fill(ui::Color::black().opacity(0.78)),
                                         ui::materialFill(shape, ui::Material::ultraThin, 0.55)}))
      .overlay(shape.strokeBorder(LinearPalette::hairlineMd, 1))
      .shadow(ui::Color::black().opacity(0.5), 22, 0, 10);
}

}  // namespace

EvalVariant EvalPlaygroundRoot::stepped(EvalVariant variant, int delta) {
  return kEvalVariants[pg::steppedVariantIndex(indexOf(variant), delta, kEvalVariants.size())];
}

ui::View EvalPlaygroundRoot::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  auto select = [st](std::size_t index) {
    if (index >= kEvalVariants.size()) return;
    pg::withVariantAnimation(kSwitchSeconds, [&] { st.update([index](State& v) { v.variant = kEvalVariants[index]; }); });
  };
  auto step = [st](int delta) {
    pg::withVariantAnimation(kSwitchSeconds, [&] { st.update([delta](State& v) { v.variant = stepped(v.variant, delta); }); });
  };
  const auto variants = evalVariantInfos();
  auto switcher = [&](bool pillsScroll) {
    ui::View view = floating(ui::View(pg::PlaygroundSwitcher{.variants = variants,
                                                             .selected = indexOf(s.variant),
                                                             .select = select,
                                                             .step = step,
                                                             .style = switcherStyle(pillsScroll)}));
    return pillsScroll ? view.fixedSize(false, true) : view.fixedSize();
  };
  // Twelve pills with their titles and hints are wider than most windows: then the pills scroll
  // between the title and "Next", so every design keeps its title and stays in reach.
  ui::View fitted = ui::ViewThatFits({switcher(false), switcher(true)}, ui::ScrollAxes::horizontal)
                        .padding(ui::Edges::horizontal(), 16);
  ui::View root = pg::playgroundStage(pg::crossFadedDesign(evalDesignView(s.variant), rawValue(s.variant)),
                                      ui::VerticalEdge::top, fitted, 40, 8,
                                      pg::crossFadedDesign(evalDesignBackdrop(s.variant), rawValue(s.variant)))
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                      .background(ui::Color_(LinearPalette::canvas));
  return pg::withPlaygroundKeys(root, {.count = kEvalVariants.size(), .digitPositions = 10, .select = select, .step = step});
}

}  // namespace skorvel
