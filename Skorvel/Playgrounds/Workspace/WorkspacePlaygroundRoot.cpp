/*
 * Shows the chosen design with the switcher above it. The variant in the state is the one source
 * of truth: the switcher and the keyboard share the same two callbacks, select and step, which
 * write it inside a variant animation, and body then picks the design, the backdrop and the
 * switcher's highlight from it.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspacePlaygroundRoot.h"

#include "Platform/UI/Material.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundSwitcher.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pg = skorvel::playgrounds;
namespace P = LinearPalette;

namespace {

pg::PlaygroundSwitcherStyle switcherStyle() {
  return {.text = P::text,
          .textMuted = P::textMuted,
          .textFaint = P::textFaint,
          .textGhost = P::textGhost,
          .hairline = P::hairlineMd,
          .hairlineHi = P::hairlineHi,
          .accent = P::accent,
          .selectedFill = ui::Color::white().opacity(0.08),
          .pillSpacing = 4,
          .padding = 7,
          .titleMinWidth = 160,
          .nextBesideTitle = true};
}

}  // namespace

ui::View WorkspacePlaygroundRoot::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto& infos = workspaceVariantInfos();
  auto select = [st](std::size_t index) {
    // An index past the last variant is ignored, so a caller may pass a position without checking
    // it first.
    if (index >= allWorkspaceVariants.size()) return;
    pg::withVariantAnimation(transitionSeconds,
                             [&] { st.update([index](State& v) { v.variant = allWorkspaceVariants[index]; }); });
  };
  auto step = [st](int delta) {
    pg::withVariantAnimation(transitionSeconds, [&] {
      st.update([delta](State& v) {
        // The step starts from the variant held at the moment of the update, not the one this body
        // was built with, so quick repeated steps add up.
        v.variant = allWorkspaceVariants[pg::steppedVariantIndex(position(v.variant), delta, allWorkspaceVariants.size())];
      });
    });
  };
  auto bar = ui::RoundedRectangle(10);
  ui::View switcher = ui::View(pg::PlaygroundSwitcher{.variants = infos,
                                                      .selected = position(s.variant),
                                                      .select = select,
                                                      .step = step,
                                                      .style = switcherStyle()})
                          .background(ui::ZStack({bar.fill(ui::Color::black().opacity(0.78)),
                                                  ui::materialFill(bar, ui::Material::ultraThin, 0.55)}))
                          .overlay(bar.strokeBorder(P::hairlineMd, 1));
  // Design and backdrop are cross-faded under the same key, the variant's raw name, so both change
  // together.
  ui::View root = pg::playgroundStage(pg::crossFadedDesign(workspaceDesignView(s.variant), rawValue(s.variant)),
                                      ui::VerticalEdge::top, switcher, 40, 8,
                                      pg::crossFadedDesign(workspaceDesignBackdrop(s.variant), rawValue(s.variant)))
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::top()})
                      .background(ui::Color_(P::canvas));
  // Passing the same callbacks as the switcher keeps keys and clicks behaving alike.
  return pg::withPlaygroundKeys(root, {.count = allWorkspaceVariants.size(), .digitPositions = 8, .select = select, .step = step});
}

}  // namespace skorvel
