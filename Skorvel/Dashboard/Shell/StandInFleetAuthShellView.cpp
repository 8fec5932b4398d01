/*
 * Draws the sign-in card and handles its form. Both text fields and the Sign In button run the
 * same submit step, which checks the input, clears the form and hands the credentials to the
 * callback. Browser sign-in is a separate button with its own callback.
 */
#include "Skorvel/Dashboard/Shell/StandInFleetAuthShellView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaButtonStyles.h"

namespace skorvel::shell {

namespace ui = platform::ui;

namespace {
// Text made up only of whitespace gives an empty string.
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n\v\f");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(b, e - b + 1);
}
}  // namespace

ui::View FleetAuthShellView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  // The callbacks are copied into the closures, which may run after this view value is gone.
  auto onSignIn = onInvestorSignIn;
  auto submit = [st, onSignIn] {
    const State* cur = st.get();
    // The state may no longer exist when the action fires; then nothing is submitted.
    if (!cur) return;
    std::string email = trimmed(cur->email);
    // The password is taken exactly as typed, since spaces can be part of it.
    std::string password = cur->password;
    if (email.find('@') == std::string::npos || password.empty()) {
      st.update([](State& v) { v.formError = "Enter an e-mail address and a password."; });
      return;
    }
    // The form is emptied before the callback runs, so the values were copied out above. After a
    // rejected sign-in both fields must be typed again.
    st.update([](State& v) {
      v.email.clear();
      v.password.clear();
      v.formError.reset();
    });
    if (onSignIn) onSignIn(std::move(email), std::move(password));
  };
  // The form's own error takes precedence over the one passed in, which shows again once a valid
  // submit clears it.
  std::optional<std::string> shown = s.formError ? s.formError : errorMessage;
  ui::Views card{
      ui::Text("Sign in to Skorvel").font(Zolva::Font::heading).foreground(Zolva::Color::text),
      ui::Text(isRestoring ? "Restoring your session\u2026" : "Demo access")
          .font(Zolva::Font::caption)
          .foreground(Zolva::Color::textMuted),
      ui::TextField("E-mail", ctx.binding(s, &State::email), {.onSubmit = submit}).accessibilityLabel("E-mail"),
      ui::SecureField("Password", ctx.binding(s, &State::password), {.onSubmit = submit}).accessibilityLabel("Password"),
  };
  if (shown) card.push_back(ui::Text(*shown).font(Zolva::Font::caption).foreground(Zolva::Color::error));
  card.push_back(ui::Button("Sign In", submit).buttonStyle(ZolvaPrimaryButtonStyle{}));
  auto browser = onBrowserSignIn;
  card.push_back(ui::Divider());
  // Disabled without a callback, while a browser sign-in is pending and while a session is being
  // restored.
  card.push_back(ui::Button(isBrowserSignInPending ? "Waiting for the browser\u2026" : "Sign in with browser",
                            [browser] {
                              if (browser) browser();
                            })
                     .buttonStyle(ZolvaSecondaryButtonStyle{})
                     .disabled(!browser || isBrowserSignInPending || isRestoring)
                     .accessibilityLabel("Sign in with browser"));
  return ui::ZStack({ui::Color_(Zolva::Color::bg),
                     ui::VStack(ui::HAlign::leading, 12, std::move(card))
                         .padding(24)
                         .frame(360, std::nullopt)
                         .background(Zolva::Color::surface1)
                         .clipShape(ui::RoundedRectangle(12))
                         .overlay(ui::RoundedRectangle(12).strokeBorder(Zolva::Color::border, 1))})
      .foreground(Zolva::Color::text);
}

}  // namespace skorvel::shell
