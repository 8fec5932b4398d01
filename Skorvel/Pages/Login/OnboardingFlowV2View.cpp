/*
 * Draws the observatory onboarding as a fixed form column beside an animated panel. The body picks
 * one of four local builder functions by the shared step; each fills the same shell with its
 * content and a footer of buttons, and those buttons move the step through advance() and back().
 * Text fields and the team picker write to the shared state through bindings, and the builders
 * read the same values to decide whether the next button is active. The form is kept as a picture,
 * while the panel is handed the current time and the stage names.
 */
#include "Skorvel/Pages/Login/OnboardingFlowV2View.h"

#include <fmt/format.h>

#include <QString>

#include "Platform/Host/PlatformWords.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeptPicture.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/LinearTokens.h"
#include "Skorvel/Pages/Login/OnboardingBrand.h"
#include "Skorvel/Pages/Login/OnboardingComponents.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"
#include "Skorvel/Pages/Login/Steps/FluxSteps.h"
#include "Skorvel/Pages/Login/OnboardingInput.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
namespace T = Linear::Typography;
using ui::FontDesign;
using ui::FontWeight;

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing.
const std::vector<std::string>& observatoryAgentStages() {
  static const std::vector<std::string> stages{"compose", "plan", "invoke", "respond", "stream"};
  return stages;
}

// stepIndex counts from zero, so 2 gives "03 / 04". The total is written out here and again where
// the body calls progressDots; a change in the number of steps has to reach both.
std::string observatoryCounter(int stepIndex) { return fmt::format("{:02d} / {:02d}", stepIndex + 1, 4); }

namespace {

using State = std::shared_ptr<OnboardingUIState>;

ui::View footerRow(ui::Views items) { return ui::HStack(ui::VAlign::center, 12, std::move(items)); }
// An inactive button is dimmed and ignores the pointer but keeps its place, so the footer doesn't
// shift when the condition turns true.
ui::View gated(ui::View button, bool active) { return button.opacity(active ? 1 : 0.6).allowsHitTesting(active); }
ui::View back(const State& state) {
  return ui::View(LinearGhostButton{"Back", "arrow.left", [state] { state->back(); }});
}

// Taking a pointer to the member lets one helper serve both the email and the workspace name. The
// getter uses peek(), so a step that depends on the value reads it with get() in its own builder,
// as identify and workspace do.
ui::Binding<std::string> textBinding(const State& state, ui::Tracked<std::string> OnboardingUIState::*member) {
  return {[state, member] { return (state.get()->*member).peek(); },
          [state, member](std::string v) { (state.get()->*member).set(std::move(v)); }};
}

// Gives the address as one string for the ready step. The workspace step draws host and slug as
// two texts, because they have different colours.
std::string workspaceAddress(const std::string& slug) { return std::string(hostedWorkspaceAddress) + "/ws/" + slug; }

// With current 1 of 4, dot 0 takes the faded accent, dot 1 the full accent and dots 2 and 3 the
// border colour. One dot is 18 wide and three are 6, which with gaps of 6 makes 54 on every step,
// so the brand row stays still.
ui::View progressDots(int current, int total) {
  ui::Views dots;
  for (int i = 0; i < total; ++i)
    dots.push_back(ui::Capsule()
                       .fill(i == current ? P::accent : i < current ? P::accent.opacity(0.45) : P::border)
                       .frame(i == current ? 18 : 6, 4)
                       .animation(Linear::Motion::standard, current));
  return ui::HStack(ui::VAlign::center, 6, std::move(dots));
}

// Top alignment with the bar lowered by 3 keeps the accent bar beside the first line when the text
// wraps.
ui::View bulletLine(const std::string& text) {
  return ui::HStack(ui::VAlign::top, 8,
                    {ui::Rectangle().fill(P::accent).frame(2, 14).padding(ui::Edge::top, 3),
                     ui::Text(text).font(T::body).foreground(P::textSecondary).fixedSize(false, true)});
}

// The common frame of the four steps. A newline in the title is a deliberate break, and
// fixedSize(false, true) lets wrapped text take the height it needs. The extra padding adds to the
// spacing of 24, so content starts 28 below the subtitle and the footer 32 below the content.
ui::View shell(int stepIndex, const char* label, const char* title, const char* subtitle, ui::View content, ui::View footer) {
  return ui::VStack(
      ui::HAlign::leading, 24,
      {ui::HStack(ui::VAlign::center, 8,
                  {ui::Text(observatoryCounter(stepIndex))
                       .font(ui::Font::system(11, FontWeight::medium, FontDesign::monospaced))
                       .foreground(P::accent),
                   ui::Text("\u00b7").foreground(P::textMuted),
                   ui::Text(QString(label).toUpper().toStdString()).font(T::micro).tracking(1.4).foreground(P::textTertiary)}),
       ui::VStack(ui::HAlign::leading, 12,
                  {ui::Text(title).font(ui::Font::system(34, FontWeight::semibold)).tracking(-0.8).foreground(P::textPrimary).fixedSize(false, true),
                   ui::Text(subtitle).font(T::subtitle).foreground(P::textSecondary).fixedSize(false, true)}),
       content.padding(ui::Edge::top, 4), footer.padding(ui::Edge::top, 8)});
}

ui::View welcome(const State& state) {
  auto next = [state] { state->advance(); };
  return shell(0, "Welcome", "Observe what\nyour agent does.",
               "Zolva renders every plan, tool call, and model response as a live trace \u2014 on-device, low overhead.",
               ui::VStack(ui::HAlign::leading, 12,
                          {bulletLine("Spans travel end-to-end. Nothing is summarized away."),
                           bulletLine("Any OTLP exporter works \u2014 no rewrite required."),
                           bulletLine(platform::host::platformWords("Stays on your Mac. Keys, traces, everything."))}),
               footerRow({ui::View(LinearPrimaryButton{"Get started", "\u2192", next}),
                          ui::View(LinearGhostButton{"I have an account", std::nullopt, next})}));
}

ui::View identify(const State& state) {
  // Just the presence of an '@' is tested: "me" leaves Continue gated and "me@" opens it. The read
  // through get() is also what this step has of its own on the email, since the field's binding
  // only peeks.
  const bool canContinue = state->email.get().find('@') != std::string::npos;
  auto nothing = [] {};
  return shell(1, "Identify", "Sign in.", "Pick a method. Your team can join the same workspace later.",
               ui::VStack(ui::HAlign::leading, 12,
                          {ui::VStack(8, {ui::View(SSOChip{"Continue with Google", "g.circle.fill", nothing}),
                                          ui::View(SSOChip{"Continue with GitHub", "chevron.left.forwardslash.chevron.right", nothing}),
                                          ui::View(SSOChip{"Continue with SSO", "building.2", nothing})}),
                           ui::View(LinearLabeledDivider{"or"}).padding(ui::Edges::vertical(), 4),
                           ui::View(LinearTextField{sampleWorkEmail, textBinding(state, &OnboardingUIState::email), "envelope", false})
                               .accessibilityLabel("Email")}),
               footerRow({back(state), ui::Spacer(0),
                          gated(ui::View(LinearPrimaryButton{"Continue", "\u2192", [state] { state->advance(); }}), canContinue)}));
}

ui::View workspace(const State& state) {
  // The name needs a count of 2 or more. size() would count UTF-8 bytes, and a single accented
  // letter of two bytes would then already be enough.
  const bool canCreate = perceivedCharacterCount(state->workspaceName.get()) >= 2;
  // Computed once and used twice, as the accented text and as the value that triggers the quick
  // animation, so the row animates only when the slug itself changes.
  const std::string slug = state->workspaceSlug();
  (void)state->teamSize.get();
  // The pills appear in the order of allTeamSizes, each pairing the value to store with the label
  // to show.
  std::vector<std::pair<OnboardingUIState::TeamSize, std::string>> sizes;
  for (auto t : OnboardingUIState::allTeamSizes) sizes.emplace_back(t, std::string(OnboardingUIState::label(t)));
  // The picker reads through peek(), so the get() above with its dropped result is this step's own
  // tracked read of the team size. Without it no line in this builder would read the value that
  // way.
  ui::Binding<OnboardingUIState::TeamSize> team{[state] { return state->teamSize.peek(); },
                                                 [state](OnboardingUIState::TeamSize t) { state->teamSize.set(t); }};
  return shell(
      2, "Workspace", "Name your\nworkspace.", "A home for your traces, keys, and teammates. You can rename it later.",
      ui::VStack(ui::HAlign::leading, 16,
                 {ui::VStack(ui::HAlign::leading, 4,
                             {ui::View(LinearTextField{"Dava Research", textBinding(state, &OnboardingUIState::workspaceName),
                                                       "square.stack.3d.up", false})
                                  .accessibilityLabel("Workspace name"),
                              ui::HStack(ui::VAlign::center, 4,
                                         {ui::Image("arrow.turn.down.right").font(ui::Font::system(10, FontWeight::semibold)).foreground(P::textMuted),
                                          ui::HStack(ui::VAlign::center, 0,
                                                     {ui::Text(std::string(hostedWorkspaceAddress) + "/ws/").font(T::mono).foreground(P::textMuted),
                                                      ui::Text(slug).font(T::mono).foreground(P::accent)})})
                                  .padding(ui::Edge::leading, 2)
                                  .animation(Linear::Motion::quick, slug)}),
                  ui::VStack(ui::HAlign::leading, 8,
                             {ui::Text("Team size").font(T::label).foreground(P::textTertiary),
                              ui::View(LinearPillPicker<OnboardingUIState::TeamSize>{std::move(sizes), team})})}),
      footerRow({back(state), ui::Spacer(0),
                 gated(ui::View(LinearPrimaryButton{"Create workspace", "\u2192", [state] { state->advance(); }}), canCreate)}));
}

// The three rows take their ticks from checks[0] to checks[2] in order. When the content appears,
// the state is handed to scheduleReadyChecks with the delays 0.35, 0.80 and 1.25, one per row.
ui::View ready(const State& state) {
  const auto checks = state->readyChecks.get();
  // The step can be drawn with an empty name, and then the first row shows "your-workspace" in
  // place of a slug.
  const std::string name = state->workspaceName.get();
  return shell(3, "Ready", "You're wired in.", "Everything's armed. The cockpit is next.",
               ui::VStack(ui::HAlign::leading, 8,
                          {ui::View(ChecklistRow{"Workspace created",
                                                 workspaceAddress(name.empty() ? "your-workspace" : state->workspaceSlug()), checks[0]}),
                           ui::View(ChecklistRow{"OTLP receiver armed", "localhost:4318 \u00b7 OTLP/HTTP", checks[1]}),
                           ui::View(ChecklistRow{"SDK keys generated", "Rotate anytime from Settings \u2192 Keys", checks[2]})})
                   .onAppear([state] { scheduleReadyChecks(state, observatoryReadyDelays); }),
               footerRow({back(state), ui::Spacer(0), ui::View(LinearPrimaryButton{"Launch cockpit", "\u2192", [] {}})}));
}

}  // namespace

// How far the form's drawing reaches past its frame: the primary button's hover glow.
constexpr double kFormReach = 32;

ui::View OnboardingFlowV2View::body(ui::Context& ctx) const {
  auto state = ui;
  const OnboardingStep step = state->step.get();
  ui::View stepBody;
  // The builders are plain functions called from here, so their reads of the shared state happen
  // as part of this body. Just the current step is built.
  switch (step) {
    case OnboardingStep::welcome: stepBody = welcome(state); break;
    case OnboardingStep::identify: stepBody = identify(state); break;
    case OnboardingStep::workspace: stepBody = workspace(state); break;
    case OnboardingStep::ready: stepBody = ready(state); break;
  }
  // The new step slides in from 18 to the right and the old one goes 10 to the left, also when
  // stepping back, since the offsets don't depend on direction. The id must differ between steps
  // for the swap to happen.
  stepBody = stepBody.id(uint64_t(rawValue(step) + 1))
                 .transition(ui::Transition::asymmetric(ui::Transition::opacity().combined(ui::Transition::offset(18, 0)),
                                                        ui::Transition::opacity().combined(ui::Transition::offset(-10, 0))));
  // The two spacers around the step share the spare height, which holds the brand row at the top
  // and the legal line at the bottom whatever the height of the step.
  ui::View form = ui::VStack(
      ui::HAlign::leading, 0,
      {ui::HStack(ui::VAlign::center, 8,
                  {ui::View(ZolvaLogomark{22, false}),
                   ui::Text("Zolva").font(ui::Font::system(14, FontWeight::semibold)).foreground(P::textPrimary), ui::Spacer(),
                   progressDots(rawValue(step), 4)})
           .padding(ui::Edge::top, 48),
       ui::Spacer(32), stepBody, ui::Spacer(0),
       ui::Text("By continuing you agree to Zolva's Terms and Privacy Policy.")
           .font(T::caption)
           .foreground(P::textMuted)
           .padding(ui::Edge::bottom, 48)});
  // The form takes 48 + 420 = 468 of the width and the panel the rest: at the minimum of 960 that
  // is 492, or 444 inside its padding of 24. The form's leading padding of 48 also leaves room on
  // the left for the reach of 32 around the kept picture.
  return ui::ZStack({ui::Color_(P::backdrop),
                     ui::HStack(ui::VAlign::center, 0,
                                // The form stands still while the panel beside it animates: its
                                // pixels are kept rather than its texts drawn on every frame. Its
                                // own copy of the page colour lets the texts blend over it as
                                // they do on the page.
                                {ui::keptPicture(form.frame(ui::FrameBounds{.minWidth = 420, .maxWidth = 420,
                                                                            .maxHeight = ui::infinity})
                                                     .background(ui::Color_(P::backdrop)),
                                                 kFormReach)
                                     .padding(ui::Edge::leading, 48),
                                 ui::View(OrbitPanel{orbitStyle, ctx.host.now(), observatoryAgentStages()})
                                     .padding(24)
                                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})})
      .frame(ui::FrameBounds{.minWidth = 960, .maxWidth = ui::infinity, .minHeight = 640, .maxHeight = ui::infinity})
      .transformEnvironment([](ui::EnvironmentValues& e) { e.colorScheme = ui::ColorScheme::dark; })
      .onKeyPress(escapeStepsBack(state));
}

}  // namespace skorvel::onboarding
