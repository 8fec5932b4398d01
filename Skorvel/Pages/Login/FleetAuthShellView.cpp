/*
 * Builds the account gate: the onboarding flow is the base layer, and on the identify step an open
 * demo form is laid over it. Event handlers work through a StateHandle, since they run after body
 * has returned. A browser request sets the in-progress flag, runs as a coroutine and drops the
 * flag when the answer arrives. The demo form shares its e-mail with the flow through
 * OnboardingUIState but keeps the password in its own State; submitting checks both, empties the
 * password and calls the owner's callback. "Launch cockpit" takes a third path: launchSession
 * makes a snapshot and the auth controller persists it.
 */
#include "Skorvel/Pages/Login/FleetAuthShellView.h"

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Auth/DemoSessions.h"
#include "Skorvel/Pages/Login/FleetKit.h"
#include "Skorvel/Pages/Login/FleetSteps.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"
#include "Skorvel/Theme/ZolvaHexColor.h"

namespace skorvel {

namespace ui = platform::ui;
namespace pc = platform::concurrency;
using ui::FontWeight;
using State = FleetAuthShellView::State;

namespace {

// Same hex value as FleetTheme::cyan, but used directly, so a FleetAccent set in the environment
// does not recolour the demo form.
constexpr ui::Color kAccent = colorFromHex(0x22D3EE);
// Shared by opening, cancelling, a successful sign-in and the layer stack in body, so the card and
// the dimming move at one pace.
const ui::Animation kToggle = ui::Animation::easeOut(0.22);

ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

// One labelled entry of the demo access form.
struct InvestorTextField {
  std::string label;
  std::string accessibilityName;
  std::string placeholder;
  ui::Binding<std::string> text;
  bool isSecure = false;
  ui::Binding<bool> focused;
  std::function<void()> onSubmit;

  ui::View body(ui::Context&) const {
    // A binding may come without a getter; the entry then draws as unfocused instead of calling an
    // empty function.
    const bool isFocused = focused.get && focused.get();
    // The platform border is off because the background, outline and clip below draw the entry's
    // own box.
    ui::TextFieldOptions options{.onSubmit = onSubmit, .bordered = false, .placeholderColor = ui::Color::white(1, 0.3)};
    ui::View entry = isSecure ? ui::SecureField(placeholder, text, options) : ui::TextField(placeholder, text, options);
    return ui::VStack(
        ui::HAlign::leading, 6,
        {ui::Text(label).font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(1.4).foreground(ui::Color::white(1, 0.45)),
         entry.font(ui::Font::monospaced(13))
             .foreground(ui::Color::white())
             .accessibilityLabel(accessibilityName)
             .focused(focused)
             .padding(ui::Edges::horizontal(), 12)
             .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 38, .maxHeight = 38})
             .background(ui::Color::white(1, isFocused ? 0.08 : 0.04))
             .overlay(ui::RoundedRectangle(6).strokeBorder(isFocused ? kAccent.opacity(0.55) : ui::Color::white(1, 0.08), 1))
             .clipShape(ui::RoundedRectangle(6))
             .animation(ui::Animation::easeOut(0.14), isFocused)});
  }
};

// The parameters are taken by value because the coroutine's frame outlives the call that starts
// it. The raw controller pointer comes with a lifetime token, since the await can last longer than
// the controller.
pc::Task<void> runBrowserSignIn(AppAuthController* auth, std::weak_ptr<const void> authAlive, ui::StateHandle<State> st,
                                DesktopAuthRequest request) {
  auto outcome = co_await auth->completeBrowserSignIn(std::move(request));
  // The gate may have closed meanwhile (its state then takes no writes); the controller is
  // touched only while it still exists.
  if (!outcome && !authAlive.expired())
    auth->setLastErrorMessage(std::string(FleetAuthShellView::browserSignInFailedMessage));
  // Runs after success and failure alike; otherwise the guard in startBrowserSignIn would refuse
  // every later attempt.
  st.update([](State& v) { v.isBrowserAuthInProgress = false; });
}

void startBrowserSignIn(AppAuthController& auth, ui::StateHandle<State> st, DesktopAuthRequest request) {
  const State* cur = st.get();
  if (!cur || cur->isBrowserAuthInProgress) return;  // one sign-in at a time
  // Raised before the coroutine is spawned, so a second request arriving while the first is
  // waiting meets the guard above.
  st.update([](State& v) { v.isBrowserAuthInProgress = true; });
  // A retry starts without the previous failure's message; the controller is written to only when
  // there is one to clear.
  if (auth.lastErrorMessage()) auth.setLastErrorMessage(std::nullopt);
  pc::spawnOnMain(runBrowserSignIn(&auth, auth.lifetime(), st, std::move(request)));
}

void cancelInvestorAccess(ui::StateHandle<State> st) {
  ui::withAnimation(kToggle, [&] {
    st.update([](State& v) {
      v.isInvestorAccessExpanded = false;
      v.investorPassword.clear();
      v.investorErrorMessage.reset();
      // The flow's identify step uses this same e-mail value, so cancelling empties the entry
      // there as well.
      v.ui->email.set("");
    });
  });
}

// Checks the pair in a fixed order and shows the first problem found. With spaces trimmed, " "
// gives the empty e-mail message, "ana" the invalid one, and "a@b" with no password the empty
// password one. The e-mail test looks for an "@" and nothing more.
void submitInvestorSignIn(ui::StateHandle<State> st, const FleetAuthShellView::InvestorSignIn& onSignIn) {
  const State* cur = st.get();
  if (!cur) return;
  const std::string email = fleet::trimmedText(cur->ui->email.peek());
  const char* invalid = nullptr;
  if (email.empty()) invalid = FleetAuthShellView::emptyEmailMessage;
  else if (email.find('@') == std::string::npos) invalid = FleetAuthShellView::invalidEmailMessage;
  else if (cur->investorPassword.empty()) invalid = FleetAuthShellView::emptyPasswordMessage;
  // Returns before the password is cleared, so a slip in the e-mail does not cost the user what
  // was typed in the other entry.
  if (invalid) {
    st.update([invalid](State& v) { v.investorErrorMessage = invalid; });
    return;
  }
  // Copied out before the update below empties the field; `cur` is not read again after that
  // update.
  std::string password = cur->investorPassword;
  st.update([](State& v) {
    v.investorErrorMessage.reset();
    v.investorPassword.clear();
  });
  // The password is already gone from the state when the callback runs, so a refused try needs it
  // typed again.
  std::optional<std::string> refused = onSignIn ? onSignIn(email, std::move(password)) : std::nullopt;
  if (refused) {
    // The form stays open with the e-mail for another try.
    st.update([&](State& v) { v.investorErrorMessage = *refused; });
    return;
  }
  // Reached when no message came back: the e-mail is emptied and the card closes in one animated
  // update.
  ui::withAnimation(kToggle, [&] {
    st.update([](State& v) {
      v.ui->email.set("");
      v.isInvestorAccessExpanded = false;
    });
  });
}

// While the form is open the button turns invisible and ignores the pointer but stays in the view
// tree, so it cannot be pressed through the card.
ui::View investorAccessToggle(ui::StateHandle<State> st, bool expanded) {
  auto open = [st] {
    ui::withAnimation(kToggle, [&] {
      st.update([](State& v) {
        v.isInvestorAccessExpanded = true;
        // Opening also asks for focus on the e-mail entry, so the user can type at once.
        v.investorEmailFocused = true;
      });
    });
  };
  return plain(ui::Button(ui::Text("Investor Access")
                              .font(ui::Font::monospaced(11, FontWeight::medium))
                              .tracking(0.4)
                              .foreground(ui::Color::white(1, 0.4))
                              .padding(ui::Edges::vertical(), 6)
                              .frame(ui::FrameBounds{.maxWidth = ui::infinity})
                              .contentShape(ui::Rectangle()),
                          open))
      .opacity(expanded ? 0 : 1)
      .allowsHitTesting(!expanded);
}

ui::View investorAccessForm(State& s, ui::Context& ctx, const FleetAuthShellView::InvestorSignIn& onSignIn) {
  auto st = ctx.state(s);
  auto state = s.ui;
  // One closure serves both Return in the password entry and the "Sign In" button, so the two run
  // the same checks.
  auto submit = [st, onSignIn] { submitInvestorSignIn(st, onSignIn); };
  // Reads and writes the onboarding state's e-mail directly instead of keeping a copy. The lambdas
  // hold the shared pointer, which keeps that state alive as long as the binding exists.
  ui::Binding<std::string> email{[state] { return state->email.peek(); },
                                 [state](std::string v) { state->email.set(std::move(v)); }};
  (void)state->email.get();  // both e-mail fields show what is typed in either
  // Return in the e-mail entry moves the focus to the password; Return in the password entry
  // submits.
  ui::Views items{ui::VStack(
      ui::HAlign::leading, 10,
      {ui::View(InvestorTextField{"EMAIL", FleetAuthShellView::demoEmailFieldName, sampleWorkEmail, email, false,
                                  ctx.binding(s, &State::investorEmailFocused),
                                  [st] { st.update([](State& v) { v.investorPasswordFocused = true; }); }}),
       ui::View(InvestorTextField{"PASSWORD", FleetAuthShellView::demoPasswordFieldName, "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022",
                                  ctx.binding(s, &State::investorPassword), true,
                                  ctx.binding(s, &State::investorPasswordFocused), submit})})};
  // A refusal with an empty text still leaves the form open, but adds no message row.
  if (s.investorErrorMessage && !s.investorErrorMessage->empty())
    items.push_back(ui::Text(*s.investorErrorMessage)
                        .font(ui::Font::monospaced(11, FontWeight::medium))
                        .foreground(ui::Color::red_().opacity(0.82))
                        .fixedSize(false, true)
                        .transition(ui::Transition::opacity()));
  // "Cancel" is as wide as its text and padding; "Sign In" has an unlimited maximum width and
  // takes the rest of the row.
  items.push_back(ui::HStack(
      ui::VAlign::center, 10,
      {plain(ui::Button(ui::Text("Cancel")
                            .font(ui::Font::monospaced(12, FontWeight::medium))
                            .tracking(0.4)
                            .foreground(ui::Color::white(1, 0.55))
                            .padding(ui::Edges::horizontal(), 12)
                            .frame(std::nullopt, 32)
                            .background(ui::RoundedRectangle(6).fill(ui::Color::clear()))
                            .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::white(1, 0.10), 1)),
                        [st] { cancelInvestorAccess(st); })),
       plain(ui::Button(ui::Text("Sign In")
                            .font(ui::Font::monospaced(13, FontWeight::semibold))
                            .tracking(0.4)
                            .foreground(ui::Color::black())
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 32, .maxHeight = 32})
                            .background(ui::RoundedRectangle(6).fill(kAccent))
                            .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::white(1, 0.18), 1)),
                        submit))}));
  return ui::VStack(ui::HAlign::leading, 12, std::move(items))
      .padding(14)
      .background(ui::RoundedRectangle(8).fill(ui::Color::white(1, 0.04)))
      .background(ui::RoundedRectangle(8).fill(ui::Color::black()))  // the card hides the step under it
      .overlay(ui::RoundedRectangle(8).strokeBorder(ui::Color::white(1, 0.08), 1))
      .transition(ui::Transition::scaleTo(0.98, ui::UnitPoint::top()).combined(ui::Transition::opacity()));
}

}  // namespace

// Pure apart from its inputs: it reads the onboarding state and the given time and stores nothing,
// the caller persists the result. The single workspace and the selected ID use the same constant,
// so the selection always refers to an entry in the list.
AppSessionSnapshot FleetAuthShellView::launchSession(const OnboardingUIState& ui, Date now) {
  std::string email = fleet::trimmedText(ui.email.peek());
  if (email.empty()) email = localPreviewEmail;
  const std::string& typed = ui.workspaceName.peek();
  WorkspaceSummary workspace{localPreviewWorkspaceID, typed.empty() ? "Personal Workspace" : typed,
                             "personal-workspace", WorkspaceEntitlementTier::free};
  return AppSessionSnapshot{.userID = demoUserID,
                            .email = std::move(email),
                            .accessToken = localPreviewAccessToken,
                            .refreshToken = localPreviewRefreshToken,
                            .expiresAt = now + demoSessionLifetime,
                            .workspaces = {std::move(workspace)},
                            .selectedWorkspaceID = localPreviewWorkspaceID};
}

ui::View FleetAuthShellView::body(State& s, ui::Context& ctx) const {
  AppAuthController* auth = &ctx.environment<AppAuthController>();
  auto st = ctx.state(s);
  auto state = s.ui;
  const OnboardingStep step = state->step.get();

  // Expansion is not reset when the step changes: on another step the form is merely left out, and
  // coming back to identify shows it again while the flag is set.
  const bool onIdentify = step == OnboardingStep::identify;
  // The flow gets plain values and callbacks. The progress flag and the error text are read anew
  // on each body call, and the accessory is the toggle that opens the demo form.
  ui::View flow(OnboardingFlowFleetView{
      .ui = state,
      .previewMode = false,
      .isBrowserAuthInProgress = s.isBrowserAuthInProgress,
      .authErrorMessage = auth->lastErrorMessage(),
      .onBrowserSignIn = [auth, st](DesktopAuthRequest request) { startBrowserSignIn(*auth, st, std::move(request)); },
      .onLaunchCockpit = [auth, state] { auth->persist(launchSession(*state, auth->now())); },
      .identifyAccessory = investorAccessToggle(st, s.isInvestorAccessExpanded),
  });

  ui::Views layers{flow};
  // The open form is a card over the dimmed flow: the identify step has no room left below its
  // buttons for it in a window of the minimum size.
  if (onIdentify && s.isInvestorAccessExpanded) {
    // Layers stack in list order: the flow, then the black veil at 72 percent, then the card on
    // top.
    layers.push_back(ui::Color_(ui::Color::black().opacity(0.72)).transition(ui::Transition::opacity()));
    layers.push_back(investorAccessForm(s, ctx, onInvestorSignIn).frame(440, std::nullopt));
  }
  return ui::ZStack(std::move(layers)).animation(kToggle, s.isInvestorAccessExpanded);
}

}  // namespace skorvel
