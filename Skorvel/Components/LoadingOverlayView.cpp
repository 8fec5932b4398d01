/*
 * Builds the overlay as a conditional layer inside a ZStack that is present in both states, so the
 * fade has a fixed parent to run from when isVisible flips.
 */
#include "Skorvel/Components/LoadingOverlayView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View LoadingOverlayView::body(ui::Context& ctx) const {
  std::optional<ui::Animation> anim;
  // With reduced motion, anim stays empty and the change of isVisible is given no animation; the
  // overlay itself appears and goes as before.
  if (!ctx.env().reduceMotion) anim = Zolva::Motion::standard();
  ui::View layers = ui::If(isVisible,
                           ui::ZStack({ui::Color_(Zolva::Color::bg.opacity(0.7)),
                                       ui::VStack(8, {ui::ProgressView(),
                                                      ui::Text(message)
                                                          .font(Zolva::Font::bodyMedium)
                                                          .foreground(Zolva::Color::textMuted)})})
                               .transition(ui::Transition::opacity()),
                           ui::EmptyView());
  return ui::ZStack({layers}).animation(anim, isVisible).allowsHitTesting(false);
}

}  // namespace skorvel
