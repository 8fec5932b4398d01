/*
 * Draws the onboarding's controls from platform primitives. The buttons share a pattern: body
 * composes a label from the current State, wraps it in a plain button and attaches a hover handler
 * made from the state handle; the changed flag then gives the next body its new colours and
 * offsets. Accented controls look their colour up through fleetAccent, with cyan as the fallback.
 * The primary button also follows the pointer being held, through pressEvents. The divider,
 * bullet, pill and ready row keep no state and show just what they are given.
 */
#include "Skorvel/Pages/Login/FleetKit.h"
#include "Skorvel/Pages/Login/OnboardingInput.h"

#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"

namespace skorvel::fleet {

namespace ui = platform::ui;
using ui::FontWeight;

namespace {

// Takes the platform's button look away, so the label built by each control is all that is drawn.
ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

// Also times the focus change of FleetTextField, not just hovering.
const ui::Animation kHover = ui::Animation::easeOut(0.14);
// Shorter than the hover fade, so the shrink on a press keeps up with a quick click.
const ui::Animation kPress = ui::Animation::easeOut(0.10);


}  // namespace

// A function-local static: created on the first call, then the same object each time, so callers
// may hold on to the reference.
const FleetAccent& cyanAccent() {
  static const FleetAccent accent{FleetTheme::cyan};
  return accent;
}

// Needs no accent to be set: the lookup gives null when no container provides one, and cyan is
// used.
ui::Color fleetAccent(const ui::Context& ctx) {
  const FleetAccent* a = ctx.environmentIfPresent<FleetAccent>();
  return a ? a->color : FleetTheme::cyan;
}

QPainterPath fleetMarkPath(const ui::Rect& rc) {
  // The shorter side decides the radius. A 24 by 16 rectangle gives 8 - 0.6 = 7.4 around the
  // centre (12, 8), with cross-hair arms of 7.4 * 0.42, about 3.1.
  const double r = std::min(rc.width, rc.height) * 0.5 - 0.6;
  const double cx = rc.x + rc.width / 2, cy = rc.y + rc.height / 2;
  QPainterPath p;
  // A side of 1.2 or less leaves no positive radius; the path stays empty instead of getting a
  // negative ellipse.
  if (r <= 0) return p;
  p.addEllipse(QPointF(cx, cy), r, r);
  const double a = r * 0.42;
  p.moveTo(cx - a, cy);
  p.lineTo(cx + a, cy);
  // Starts a separate subpath; without this move a slanted line would join the right arm's tip to
  // the top one.
  p.moveTo(cx, cy - a);
  p.lineTo(cx, cy + a);
  return p;
}

// Hands over the function itself, so the mark is worked out for whatever rectangle the shape is
// given and needs no fixed size.
ui::Shape FleetMark() { return ui::PathShape(fleetMarkPath); }

ui::View pressEvents(ui::View content, std::function<void()> onPress, std::function<void()> onRelease) {
  // A minimum distance of 0 makes the drag begin at pointer-down; a larger one would miss a press
  // that does not move. Since the change handler repeats during a hold, `onPress` must put up with
  // repeated calls.
  return content.simultaneousDrag(ui::DragHandlers{.minimumDistance = 0,
                                                   .onChanged = [onPress](const ui::DragValue&) {
                                                     // Either callback may be empty, for a caller that
                                                     // needs just one end of the press.
                                                     if (onPress) onPress();
                                                   },
                                                   .onEnded = [onRelease](const ui::DragValue&) {
                                                     if (onRelease) onRelease();
                                                   }});
}

ui::View FleetBulletLine::body(ui::Context& ctx) const {
  // Top alignment with 4 of padding keeps the bar beside the first line, while longer text wraps
  // and grows downward.
  return ui::HStack(ui::VAlign::top, 12,
                    {ui::Rectangle().fill(fleetAccent(ctx)).frame(2, 14).padding(ui::Edge::top, 4),
                     ui::Text(text)
                         .font(ui::Font::system(13))
                         .foreground(ui::Color::white(1, 0.7))
                         .fixedSize(false, true)});
}

ui::View FleetPrimaryButton::body(State& s, ui::Context& ctx) const {
  const ui::Color accent = fleetAccent(ctx);
  auto st = ctx.state(s);
  ui::Views row{ui::Text(title).font(ui::Font::monospaced(13, FontWeight::semibold)).tracking(0.4)};
  if (trailing)
    row.push_back(ui::Text(*trailing)
                      .font(ui::Font::monospaced(13, FontWeight::semibold))
                      .opacity(s.hovering ? 1 : 0.7)
                      .offset(s.hovering ? 2 : 0, 0));
  // Black is set on the whole row, so the title and the optional trailing text both contrast with
  // the accent fill. Hover and press each have their own animation, tied to their own flag.
  ui::View label = ui::HStack(ui::VAlign::center, 8, std::move(row))
                       .foreground(ui::Color::black())
                       .padding(ui::Edges::horizontal(), 18)
                       .frame(std::nullopt, 36)
                       .background(ui::RoundedRectangle(6).fill(accent))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(ui::Color::white(1, s.hovering ? 0.4 : 0.18), 1))
                       .shadow(s.hovering ? accent.opacity(0.35) : ui::Color::clear(), 16)
                       .scaleEffect(s.pressed ? 0.98 : 1)
                       .animation(kHover, s.hovering)
                       .animation(kPress, s.pressed);
  // Makes the handler for one direction, down or up. It reads the state through the handle when
  // the event comes, not when body ran, and skips a value already set: a press followed by five
  // moves makes six calls but one update.
  auto press = [st](bool down) {
    return [st, down] {
      const State* cur = st.get();
      if (!cur || cur->pressed == down) return;
      st.update([down](State& v) { v.pressed = down; });
    };
  };
  // The click itself still goes through the button's action; the press events change just the
  // scale. The release is reported wherever the pointer ends up, so the button does not stay
  // shrunk after a drag away.
  return pressEvents(plain(ui::Button(std::move(label), action)).onHover(tracksHover(st)), press(true), press(false));
}

// Uses whites and the theme's rule colours without asking for the accent, so it looks the same
// under any FleetAccent.
ui::View FleetGhostButton::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  ui::Views row;
  if (icon) row.push_back(ui::Image(*icon).font(ui::Font::system(11, FontWeight::semibold)));
  row.push_back(ui::Text(title).font(ui::Font::monospaced(12, FontWeight::medium)).tracking(0.4));
  ui::View label = ui::HStack(ui::VAlign::center, 8, std::move(row))
                       .foreground(ui::Color::white(1, s.hovering ? 1 : 0.7))
                       .padding(ui::Edges::horizontal(), 14)
                       .frame(std::nullopt, 36)
                       .background(ui::RoundedRectangle(6).fill(s.hovering ? FleetTheme::surfaceHi : ui::Color::clear()))
                       .overlay(ui::RoundedRectangle(6).strokeBorder(s.hovering ? FleetTheme::ruleStrong : FleetTheme::rule, 1))
                       .animation(kHover, s.hovering);
  return plain(ui::Button(std::move(label), action)).onHover(tracksHover(st));
}

ui::View FleetSSOChip::body(State& s, ui::Context& ctx) const {
  const ui::Color accent = fleetAccent(ctx);
  auto st = ctx.state(s);
  // The icon sits in a fixed width of 18, so titles line up across chips whose symbols differ in
  // width. The rectangular content shape lets the empty stretch made by the spacer take clicks
  // too.
  ui::View label =
      ui::HStack(ui::VAlign::center, 12,
                 {ui::Image(systemImage)
                      .font(ui::Font::system(14, FontWeight::medium))
                      .foreground(s.hovering ? accent : ui::Color::white(1, 0.7))
                      .frame(18, std::nullopt),
                  ui::Text(title).font(ui::Font::system(13, FontWeight::medium)).foreground(ui::Color::white()),
                  ui::Spacer(),
                  ui::Image("arrow.right")
                      .font(ui::Font::system(10, FontWeight::semibold))
                      .foreground(ui::Color::white(1, s.hovering ? 0.55 : 0.2))
                      .offset(s.hovering ? 2 : 0, 0)})
          .padding(ui::Edges::horizontal(), 14)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 42, .maxHeight = 42})
          .background(ui::RoundedRectangle(6).fill(s.hovering ? FleetTheme::surfaceHi : FleetTheme::surface))
          .overlay(ui::RoundedRectangle(6).strokeBorder(s.hovering ? accent.opacity(0.4) : FleetTheme::rule, 1))
          .contentShape(ui::Rectangle())
          .animation(kHover, s.hovering);
  return plain(ui::Button(std::move(label), action)).onHover(tracksHover(st));
}

// The text belongs to the caller through its binding; the control's own state is just the focus
// flag, which picks the icon, fill and outline colours.
ui::View FleetTextField::body(State& s, ui::Context& ctx) const {
  const ui::Color accent = fleetAccent(ctx);
  ui::Views row;
  if (icon)
    row.push_back(ui::Image(*icon)
                      .font(ui::Font::system(12, FontWeight::medium))
                      .foreground(s.focused ? accent : ui::Color::white(1, 0.4)));
  row.push_back(ui::TextField(placeholder, text, {.bordered = false, .placeholderColor = ui::Color::white(1, 0.3)})
                    .font(ui::Font::monospaced(13))
                    .foreground(ui::Color::white())
                    .accessibilityLabel(label)
                    .focused(ctx.binding(s, &State::focused)));
  // The fill is a plain colour with square corners; the clip rounds it to the same radius of 6 as
  // the outline. The label doubles as the visible caption and the accessibility name.
  return ui::VStack(
      ui::HAlign::leading, 8,
      {ui::Text(label).font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(1.4).foreground(ui::Color::white(1, 0.45)),
       ui::HStack(ui::VAlign::center, 10, std::move(row))
           .padding(ui::Edges::horizontal(), 12)
           .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 42, .maxHeight = 42})
           .background(s.focused ? FleetTheme::surfaceHi : FleetTheme::surface)
           .overlay(ui::RoundedRectangle(6).strokeBorder(s.focused ? accent.opacity(0.55) : FleetTheme::rule, 1))
           .clipShape(ui::RoundedRectangle(6))
           .animation(kHover, s.focused)});
}

ui::View FleetLabeledDivider::body(ui::Context&) const {
  // Both lines have an unlimited maximum width, so they share what the label leaves and keep it in
  // the middle.
  auto rule = [] { return ui::Rectangle().fill(FleetTheme::rule).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); };
  return ui::HStack(ui::VAlign::center, 12,
                    {rule(),
                     ui::Text(label).font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(1.4).foreground(ui::Color::white(1, 0.45)),
                     rule()});
}

// Remembers nothing: the picker compares each option with the current value and passes `selected`
// in, and a click only runs `select`. The pill changes its look when the caller builds it again
// with the new value.
ui::View fleetPill(const std::string& label, bool selected, ui::Color accent, std::function<void()> select) {
  ui::View pill = ui::Text(label)
                      .font(ui::Font::monospaced(11, FontWeight::medium))
                      .tracking(0.4)
                      .foreground(selected ? ui::Color::white() : ui::Color::white(1, 0.55))
                      .padding(ui::Edges::horizontal(), 14)
                      .frame(std::nullopt, 30)
                      .background(ui::RoundedRectangle(4).fill(selected ? accent.opacity(0.12) : ui::Color::white(1, 0.03)))
                      .overlay(ui::RoundedRectangle(4).strokeBorder(selected ? accent.opacity(0.55) : FleetTheme::rule, 1));
  // Selection is also exposed as an accessibility trait, since it is otherwise shown by colour
  // alone.
  return plain(ui::Button(std::move(pill), std::move(select))).accessibilityAddTraits(selected ? "selected" : "");
}

ui::View FleetReadyRow::body(ui::Context& ctx) const {
  const ui::Color accent = fleetAccent(ctx);
  ui::Views indicator{ui::Circle().strokeBorder(checked ? accent : FleetTheme::rule, 1).frame(16, 16)};
  // The tick is added to the stack rather than recoloured, so its opacity transition has an
  // insertion to act on. The row declares no animation of its own.
  if (checked)
    indicator.push_back(ui::Image("checkmark").font(ui::Font::system(8, FontWeight::bold)).foreground(accent).transition(ui::Transition::opacity()));
  // The ring, tick and READY or ARMING text all follow the one `checked` flag, so they cannot
  // disagree; the spacer pushes the status text to the trailing edge.
  return ui::HStack(
             ui::VAlign::center, 14,
             {ui::ZStack(std::move(indicator)),
              ui::VStack(ui::HAlign::leading, 2,
                         {ui::Text(title).font(ui::Font::system(13, FontWeight::medium)).foreground(ui::Color::white()),
                          ui::Text(detail).font(ui::Font::monospaced(11)).foreground(ui::Color::white(1, 0.45))}),
              ui::Spacer(0),
              ui::Text(checked ? "READY" : "ARMING")
                  .font(ui::Font::monospaced(9, FontWeight::semibold))
                  .tracking(1.4)
                  .foreground(checked ? accent : ui::Color::white(1, 0.3))})
      .padding(ui::EdgeInsets{.top = 12, .leading = 14, .bottom = 12, .trailing = 14});
}

}  // namespace skorvel::fleet
