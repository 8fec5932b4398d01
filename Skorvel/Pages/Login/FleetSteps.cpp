/*
 * Builds the four screens of the onboarding flow, plus the small text helpers that the sign-in
 * screen uses. Each body reads the shared state, lays out its content and footer, and hands both
 * to FleetStepShell with its step number, 0 to 3. Buttons and bindings capture the shared pointer
 * rather than the view, so a later press or timer still has a state to write to. Moves between
 * steps go through advance() and back(), while sign-in and launch leave through callbacks that the
 * host supplies.
 */
#include "Skorvel/Pages/Login/FleetSteps.h"

#include <chrono>

#include <QString>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Host/PlatformWords.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/FleetKit.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"

namespace skorvel::fleet {

namespace ui = platform::ui;
using ui::FontWeight;

namespace {

ui::View footerRow(ui::Views items) { return ui::HStack(ui::VAlign::center, 12, std::move(items)); }

// Turns a tracked string member of the state into a two-way binding for a text field. The member
// pointer lets one helper serve both the e-mail and the workspace name. Reading goes through
// peek(), so a body that depends on the text calls get() on the same member itself, as the
// identify and workspace steps do.
ui::Binding<std::string> textBinding(const std::shared_ptr<OnboardingUIState>& state,
                                     ui::Tracked<std::string> OnboardingUIState::*member) {
  return {[state, member] { return (state.get()->*member).peek(); },
          [state, member](std::string v) { (state.get()->*member).set(std::move(v)); }};
}

// The slug "dava-research" gives the hosted address followed by "/ws/dava-research". The workspace
// step draws the same two parts as separate texts to colour the slug, so a change to the path
// belongs in both places.
std::string workspaceAddress(const std::string& slug) { return std::string(hostedWorkspaceAddress) + "/ws/" + slug; }

}  // namespace

// Goes through QString so that white space is judged on Unicode characters, not on single bytes.
// Inner spaces stay: "  a b" with a line break after it becomes "a b", and text made only of
// spaces becomes empty.
std::string trimmedText(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed().toStdString();
}

// Empty text holds no at sign and gives false, which keeps Continue disabled on a blank field.
bool isEmailValid(std::string_view email) { return trimmedText(email).find('@') != std::string::npos; }

DesktopAuthRequest emailSignInRequest(std::string_view email) {
  const QString hint = QString::fromUtf8(email.data(), qsizetype(email.size())).trimmed().toLower();
  return DesktopAuthRequest{.loginHint = hint.toStdString(), .providerStrategy = std::nullopt};
}

ui::View FleetWelcome::body(ui::Context& ctx) const {
  // The member ui and the namespace alias ui share a name. A name before :: is looked up without
  // regard to data members, so ui::View still means the namespace while plain ui means the shared
  // pointer. The local copy is what the closures capture.
  auto state = ui;
  auto next = [state] { state->advance(); };
  return FleetStepShell(0, "Welcome", "Observe what\nyour agent does.",
                        "Zolva renders every plan, tool call, and model response as a live trace \u2014 on-device, low "
                        "overhead.",
                        ui::VStack(ui::HAlign::leading, 12,
                                   {ui::View(FleetBulletLine{"Spans travel end-to-end. Nothing summarized."}),
                                    ui::View(FleetBulletLine{"Any OTLP exporter works \u2014 no rewrite required."}),
                                    ui::View(FleetBulletLine{platform::host::platformWords("Stays on your Mac. Keys, traces, everything.")})}),
                        footerRow({ui::View(FleetPrimaryButton{"Get started", "\u2192", next}),
                                   ui::View(FleetGhostButton{"I have an account", std::nullopt, next})}),
                        fleetAccent(ctx));
}

ui::View FleetIdentify::body(ui::Context& ctx) const {
  auto state = ui;
  const std::string email = state->email.get();
  const bool busy = isBrowserAuthInProgress;
  // A running browser sign-in blocks the button even when the address is valid. The same busy flag
  // disables the chips and Back, so the user can't start a second request or leave the step from
  // here meanwhile.
  const bool canContinue = !busy && isEmailValid(email);
  auto signIn = onBrowserSignIn;
  // The outer closure may capture by reference because it is called only inside this body. The
  // press action it builds lives on in the chip, so it takes its own copies of signIn and
  // strategy.
  auto chip = [&](const char* title, const char* symbol, DesktopAuthProviderStrategy strategy) {
    return ui::View(FleetSSOChip{title, symbol,
                                 [signIn, strategy] {
                                   // Calling an empty std::function throws, so a host that sets no
                                   // callback gets a chip that does nothing.
                                   if (signIn) signIn(DesktopAuthRequest{.providerStrategy = strategy});
                                 }})
        .disabled(busy);
  };
  ui::Views content{
      ui::VStack(8,
                 {chip("Continue with Google", "g.circle.fill", DesktopAuthProviderStrategy::google),
                  chip("Continue with GitHub", "chevron.left.forwardslash.chevron.right", DesktopAuthProviderStrategy::github),
                  chip("Continue with SSO", "building.2", DesktopAuthProviderStrategy::enterpriseSSO)}),
      ui::View(FleetLabeledDivider{"OR"}),
      ui::View(FleetTextField{"EMAIL", sampleWorkEmail, textBinding(state, &OnboardingUIState::email), "envelope"}),
  };
  // Progress takes precedence over failure: an error left from an earlier attempt stays hidden
  // while a new one runs. An error that is present but empty adds no line, so it leaves no gap in
  // the stack.
  if (busy) {
    content.push_back(ui::Text("Opening browser sign-in...").font(ui::Font::monospaced(11, FontWeight::medium)).foreground(ui::Color::white(1, 0.55)));
  } else if (authErrorMessage && !authErrorMessage->empty()) {
    content.push_back(ui::Text(*authErrorMessage)
                          .font(ui::Font::monospaced(11, FontWeight::medium))
                          .foreground(ui::Color::red_().opacity(0.82))
                          .fixedSize(false, true));
  }
  // Reads the address when the button is pressed, not when the body was built, so the request
  // carries the latest text.
  auto submit = [state, signIn] {
    if (signIn) signIn(emailSignInRequest(state->email.peek()));
  };
  ui::View step = FleetStepShell(
      1, "Identify", "Sign in.", "Pick a method. Your team can join the same workspace later.",
      ui::VStack(ui::HAlign::leading, 16, std::move(content)),
      footerRow({ui::View(FleetGhostButton{"Back", "arrow.left", [state] { state->back(); }}).disabled(busy), ui::Spacer(),
                 ui::View(FleetPrimaryButton{busy ? "Opening..." : "Continue", "\u2192", submit})
                     .disabled(!canContinue)
                     .opacity(canContinue ? 1 : 0.45)}),
      fleetAccent(ctx));
  // Without an accessory the step is returned as it is, which avoids an outer stack around a
  // single child.
  if (accessory.isEmpty()) return step;
  return ui::VStack(ui::HAlign::leading, 20, {step, accessory});
}

ui::View FleetWorkspace::body(ui::Context& ctx) const {
  const ui::Color accent = fleetAccent(ctx);
  auto state = ui;
  const std::string name = state->workspaceName.get();
  const std::string slug = state->workspaceSlug();
  // Counts perceived characters rather than bytes, so one accented letter or emoji is not taken
  // for two. A one-character name leaves the button dimmed to 0.45 and deaf to clicks; two
  // characters enable it.
  const bool canCreate = perceivedCharacterCount(name) >= 2;
  std::vector<std::pair<OnboardingUIState::TeamSize, std::string>> sizes;
  for (auto t : OnboardingUIState::allTeamSizes) sizes.emplace_back(t, std::string(OnboardingUIState::label(t)));
  (void)state->teamSize.get();  // the pills follow the selection
  // The getter uses peek(), which is why the body reads teamSize once with get() above: that read
  // ties the rebuild to the selection.
  ui::Binding<OnboardingUIState::TeamSize> teamBinding{[state] { return state->teamSize.peek(); },
                                                        [state](OnboardingUIState::TeamSize t) { state->teamSize.set(t); }};
  ui::View nameGroup = ui::VStack(
      ui::HAlign::leading, 6,
      {ui::View(FleetTextField{"WORKSPACE NAME", "Dava Research", textBinding(state, &OnboardingUIState::workspaceName),
                               "square.stack.3d.up"}),
       ui::HStack(ui::VAlign::center, 6,
                  {ui::Image("arrow.turn.down.right")
                       .font(ui::Font::system(10, FontWeight::semibold))
                       .foreground(ui::Color::white(1, 0.35)),
                   // The address and the slug read as one address.
                   ui::HStack(ui::VAlign::center, 0,
                              {ui::Text(std::string(hostedWorkspaceAddress) + "/ws/").font(ui::Font::monospaced(11)).foreground(ui::Color::white(1, 0.45)),
                               ui::Text(slug).font(ui::Font::monospaced(11)).foreground(accent)})})
           .padding(ui::EdgeInsets{.top = 4, .leading = 4})});
  ui::View teamGroup = ui::VStack(
      ui::HAlign::leading, 8,
      {ui::Text("TEAM SIZE").font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(1.4).foreground(ui::Color::white(1, 0.45)),
       ui::View(FleetPillPicker<OnboardingUIState::TeamSize>{std::move(sizes), teamBinding})});
  return FleetStepShell(
      2, "Workspace", "Name your workspace.", "A home for your traces, keys, and teammates. You can rename it later.",
      ui::VStack(ui::HAlign::leading, 16, {nameGroup, teamGroup}),
      footerRow({ui::View(FleetGhostButton{"Back", "arrow.left", [state] { state->back(); }}), ui::Spacer(),
                 ui::View(FleetPrimaryButton{"Create workspace", "\u2192", [state] { state->advance(); }})
                     .opacity(canCreate ? 1 : 0.45)
                     .allowsHitTesting(canCreate)}),
      accent);
}

ui::View FleetReady::body(ui::Context& ctx) const {
  auto state = ui;
  const std::string name = state->workspaceName.get();
  const auto checks = state->readyChecks.get();
  // The name decides between placeholder and slug, so an unnamed workspace shows an address ending
  // in "your-workspace".
  const std::string firstDetail = workspaceAddress(name.empty() ? "your-workspace" : state->workspaceSlug());
  auto hairline = [] {
    return ui::Rectangle().fill(FleetTheme::rule).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1});
  };
  ui::View rows =
      ui::VStack(ui::HAlign::leading, 0,
                 {ui::View(FleetReadyRow{"Workspace created", firstDetail, checks[0]}), hairline(),
                  ui::View(FleetReadyRow{"OTLP receiver armed", "localhost:4318 \u00b7 OTLP/HTTP", checks[1]}), hairline(),
                  ui::View(FleetReadyRow{"SDK keys generated", "Rotate anytime from Settings \u2192 Keys", checks[2]})})
          .overlay(ui::RoundedRectangle(8).strokeBorder(FleetTheme::rule, 1));
  auto launch = onLaunch;
  // The rows turn READY by time alone; the writes hold the shared state, not this view, and are
  // never withdrawn, so leaving the step early still completes them.
  auto arm = [state] {
    // All three writes are posted at once, each delay counted from the moment the step appears and
    // not from the previous row. With 0.32, 0.72 and 1.12 seconds the rows therefore follow one
    // another 0.4 seconds apart. Showing the step again posts the three writes again.
    for (std::size_t i = 0; i < 3; ++i) {
      // The delays are fractional seconds, so they need an explicit cast to the executor's own
      // duration type.
      const auto delay = std::chrono::duration_cast<platform::concurrency::Duration>(
          std::chrono::duration<double>(readyCheckDelays[i]));
      platform::concurrency::mainExecutor().postAfter(delay, [state, i] {
        // The inner closure borrows state and i from the posted task, so it relies on
        // withAnimation running it before returning.
        ui::withAnimation(ui::Animation::easeOut(0.3), [&] { state->setReadyCheck(i, true); });
      });
    }
  };
  return FleetStepShell(3, "Ready", "You're wired in.", "Everything's armed. The cockpit is one tap away.", rows,
                        footerRow({ui::View(FleetGhostButton{"Back", "arrow.left", [state] { state->back(); }}),
                                   ui::Spacer(),
                                   ui::View(FleetPrimaryButton{"Launch cockpit", "\u2192",
                                                               [launch] {
                                                                 if (launch) launch();
                                                               }})}),
                        fleetAccent(ctx))
      .onAppear(arm);
}

}  // namespace skorvel::fleet
