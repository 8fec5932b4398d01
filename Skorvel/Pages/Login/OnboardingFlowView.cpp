/*
 * Lays out the flux onboarding as an animated backdrop with a centred card and a sidebar in front
 * of it. The body reads the shared step once and uses it for the card, the rail and the logomark,
 * so the three agree. Each step view gets the shared state, and StepShell provides the card frame
 * of badge, texts, content and footer. The card's background splits into a live blur and a kept
 * picture, because the backdrop behind it moves.
 */
#include "Skorvel/Pages/Login/OnboardingFlowView.h"

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Material.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/LinearTokens.h"
#include "Skorvel/Pages/Login/OnboardingBrand.h"
#include "Skorvel/Pages/Login/ShaderBackdrops.h"
#include "Skorvel/Pages/Login/Steps/FluxSteps.h"
#include "Skorvel/Pages/Login/OnboardingInput.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
namespace T = Linear::Typography;
using ui::FontWeight;

// How far a step card's shadow (radius 40, 20 down) reaches past the card.
constexpr double kCardReach = 84;

// The card behind a step: the ultra-thin material (a blur of the moving backdrop, made again only
// when what lies behind changes), then its shadow, the translucent surface and a hairline border.
// Those stand still, so their pixels are kept and laid over on each frame; the texts in front of
// it change on their own (the welcome step's ticker) and are painted directly.
namespace {

// The corner radius of 14 appears in the material, the surface and the border and has to stay the
// same in all three, or their edges part. A larger shadow needs a larger kCardReach too, since
// that is the margin the picture keeps around the card.
ui::View stepCard() {
  return ui::ZStack({ui::materialFill(ui::RoundedRectangle(14), ui::Material::ultraThin),
                     ui::keptPicture(ui::ZStack({ui::RoundedRectangle(14).fill(P::surface.opacity(0.72)),
                                                 ui::RoundedRectangle(14).strokeBorder(P::border, 0.5)})
                                         .shadow(ui::Color::black().opacity(0.45), 40, 0, 20),
                                     kCardReach)});
}

}  // namespace

// The parameter `title` hides the function of the same name, so the badge has to call
// skorvel::title(step) in full. The padding comes before the background, which makes the card
// extend 32 past the texts on every side.
ui::View StepShell(OnboardingStep step, const std::string& title, const std::string& subtitle, ui::View content,
                   ui::View footer) {
  return ui::VStack(ui::HAlign::leading, 24,
                    {ui::VStack(ui::HAlign::leading, 12,
                                {ui::View(StepBadge{rawValue(step), std::string(skorvel::title(step))}),
                                 ui::Text(title).font(T::display).tracking(-0.6).foreground(P::textPrimary).fixedSize(false, true),
                                 ui::Text(subtitle).font(T::subtitle).foreground(P::textSecondary).fixedSize(false, true)}),
                     content, footer})
      .padding(32)
      .background(stepCard());
}

ui::View OnboardingFlowView::body(ui::Context& ctx) const {
  auto state = ui;
  const OnboardingStep step = state->step.get();
  ui::View card;
  // One view type per step, without a default case, so compiler switch warnings can show a step
  // that has no card.
  switch (step) {
    case OnboardingStep::welcome: card = ui::View(WelcomeStepView{state}); break;
    case OnboardingStep::identify: card = ui::View(IdentifyStepView{state}); break;
    case OnboardingStep::workspace: card = ui::View(WorkspaceStepView{state}); break;
    case OnboardingStep::ready: card = ui::View(ReadyStepView{state}); break;
  }
  // The id changes with the step, so the card is replaced and the transition runs: the new one
  // rises from 10 below while the old one leaves 6 upward.
  card = card.id(uint64_t(rawValue(step) + 1))
             .transition(ui::Transition::asymmetric(ui::Transition::opacity().combined(ui::Transition::offset(0, 10)),
                                                    ui::Transition::opacity().combined(ui::Transition::offset(0, -6))));
  // The order of the frames matters: the first lets the card fill its column from the leading
  // edge, the second caps the column at 520, and the last centres it in the window. In a window
  // 1400 wide the column starts at 440.
  ui::View canvas = ui::VStack(ui::HAlign::leading, 0, {card})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                        .frame(ui::FrameBounds{.maxWidth = 520})
                        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  // Built in the order of allOnboardingSteps, so that the rail's index, the raw step value, points
  // at the matching title.
  std::vector<std::string> titles;
  for (OnboardingStep s : allOnboardingSteps) titles.emplace_back(skorvel::title(s));
  // The logomark's id changes only on entering or leaving the welcome step. Between the other
  // steps it stays 2, so the same mark remains and isn't started anew.
  ui::View sidebar =
      ui::VStack(ui::HAlign::leading, 0,
                 {ui::HStack(ui::VAlign::center, 8,
                             {ui::View(ZolvaLogomark{26, step == OnboardingStep::welcome}).id(step == OnboardingStep::welcome ? 1 : 2),
                              ui::Text("Zolva").font(ui::Font::system(15, FontWeight::semibold)).tracking(-0.2).foreground(P::textPrimary)}),
                  ui::Spacer(32), ui::View(OnboardingRail{rawValue(step), 4, titles}), ui::Spacer(32),
                  ui::VStack(ui::HAlign::leading, 8,
                             {ui::View(KeyHint{{"\u23ce"}, "Continue"}), ui::View(KeyHint{{"\u238b"}, "Back"}),
                              ui::View(KeyHint{{std::string(platform::host::commandModifierName()), ","}, "Skip onboarding"})})})
          .frame(ui::FrameBounds{.minWidth = 220, .maxWidth = 220, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()})
          .padding(ui::EdgeInsets{.top = 48, .leading = 48, .bottom = 48})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::leading()});
  // Back to front: the backdrop, which gets the current time for its motion, then the card, then
  // the sidebar. The dark scheme is set on the whole stack, so it reaches all three.
  return ui::ZStack({ui::View(OnboardingBackdrop{ctx.host.now()}), canvas, sidebar})
      .frame(ui::FrameBounds{.minWidth = 960, .maxWidth = ui::infinity, .minHeight = 640, .maxHeight = ui::infinity})
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; })
      .onKeyPress(escapeStepsBack(state));
}

}  // namespace skorvel::onboarding
