/*
 * Stacks the onboarding window from three layers: a grained canvas, the chrome with brand, counter
 * and dots, and the column holding the current step. The body reads the step from the shared
 * state, builds only that step's view and gives it an id and a transition, so a change of step
 * swaps one view for the next. The step views receive the same shared state, and identify and
 * ready also get the host's callbacks. A local flag fades the column in when it appears, and
 * reduced motion drops that fade and the animated step change.
 */
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"

#include <fmt/format.h>

#include <QString>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/FleetKit.h"
#include "Skorvel/Pages/Login/FleetSteps.h"
#include "Skorvel/Pages/Login/OnboardingInput.h"
#include "Skorvel/Theme/FilmGrainModifiers.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::FontWeight;

namespace fleet {

namespace {

// Expects a number counted from one, so a caller holding a raw step value adds 1 first.
std::string stepOf(int number, int total) { return fmt::format("Step {} of {}", number, total); }

}  // namespace

// stepIndex counts from zero and is shown from one in two digits: 0 gives "01". The top padding of
// 4 on content and footer adds to the stack's spacing of 28, leaving 32 above each.
ui::View FleetStepShell(int stepIndex, const std::string& stepLabel, const std::string& title,
                        const std::string& subtitle, ui::View content, ui::View footer, ui::Color accent) {
  // QString uppercases whole Unicode characters; a byte-wise toupper would miss letters outside
  // ASCII in this UTF-8 text.
  QString upper = QString::fromStdString(stepLabel).toUpper();
  return ui::VStack(
             ui::HAlign::leading, 28,
             {ui::HStack(ui::VAlign::center, 8,
                         {ui::Text(fmt::format("{:02d}", stepIndex + 1))
                              .font(ui::Font::monospaced(11, FontWeight::semibold).monospacedDigit())
                              .foreground(accent),
                          ui::Text("\u00b7").font(ui::Font::monospaced(11)).foreground(ui::Color::white(1, 0.3)),
                          ui::Text(upper.toStdString())
                              .font(ui::Font::monospaced(10, FontWeight::semibold))
                              .tracking(1.5)
                              .foreground(ui::Color::white(1, 0.55))}),
              ui::VStack(ui::HAlign::leading, 12,
                         {ui::Text(title)
                              .font(ui::Font::system(28, FontWeight::semibold))
                              .tracking(-0.5)
                              .foreground(ui::Color::white())
                              .fixedSize(false, true),
                          ui::Text(subtitle)
                              .font(ui::Font::system(14))
                              .foreground(ui::Color::white(1, 0.55))
                              .fixedSize(false, true)}),
              content.padding(ui::Edge::top, 4), footer.padding(ui::Edge::top, 4)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

// As long as current lies in 0 to total - 1, exactly one dot is wide and the row keeps its width
// while the step moves: four dots take 16 + 3 * 5, plus three gaps of 5, so 46.
ui::View ProgressDots::body(ui::Context& ctx) const {
  const ui::Color accent = fleetAccent(ctx);
  ui::Views dots;
  for (int i = 0; i < total; ++i) {
    const ui::Color fill = i == current ? accent : i < current ? accent.opacity(0.45) : ui::Color::white(1, 0.18);
    dots.push_back(ui::Capsule().fill(fill).frame(i == current ? 16 : 5, 4).animation(ui::Animation::easeOut(0.22), current));
  }
  // The capsules carry no text, so the row becomes one accessibility element with a single label;
  // current 2 of 4 gives "Step 3 of 4".
  return ui::HStack(ui::VAlign::center, 5, std::move(dots))
      .accessibilityCombine()
      .accessibilityLabel(stepOf(current + 1, total));
}

}  // namespace fleet

// In this member function a plain `ui` is the state field, while `ui::` still names the namespace,
// because a name before :: is looked up only among namespaces, types and templates.
ui::View OnboardingFlowFleetView::body(State& s, ui::Context& ctx) const {
  using namespace fleet;
  const bool reduceMotion = ctx.env().reduceMotion;
  const OnboardingStep step = ui->step.get();
  const int raw = rawValue(step);
  // The closures below capture this copy of the shared pointer, so the state stays alive for as
  // long as one of them does.
  auto state = ui;

  ui::View stepBody;
  // There is no default case, so a compiler with switch warnings can point here when a step is
  // added to the enum.
  switch (step) {
    case OnboardingStep::welcome: stepBody = ui::View(FleetWelcome{state}); break;
    case OnboardingStep::identify:
      stepBody = ui::View(FleetIdentify{state, isBrowserAuthInProgress, authErrorMessage, onBrowserSignIn, identifyAccessory});
      break;
    case OnboardingStep::workspace: stepBody = ui::View(FleetWorkspace{state}); break;
    case OnboardingStep::ready: stepBody = ui::View(FleetReady{state, onLaunchCockpit}); break;
  }
  // The id differs for each step, which marks the new step as a different view and lets the
  // transition run. It enters from 6 below and leaves to 4 above, in both directions of travel.
  stepBody = stepBody.id(static_cast<uint64_t>(raw + 1))
                 .transition(ui::Transition::asymmetric(ui::Transition::opacity().combined(ui::Transition::offset(0, 6)),
                                                        ui::Transition::opacity().combined(ui::Transition::offset(0, -4))));

  ui::View topChrome = ui::HStack(
      ui::VAlign::center,
      {ui::HStack(ui::VAlign::center, 8,
                  {FleetMark().stroke(ui::Color::white(), ui::StrokeStyle{.lineWidth = 1.2, .miterLimit = 10}).frame(14, 14).accessibilityHidden(),
                   ui::Text("Zolva").font(ui::Font::system(13, FontWeight::semibold)).foreground(ui::Color::white())}),
       ui::Spacer(),
       ui::HStack(ui::VAlign::center, 4,
                  {ui::Text(fmt::format("{:02d}", raw + 1))
                       .font(ui::Font::monospaced(11, FontWeight::semibold).monospacedDigit())
                       .foreground(FleetTheme::cyan),
                   ui::Text("/").font(ui::Font::monospaced(11)).foreground(ui::Color::white(1, 0.3)),
                   ui::Text(fmt::format("{:02d}", 4))
                       .font(ui::Font::monospaced(11, FontWeight::medium).monospacedDigit())
                       .foreground(ui::Color::white(1, 0.55))})});
  // The counter's three texts stay readable on their own ("01", "/", "04"); the progress dots
  // below carry "Step n of 4" for accessibility.

  ui::View legal = ui::VStack(
      8, {ui::View(ProgressDots{raw, 4}).padding(ui::Edge::bottom, 4),
          ui::Text("By continuing you agree to Zolva's Terms and Privacy Policy.")
              .font(ui::Font::monospaced(10))
              .tracking(0.4)
              .foreground(ui::Color::white(1, 0.32))});

  const ui::FrameBounds fill{.maxWidth = ui::infinity, .maxHeight = ui::infinity};
  // Only the chrome is pinned to the top; the step column uses the plain `fill` and keeps its
  // default alignment.
  ui::FrameBounds chromeFrame = fill;
  chromeFrame.alignment = ui::Alignment::top();

  // Later entries lie in front. Chrome and step are separate layers, so a taller step doesn't push
  // the legal line down, and the appearing fade touches the step column alone.
  ui::Views layers{
      observatoryGrain(ui::Color_(FleetTheme::canvas), 0.016),
      ui::VStack({topChrome, ui::Spacer(), legal})
          .padding(ui::EdgeInsets{.top = 20, .leading = 32, .bottom = 20, .trailing = 32})
          .frame(chromeFrame),
      ui::VStack(ui::HAlign::leading, {stepBody})
          .frame(440, std::nullopt)
          .frame(fill)
          .opacity(s.hasAppeared ? 1 : 0)
          .offset(0, s.hasAppeared ? 0 : 8),
  };

  ui::View shortcuts = ui::EmptyView();
  if (previewMode) {
    ui::Views buttons;
    for (OnboardingStep target : allOnboardingSteps) {
      const int n = rawValue(target) + 1;
      // The buttons have no size and no opacity and exist just for their shortcuts. The key is
      // made by adding n to '0', which gives a digit only up to 9; here n runs from 1 to 4.
      buttons.push_back(ui::Button("", [state, target, reduceMotion] {
                          // The step is read when the key is pressed, not when the button was
                          // built, so choosing the step already shown does nothing.
                          if (state->step.peek() == target) return;
                          if (reduceMotion) state->step.set(target);
                          else ui::withAnimation(ui::Animation::easeOut(0.35), [&] { state->step.set(target); });
                        })
                            .buttonStyle(ui::PlainButtonStyle{})
                            .keyboardShortcut(ui::KeyEquivalent(char('0' + n)), ui::EventModifiers::command)
                            .frame(0, 0)
                            .opacity(0)
                            .accessibilityHidden());
    }
    shortcuts = ui::VStack(std::move(buttons));
  }

  // The appear closure runs after this body has returned, so it holds a handle to the state and
  // changes the flag through update() instead of keeping the reference `s`.
  auto st = ctx.state(s);
  return ui::ZStack(std::move(layers))
      .frame(ui::FrameBounds{.minWidth = 720, .maxWidth = ui::infinity, .minHeight = 640, .maxHeight = ui::infinity})
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; })
      .environment(cyanAccent())
      .animation(reduceMotion ? std::nullopt : std::optional(ui::Animation::easeOut(0.35)), raw)
      .background(shortcuts)
      .onAppear([st, reduceMotion] {
        // Both branches end with the flag set: at once under reduced motion, otherwise eased over
        // 0.42 after a delay of 0.05. Nothing here clears it again.
        auto show = [st] { st.update([](State& v) { v.hasAppeared = true; }); };
        if (reduceMotion) show();
        else ui::withAnimation(ui::Animation::easeOut(0.42).delay(0.05), show);
      })
      .onKeyPress(escapeStepsBack(state));
}

}  // namespace skorvel
