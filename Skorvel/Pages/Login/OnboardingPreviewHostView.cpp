/*
 * Stacks the chosen onboarding design, the floating pickers and a set of invisible shortcut
 * buttons into one screen. The pickers and shortcuts capture a state handle and write the variant
 * or the orbit style through it inside the standard animation. The body reads both fields to
 * choose the design, mark the selected entries and decide whether the style picker shows. The
 * designs are handed the same onboarding state object, so the step and the typed text survive a
 * change of design.
 */
#include "Skorvel/Pages/Login/OnboardingPreviewHostView.h"

#include <string>

#include "Platform/Host/KeyHints.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Login/LinearTokens.h"
#include "Skorvel/Pages/Login/OnboardingFlowFleetView.h"
#include "Skorvel/Pages/Login/OnboardingFlowV2View.h"
#include "Skorvel/Pages/Login/OnboardingFlowView.h"

namespace skorvel::onboarding {

namespace ui = platform::ui;
namespace P = Linear::Palette;
namespace T = Linear::Typography;
using ui::FontDesign;
using ui::FontWeight;
using Variant = OnboardingPreviewHostView::Variant;
using State = OnboardingPreviewHostView::State;

// The name is both the pill's label and the key that variant() matches, so rewording it also
// changes what that lookup accepts.
std::string_view OnboardingPreviewHostView::rawValue(Variant v) {
  switch (v) {
    case Variant::flux: return "Flux";
    case Variant::observatory: return "Observatory";
    case Variant::fleet: return "Fleet";
  }
  // Reached only by a value cast from outside the three enumerators.
  return "";
}

std::string_view OnboardingPreviewHostView::description(Variant v) {
  switch (v) {
    case Variant::flux: return "V1 \u00b7 centered card, rail, trace threads";
    case Variant::observatory: return "V2 \u00b7 split canvas, live Metal hero";
    case Variant::fleet: return "V3 \u00b7 Mission Control language: hero numerals, status rail";
  }
  return "";
}

// Compares exact bytes with rawValue: "Fleet" gives Variant::fleet, while "fleet" gives nullopt.
std::optional<Variant> OnboardingPreviewHostView::variant(std::string_view raw) {
  for (Variant v : allVariants)
    if (rawValue(v) == raw) return v;
  return std::nullopt;
}

// Titles for the picker rows. The lookup key of a style is the free function rawValue(OrbitStyle),
// which gives "depthField" where this gives "Depth Field".
std::string_view OnboardingPreviewHostView::styleTitle(OrbitStyle s) {
  switch (s) {
    case OrbitStyle::orbit: return "Orbit";
    case OrbitStyle::constellation: return "Constellation";
    case OrbitStyle::lattice: return "Lattice";
    case OrbitStyle::depthField: return "Depth Field";
    case OrbitStyle::circuitBoard: return "Circuit Board";
  }
  return "";
}

namespace {

// The labels draw their own background and selection colours, so the buttons take the plain style.
ui::View plain(ui::View v) { return v.buttonStyle(ui::PlainButtonStyle{}); }

// The inset is the gap between the box edge and its content: 3 around the design pills, 4 around
// the style rows.
ui::View floatingBox(ui::View content, double inset) {
  return content.padding(inset)
      .background(ui::RoundedRectangle(6).fill(P::surface.opacity(0.86)))
      .overlay(ui::RoundedRectangle(6).strokeBorder(P::border, 0.5))
      .shadow(ui::Color::black().opacity(0.45), 18, 0, 6);
}

// Both states keep the same 5 by 5 frame and differ in colour and glow, so a pill does not change
// width when it is selected.
ui::View selectedDot(bool selected) {
  return ui::Circle()
      .fill(selected ? P::accent : P::textMuted)
      .frame(5, 5)
      .shadow(selected ? P::accentGlow : ui::Color::clear(), 4);
}

ui::View variantPicker(ui::StateHandle<State> st, Variant current) {
  ui::Views pills;
  for (Variant v : OnboardingPreviewHostView::allVariants) {
    const bool selected = v == current;
    // The action captures the handle and the variant by value, because a click comes long after
    // this loop and its variable have ended.
    pills.push_back(plain(ui::Button(
        ui::HStack(ui::VAlign::center, 4,
                   {selectedDot(selected),
                    ui::Text(std::string(OnboardingPreviewHostView::rawValue(v)))
                        .font(ui::Font::system(11, FontWeight::medium, FontDesign::monospaced))
                        .foreground(selected ? P::textPrimary : P::textTertiary)})
            .padding(ui::Edges::horizontal(), 12)
            .frame(std::nullopt, 24)
            .background(ui::RoundedRectangle(4).fill(selected ? P::surfaceOv : ui::Color::clear())),
        [st, v] { ui::withAnimation(Linear::Motion::standard, [&] { st.update([v](State& s) { s.variant = v; }); }); })));
  }
  return ui::VStack(ui::HAlign::trailing, 4,
                    {floatingBox(ui::HStack(0, std::move(pills)), 3),
                     ui::Text(std::string(OnboardingPreviewHostView::description(current)))
                         .font(T::micro)
                         .tracking(0.6)
                         .foreground(P::textMuted)});
}

ui::View orbitStylePicker(ui::StateHandle<State> st, OrbitStyle current) {
  ui::Views rows;
  // One-based position in allOrbitStyles. The shortcuts in body() count the same way, so the hint
  // beside "Lattice" shows 3 and Command-3 selects it; change both loops together.
  int n = 0;
  for (OrbitStyle style : allOrbitStyles) {
    ++n;
    const bool selected = style == current;
    // At least 22 points wide, and wider where the platform's hint is longer ("Ctrl+1").
    ui::Views row{ui::Text(platform::host::commandKeyHint(std::to_string(n)))
                      .font(ui::Font::system(9, FontWeight::semibold, FontDesign::monospaced))
                      .foreground(selected ? P::accent : P::textTertiary)
                      .fixedSize()
                      .frame(ui::FrameBounds{.minWidth = 22, .alignment = ui::Alignment::leading()}),
                  ui::Text(std::string(OnboardingPreviewHostView::styleTitle(style)))
                      .font(ui::Font::system(11, FontWeight::medium, FontDesign::monospaced))
                      .foreground(selected ? P::textPrimary : P::textTertiary),
                  ui::Spacer(12)};
    // Only the selected row gets a dot. It follows the spacer, which pushes it to the trailing
    // edge of the 186 point row.
    if (selected) row.push_back(selectedDot(true));
    rows.push_back(plain(ui::Button(
        ui::HStack(ui::VAlign::center, 8, std::move(row))
            .padding(ui::EdgeInsets{.top = 5, .leading = 10, .bottom = 5, .trailing = 10})
            .frame(ui::FrameBounds{.minWidth = 186, .maxWidth = 186, .alignment = ui::Alignment::leading()})
            .background(ui::RoundedRectangle(4).fill(selected ? P::surfaceOv : ui::Color::clear())),
        [st, style] {
          // Writes the same field as the matching shortcut, so a click and a key press have the
          // same effect.
          ui::withAnimation(Linear::Motion::standard, [&] { st.update([style](State& s) { s.orbitStyle = style; }); });
        })));
  }
  return ui::VStack(ui::HAlign::leading, 4,
                    {ui::Text("METAL HERO")
                         .font(ui::Font::system(9, FontWeight::semibold, FontDesign::monospaced))
                         .tracking(1.2)
                         .foreground(P::textMuted),
                     floatingBox(ui::VStack(2, std::move(rows)), 4),
                     ui::Text(std::string(captionWord(current)))
                         .font(T::micro)
                         .tracking(0.6)
                         .foreground(P::textMuted)
                         .padding(ui::Edge::leading, 4)});
}

}  // namespace

ui::View OnboardingPreviewHostView::body(State& s, ui::Context& ctx) const {
  // Callbacks run after body() has returned, so they write through this handle and not through the
  // reference s.
  auto st = ctx.state(s);
  ui::View design;
  switch (s.variant) {
    case Variant::flux: design = ui::View(OnboardingFlowView{s.ui}); break;
    case Variant::observatory: design = ui::View(OnboardingFlowV2View{s.ui, s.orbitStyle}); break;
    case Variant::fleet: design = ui::View(OnboardingFlowFleetView{.ui = s.ui, .previewMode = false}); break;
  }
  // The id differs for each design (flux 1, observatory 2, fleet 3), so a switch counts as
  // replacing one view by another and the opacity transition applies. With one shared id it would
  // look like an update of the same view.
  design = design.id(uint64_t(static_cast<int>(s.variant) + 1)).transition(ui::Transition::opacity());

  // Later layers draw over earlier ones: the clear base, then the design, then the pickers
  // appended below.
  ui::Views layers{
      // The shaders are computed on the CPU on first use; there is nothing to compile ahead.
      ui::Color_(ui::Color::clear()),
      ui::Group({design})
          .animation(Linear::Motion::standard, static_cast<int>(s.variant))
          .animation(Linear::Motion::standard, static_cast<int>(s.orbitStyle)),
  };
  // The hero-style picker stands under the design picker, over the hero: at the top left it
  // would cover the observatory's brand row and step counter.
  ui::Views pickers{variantPicker(st, s.variant)};
  // Of the three designs only the observatory is given orbitStyle, so its picker appears with that
  // design alone. The chosen style stays in the state while another design shows.
  if (s.variant == Variant::observatory)
    pickers.push_back(orbitStylePicker(st, s.orbitStyle).transition(ui::Transition::opacity()));
  layers.push_back(ui::VStack(ui::HAlign::trailing, 14, std::move(pickers)).padding(ui::EdgeInsets{.top = 16, .trailing = 16}));

  // Command-1 to Command-5 choose the hero style whatever design shows.
  ui::Views shortcuts;
  int n = 0;
  for (OrbitStyle style : allOrbitStyles) {
    ++n;
    // These buttons exist to carry a key binding, so they have no size, no opacity and no
    // accessibility entry. The key is made by adding n to the character '0' (n = 3 gives '3'),
    // which yields a digit only while there are at most nine styles.
    shortcuts.push_back(plain(ui::Button("", [st, style] {
                          ui::withAnimation(Linear::Motion::standard, [&] { st.update([style](State& v) { v.orbitStyle = style; }); });
                        }))
                            .keyboardShortcut(ui::KeyEquivalent(char('0' + n)), ui::EventModifiers::command)
                            .frame(0, 0)
                            .opacity(0)
                            .accessibilityHidden());
  }
  // The shortcuts go in as a background, so they do not become another layer of the stack above
  // the design.
  return ui::ZStack(ui::Alignment::topTrailing(), std::move(layers)).background(ui::VStack(std::move(shortcuts)));
}

}  // namespace skorvel::onboarding
