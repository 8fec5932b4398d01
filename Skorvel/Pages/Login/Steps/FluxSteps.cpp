/*
 * Builds the four step pages of the onboarding flow, each as a StepShell with a heading, content
 * and a footer row. The pages keep no input of their own: fields and pickers write to the shared
 * onboarding state, and the footer buttons move its step with advance() and back(). Values that a
 * page reads with get() subscribe it to changes, while bindings read with peek(). When the last
 * page appears it schedules the three ready flags, whose delayed writes then tick off its
 * checklist.
 */
#include "Skorvel/Pages/Login/Steps/FluxSteps.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Host/PlatformWords.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TimelineView.h"
#include "Skorvel/Pages/Login/LinearTokens.h"
#include "Skorvel/Pages/Login/OnboardingComponents.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"
#include "Skorvel/Pages/Login/OnboardingFlowView.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
namespace T = Linear::Typography;
using ui::FontDesign;
using ui::FontWeight;

// The sum of sine and cosine lies between -2 and 2, so the reading stays between 2000 and 3900. At
// t = 0 it is |0 + 1| * 950 + 2000 = 2950. The two different rates keep it from looking like a
// simple wave.
long long tickerReading(double t) {
  return static_cast<long long>(std::fabs(std::sin(0.7 * t) + std::cos(1.3 * t)) * 950) + 2000;
}

// The delays are in seconds and all count from this call, not from one another, so they need not
// be in ascending order. Flags are only ever switched on here: calling it again posts three more
// writes, which leave flags that are already set as they are.
void scheduleReadyChecks(const std::shared_ptr<OnboardingUIState>& state, const double (&delays)[3]) {
  for (std::size_t i = 0; i < 3; ++i) {
    const auto delay =
        std::chrono::duration_cast<platform::concurrency::Duration>(std::chrono::duration<double>(delays[i]));
    // The task holds its own shared_ptr, so the state outlives the page if that goes away before
    // the delay ends. Posting to the main executor keeps the write on the main thread, which the
    // state requires.
    platform::concurrency::mainExecutor().postAfter(delay, [state, i] {
      ui::withAnimation(Linear::Motion::standard, [&] { state->setReadyCheck(i, true); });
    });
  }
}

namespace {

// Pages put a zero-minimum spacer among the items; it takes up the free width and pushes what
// follows to the trailing edge.
ui::View footerRow(ui::Views items) { return ui::HStack(ui::VAlign::center, 12, std::move(items)); }

// The member pointer selects which text field of the state is bound, so one helper serves both the
// e-mail and the workspace name. Both closures own the state. Reading through peek() means the
// binding itself subscribes nothing; a page that must follow the text calls get() on its own.
ui::Binding<std::string> textBinding(const std::shared_ptr<OnboardingUIState>& state,
                                     ui::Tracked<std::string> OnboardingUIState::*member) {
  return {[state, member] { return (state.get()->*member).peek(); },
          [state, member](std::string v) { (state.get()->*member).set(std::move(v)); }};
}

// A forward button that is off is dimmed and lets the pointer through.
ui::View gated(ui::View button, bool active) { return button.opacity(active ? 1 : 0.6).allowsHitTesting(active); }

// The detail text may wrap to the offered width but keeps its full height, so a long sentence
// takes more lines and is not cut off.
ui::View featureRow(const char* glyph, const char* title, const std::string& detail) {
  return ui::HStack(ui::VAlign::top, 12,
                    {ui::Image(glyph)
                         .font(ui::Font::system(13, FontWeight::medium))
                         .foreground(P::accent)
                         .frame(22, 22)
                         .background(ui::RoundedRectangle(4).fill(P::accentSubtle)),
                     ui::VStack(ui::HAlign::leading, 2,
                                {ui::Text(title).font(T::bodyStrong).foreground(P::textPrimary),
                                 ui::Text(detail).font(T::caption).foreground(P::textTertiary).fixedSize(false, true)})});
}

// The simulated idle read-out: a new reading every 0.9 s; the dot changes brightness when the
// reading does.
struct LiveTicker {
  // Host clock time in seconds that is subtracted from each tick, so tickerReading() gets elapsed
  // time.
  double start = 0;
  struct State {
    bool pulse = false;
    long long last = 0;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    const double from = start;
    // Copied by value into the timeline closure. When the reading changes, the handler flips the
    // stored flag, and the next body() run captures the new value and draws the dot at the other
    // opacity. Two equal readings in a row leave the dot alone.
    const bool pulse = s.pulse;
    return ui::TimelineView(ui::TimelineSchedule::periodic(tickerInterval), [st, from, pulse](double time) {
      const long long reading = tickerReading(time - from);
      return ui::HStack(ui::VAlign::center, 4,
                        {ui::Circle().fill(P::accent).frame(6, 6).shadow(P::accentGlow, 5).opacity(pulse ? 1 : 0.6),
                         ui::Text(fmt::format("{}", reading))
                             .font(ui::Font::system(11, FontWeight::medium, FontDesign::monospaced))
                             .foreground(P::textSecondary),
                         ui::Text("spans/s idle").font(T::micro).tracking(0.8).foreground(P::textMuted)})
          .onChange<long long>(reading, [st](const long long&, const long long&) {
            ui::withAnimation(ui::Animation::easeInOut(0.45), [&] { st.update([](State& v) { v.pulse = !v.pulse; }); });
          });
    });
  }
};

// The workspace page spells out the same address in two pieces so that it can colour the slug;
// keep both in the same form.
std::string workspaceAddress(const std::string& slug) { return std::string(hostedWorkspaceAddress) + "/ws/" + slug; }

}  // namespace

ui::View WelcomeStepView::body(ui::Context& ctx) const {
  // The handlers capture this shared_ptr by value and not the view, so they stay valid if the view
  // object is gone when a button is pressed.
  auto state = ui;
  // Both footer buttons share this handler, so having an account or not leads to the same next
  // step.
  auto next = [state] { state->advance(); };
  return StepShell(
      OnboardingStep::welcome, "Read your\nagent's mind.",
      "Every decision, every tool call, every token \u2014 rendered on a single trace.",
      ui::VStack(ui::HAlign::leading, 16,
                 {featureRow("point.3.connected.trianglepath.dotted", "Span-level agent traces",
                             "See plans, tool calls, and model responses in one timeline."),
                  featureRow("bolt.horizontal.fill", "OTLP at the edge",
                             "Ingest from any OpenTelemetry exporter \u2014 local or networked."),
                  featureRow("lock.shield", "Stays on your machine",
                             platform::host::platformWords("No cloud round-trips. Your traces never leave macOS."))}),
      footerRow({ui::View(LinearPrimaryButton{"Get started", "\u2192", next}),
                 ui::View(LinearGhostButton{"I have an account", std::nullopt, next}), ui::Spacer(0),
                 ui::View(LiveTicker{ctx.host.now()})}));
}

ui::View IdentifyStepView::body(ui::Context&) const {
  auto state = ui;
  // get() subscribes the page to the e-mail, so the button is re-evaluated as the user types. The
  // test looks only for an '@' anywhere: "ana" leaves Continue off, "ana@" turns it on.
  const bool canContinue = state->email.get().find('@') != std::string::npos;
  auto nothing = [] {};
  return StepShell(
      OnboardingStep::identify, "Who's coming in?", "Use your work email. We'll provision a workspace for your team.",
      ui::VStack(ui::HAlign::leading, 16,
                 {ui::VStack(ui::HAlign::leading, 4,
                             {ui::Text("Email").font(T::label).foreground(P::textTertiary),
                              ui::View(LinearTextField{sampleWorkEmail, textBinding(state, &OnboardingUIState::email),
                                                       "envelope", false})
                                  .accessibilityLabel("Email")}),
                  ui::View(LinearLabeledDivider{"or continue with"}),
                  ui::HStack(ui::VAlign::center, 8,
                             {ui::View(SSOChip{"Google", "g.circle.fill", nothing}),
                              ui::View(SSOChip{"GitHub", "chevron.left.forwardslash.chevron.right", nothing}),
                              ui::View(SSOChip{"SSO", "building.2", nothing})})}),
      footerRow({ui::View(LinearGhostButton{"Back", "arrow.left", [state] { state->back(); }}), ui::Spacer(0),
                 ui::Text("Single-sign-on available on Team plan").font(T::caption).foreground(P::textMuted),
                 gated(ui::View(LinearPrimaryButton{"Continue", "\u2192", [state] { state->advance(); }}), canContinue)}));
}

ui::View WorkspaceStepView::body(ui::Context&) const {
  auto state = ui;
  // Counts what a reader sees as characters: "e" followed by a combining accent is one, so the
  // button stays off until another character is typed.
  const bool canCreate = perceivedCharacterCount(state->workspaceName.get()) >= 2;
  // Derived anew from the name on each run, so the address preview follows the typing.
  const std::string slug = state->workspaceSlug();
  (void)state->teamSize.get();  // the pills follow the selection
  // Pairs each size with its label; the list is moved into the picker below and must not be used
  // after that.
  std::vector<std::pair<OnboardingUIState::TeamSize, std::string>> sizes;
  for (auto t : OnboardingUIState::allTeamSizes) sizes.emplace_back(t, std::string(OnboardingUIState::label(t)));
  // The getter uses peek(), so the separate get() above is what makes this page redraw when a pill
  // is chosen.
  ui::Binding<OnboardingUIState::TeamSize> team{[state] { return state->teamSize.peek(); },
                                                 [state](OnboardingUIState::TeamSize t) { state->teamSize.set(t); }};
  // The slug is the animation's trigger value, so the change animates only when the slug differs:
  // going from "Acme" to "ACME" gives "acme" both times and moves nothing.
  ui::View receipt = ui::HStack(ui::VAlign::center, 4,
                                {ui::Image("arrow.turn.down.right").font(ui::Font::system(10, FontWeight::semibold)).foreground(P::textMuted),
                                 ui::HStack(ui::VAlign::center, 0,
                                            {ui::Text(std::string(hostedWorkspaceAddress) + "/ws/").font(T::mono).foreground(P::textMuted),
                                             ui::Text(slug).font(T::mono).foreground(P::accent)})})
                         .padding(ui::Edge::leading, 2)
                         .animation(Linear::Motion::quick, slug);
  return StepShell(
      OnboardingStep::workspace, "Name this workspace.",
      "A workspace holds traces, SDK keys, and teammates. You can rename it later.",
      ui::VStack(ui::HAlign::leading, 24,
                 {ui::VStack(ui::HAlign::leading, 4,
                             {ui::Text("Workspace name").font(T::label).foreground(P::textTertiary),
                              ui::View(LinearTextField{"Dava Research", textBinding(state, &OnboardingUIState::workspaceName),
                                                       "square.stack.3d.up", false})
                                  .accessibilityLabel("Workspace name"),
                              receipt.padding(ui::Edge::top, 2)}),
                  ui::VStack(ui::HAlign::leading, 8,
                             {ui::Text("Team size").font(T::label).foreground(P::textTertiary),
                              ui::View(LinearPillPicker<OnboardingUIState::TeamSize>{std::move(sizes), team})})}),
      footerRow({ui::View(LinearGhostButton{"Back", "arrow.left", [state] { state->back(); }}), ui::Spacer(0),
                 gated(ui::View(LinearPrimaryButton{"Create workspace", "\u2192", [state] { state->advance(); }}), canCreate)}));
}

ui::View ReadyStepView::body(ui::Context&) const {
  auto state = ui;
  // Subscribes the page to the flags, so each delayed write redraws the checklist with one more
  // row ticked.
  const auto checks = state->readyChecks.get();
  const std::string name = state->workspaceName.get();
  // The rows take flags 0, 1 and 2 in order, the same indices that scheduleReadyChecks() uses for
  // its delays, so reordering the rows also changes when each one is ticked. Scheduling hangs on
  // the page's appearance and not on building the body, because the body runs again after every
  // flag change and would post new writes each time.
  return StepShell(
             OnboardingStep::ready, "You're wired in.",
             "Your workspace is live. The OTLP receiver is listening. The cockpit is next.",
             ui::VStack(ui::HAlign::leading, 8,
                        {ui::View(ChecklistRow{"Workspace created",
                                               workspaceAddress(name.empty() ? "your-workspace" : state->workspaceSlug()),
                                               checks[0]}),
                         ui::View(ChecklistRow{"OTLP receiver armed", "Accepting OTLP/HTTP on localhost:4318", checks[1]}),
                         ui::View(ChecklistRow{"SDK keys generated", "Rotate anytime from Settings \u2192 Keys", checks[2]})}),
             footerRow({ui::View(LinearGhostButton{"Back", "arrow.left", [state] { state->back(); }}), ui::Spacer(0),
                        ui::View(LinearPrimaryButton{"Launch cockpit", "\u2192", [] {}})}))
      .onAppear([state] { scheduleReadyChecks(state, fluxReadyDelays); });
}

}  // namespace skorvel::onboarding
