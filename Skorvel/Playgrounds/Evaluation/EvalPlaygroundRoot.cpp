#include "Skorvel/Playgrounds/Evaluation/EvalPlaygroundRoot.h"

#include <string>

#include "Platform/UI/Material.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/Evaluation/EvalVariantDesigns.h"
#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pg = skorvel::playgrounds;

namespace {

constexpr double kSwitchSeconds = 0.18;

pg::PlaygroundSwitcherStyle switcherStyle(bool showsShortTitles) {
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
          .showsShortTitles = showsShortTitles};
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
  auto switcher = [&](bool showsShortTitles) {
    return floating(ui::View(pg::PlaygroundSwitcher{.variants = variants,
                                                    .selected = indexOf(s.variant),
                                                    .select = select,
                                                    .step = step,
                                                    .style = switcherStyle(showsShortTitles)}))
        .fixedSize();
  };
  // Twelve pills with their hints are wider than a narrow window: then the pills keep glyph and
  // hint and their short titles become tooltips, so every design stays in reach.
  ui::View fitted = ui::ViewThatFits({switcher(true), switcher(false)}, ui::ScrollAxes::horizontal)
                        .padding(ui::Edges::horizontal(), 16);
  ui::View root = ui::ZStack(ui::Alignment::top(), {
                                 pg::crossFadedDesign(evalDesignView(s.variant), rawValue(s.variant)),
                                 fitted.padding(ui::Edge::top, 40),
                             })
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                      .background(ui::Color_(LinearPalette::canvas));
  return pg::withPlaygroundKeys(root, {.count = kEvalVariants.size(), .digitPositions = 10, .select = select, .step = step});
}

}  // namespace skorvel
