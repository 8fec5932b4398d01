/*
 * Supplies the controls of the dark onboarding look: buttons, a sign-in chip, a text field, a
 * divider, a checklist row and pills. The interactive structs keep hover, press or focus in their
 * own State, and each change rebuilds the body with other colours under a short animation. The
 * checklist row and the pills hold no state and draw what the caller passes in. Clicks go straight
 * to the caller's action, so these views decide only how a control looks.
 */
#include "Skorvel/Pages/Login/OnboardingComponents.h"

#include <QString>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/FleetKit.h"
#include "Skorvel/Pages/Login/LinearTokens.h"
#include "Skorvel/Pages/Login/OnboardingInput.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
namespace T = Linear::Typography;
using ui::FontDesign;
using ui::FontWeight;

namespace {

// Applies the plain button style, so the label built here is what gives each button its look.
ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }


}  // namespace

ui::View LinearPrimaryButton::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::Views row{ui::Text(title).font(T::bodyStrong)};
  // The arrow moves 2 points to the right on hover. It uses an offset rather than padding, so the
  // button's width and the title stay put.
  if (trailing)
    row.push_back(ui::Text(*trailing).font(T::bodyStrong).offset(s.hovering ? 2 : 0, 0).animation(Linear::Motion::quick, s.hovering));
  // Pressed is tested before hover because the pointer normally rests on the button while it is
  // held down, so both flags can be set. Pressed uses one colour twice for a flat fill; the other
  // two cases shade from a lighter top to a darker bottom.
  const auto [top, bottom] = s.pressed    ? std::pair{P::accentPressed, P::accentPressed}
                             : s.hovering ? std::pair{P::accentHover, P::accent}
                                          : std::pair{P::accent, P::accentPressed};
  ui::View label =
      ui::HStack(ui::VAlign::center, 8, std::move(row))
          .foreground(ui::Color::white())
          .padding(ui::Edges::horizontal(), 16)
          .frame(std::nullopt, 34)
          .background(ui::RoundedRectangle(6).fill(ui::LinearGradient{ui::Gradient::colors({top, bottom})}))
          .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::white(1, 0.12), 0.5))
          .shadow(P::accentGlow, s.hovering ? 14 : 8, 0, 2)
          .scaleEffect(s.pressed ? 0.98 : 1)
          .animation(Linear::Motion::quick, s.hovering)
          .animation(Linear::Motion::quick, s.pressed);
  // Makes the handler for one direction, so press(true) and press(false) share this code. It
  // returns early when the state is gone or already has the wanted value, which avoids a needless
  // update if the same event repeats.
  auto press = [st](bool down) {
    return [st, down] {
      const State* cur = st.get();
      if (!cur || cur->pressed == down) return;
      st.update([down](State& v) { v.pressed = down; });
    };
  };
  // The press handlers only drive the look. The action belongs to the button inside, so a press
  // that changes the colours does not by itself run it.
  return fleet::pressEvents(plain(ui::Button(std::move(label), action)).onHover(tracksHover(st)), press(true),
                            press(false));
}

// The icon is optional and leaves no gap when absent, since it is only added to the row if set. At
// rest the fill is clear rather than left out, so hovering changes a colour and not the structure
// of the view.
ui::View LinearGhostButton::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::Views row;
  if (icon) row.push_back(ui::Image(*icon).font(ui::Font::system(12, FontWeight::medium)));
  row.push_back(ui::Text(title).font(T::body));
  ui::View label = ui::HStack(ui::VAlign::center, 8, std::move(row))
                       .foreground(s.hovering ? P::textPrimary : P::textSecondary)
                       .padding(ui::Edges::horizontal(), 12)
                       .frame(std::nullopt, 32)
                       .background(ui::RoundedRectangle(6).fill(s.hovering ? P::surfaceHi : ui::Color::clear()))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(s.hovering ? P::borderStrong : P::border, 0.5))
                       .animation(Linear::Motion::quick, s.hovering);
  return plain(ui::Button(std::move(label), action)).onHover(tracksHover(st));
}

// Stretches to the width on offer at a fixed height of 36, so chips in a column come out equally
// wide. The content shape makes the whole rectangle respond, including the space beside the icon
// and the name.
ui::View SSOChip::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::View label = ui::HStack(ui::VAlign::center, 8,
                              {ui::Image(systemImage).font(ui::Font::system(13, FontWeight::medium)),
                               ui::Text(provider).font(T::body)})
                       .foreground(P::textPrimary)
                       .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 36, .maxHeight = 36})
                       .background(ui::RoundedRectangle(6).fill(s.hovering ? P::surfaceHi : P::surface))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(s.hovering ? P::borderStrong : P::border, 0.5))
                       .contentShape(ui::Rectangle())
                       .animation(Linear::Motion::quick, s.hovering);
  return plain(ui::Button(std::move(label), action)).onHover(tracksHover(st));
}

// Focus is the only state kept here; the text itself lives behind the caller's binding. The
// binding on focused lets the entry report gaining or losing focus, and that value in turn picks
// the icon colour and the border.
ui::View LinearTextField::body(State& s, ui::Context& ctx) const {
  ui::Views row;
  if (icon)
    row.push_back(ui::Image(*icon)
                      .font(ui::Font::system(12, FontWeight::medium))
                      .foreground(s.focused ? P::textSecondary : P::textMuted));
  // The entry's own border is switched off because the rounded overlay below draws the frame for
  // the icon and the text together.
  ui::TextFieldOptions options{.bordered = false, .placeholderColor = P::textMuted};
  // Both kinds of field share the binding, the placeholder and the options, so the styling that
  // follows applies to either.
  ui::View entry = isSecure ? ui::SecureField(placeholder, text, options) : ui::TextField(placeholder, text, options);
  row.push_back(entry.font(T::body).foreground(P::textPrimary).tint(P::accent).focused(ctx.binding(s, &State::focused)));
  return ui::HStack(ui::VAlign::center, 8, std::move(row))
      .padding(ui::Edges::horizontal(), 12)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 36, .maxHeight = 36})
      .background(ui::RoundedRectangle(6).fill(P::surface))
      .overlay(ui::RoundedRectangle(6).strokeBorder(s.focused ? P::borderFocus : P::border, s.focused ? 1 : 0.5))
      .animation(Linear::Motion::quick, s.focused);
}

ui::View LinearLabeledDivider::body(ui::Context&) const {
  // Both rules may grow without limit, so they share the free width and keep the label in the
  // middle.
  auto rule = [] {
    return ui::Rectangle().fill(P::border).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 0.5, .maxHeight = 0.5});
  };
  return ui::HStack(ui::VAlign::center, 12,
                    {rule(),
                     ui::Text(QString::fromStdString(label).toUpper().toStdString())
                         .font(T::micro)
                         .tracking(1.6)
                         .foreground(P::textMuted),
                     rule()});
}

// An unchecked row keeps its ring and text but is dimmed to 0.55, so the list does not change
// height as items complete.
ui::View ChecklistRow::body(ui::Context&) const {
  ui::Views badge{ui::Circle().strokeBorder(checked ? P::accent.opacity(0.6) : P::border, 1).frame(18, 18)};
  // The mark is added to the badge only when checked, which is what gives the transition an
  // insertion to animate: it grows from 0.3 of its size while fading in.
  if (checked)
    badge.push_back(ui::Image("checkmark")
                        .font(ui::Font::system(9, FontWeight::bold))
                        .foreground(P::accent)
                        .transition(ui::Transition::scaleTo(0.3).combined(ui::Transition::opacity())));
  return ui::HStack(ui::VAlign::center, 12,
                    {ui::ZStack(std::move(badge)),
                     ui::VStack(ui::HAlign::leading, 1,
                                {ui::Text(title).font(T::bodyStrong).foreground(P::textPrimary),
                                 ui::Text(detail).font(T::caption).foreground(P::textTertiary)}),
                     ui::Spacer(0)})
      .padding(ui::Edges::vertical(), 4)
      .opacity(checked ? 1 : 0.55)
      .animation(Linear::Motion::standard, checked);
}

// The pill does not remember being selected. The caller passes the flag and has to rebuild the
// pills after select changes the choice. Unselected pills keep a clear fill and border, so
// selecting one does not alter its size.
ui::View linearPill(const std::string& label, bool selected, std::function<void()> select) {
  ui::View pill = ui::Text(label)
                      .font(ui::Font::system(11.5, FontWeight::medium, FontDesign::monospaced))
                      .foreground(selected ? P::textPrimary : P::textTertiary)
                      .padding(ui::Edges::horizontal(), 12)
                      .frame(std::nullopt, 26)
                      .background(ui::RoundedRectangle(4).fill(selected ? P::surfaceOv : ui::Color::clear()))
                      .overlay(ui::RoundedRectangle(4).strokeBorder(selected ? P::borderStrong : ui::Color::clear(), 0.5));
  return plain(ui::Button(std::move(pill), std::move(select)));
}

ui::View linearPillTrack(ui::Views pills) {
  // With no pills a clear view of zero size stands in for the row, and the padding of 3 leaves a
  // track of 6 by 6.
  ui::View row = pills.empty() ? ui::Color_(ui::Color::clear()).frame(0, 0) : ui::HStack(ui::VAlign::center, 4, std::move(pills));
  return row.padding(3)
      .background(ui::RoundedRectangle(6).fill(P::surface))
      .overlay(ui::RoundedRectangle(6).strokeBorder(P::border, 0.5));
}

}  // namespace skorvel::onboarding
