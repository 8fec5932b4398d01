/*
 * Wraps content in two hover effects, built by the free functions at the end. Pointer callbacks
 * write into the view's State through the handle from ctx.state, and body picks fills, border and
 * animation from that state. The card also measures itself with a geometry probe in its
 * background, because the spotlight needs the size to turn a pointer position into a unit point.
 */
#include "Skorvel/Theme/LinearHoverEffects.h"

#include <algorithm>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View LinearHoverTint::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  std::optional<ui::Animation> anim;
  // With reduce motion on, the optional stays empty and the tint gets no easing.
  if (!ctx.env().reduceMotion) anim = ui::Animation::easeOut(0.12);
  return content
      .background(ui::RoundedRectangle(cornerRadius)
                      .fill(ui::Color::white(1, s.isHovered ? 0.035 : 0))
                      .animation(anim, s.isHovered))
      .onHover([st](bool inside) {
        const State* cur = st.get();
        // A repeated report of the same hover state ends here, without a state write.
        if (cur && cur->isHovered == inside) return;
        st.update([inside](State& v) { v.isHovered = inside; });
      });
}

ui::UnitPoint LinearSpotlightCard::spotlightCenter(ui::Point location, ui::Size size) {
  // A zero extent gives 0 instead of a division by zero. On a card 200 wide, x = 50 gives 0.25,
  // while x = 230 gives 1.15 and is clamped to 1.
  auto unit = [](double v, double extent) { return extent > 0 ? std::clamp(v / extent, 0.0, 1.0) : 0.0; };
  return {unit(location.x, size.width), unit(location.y, size.height)};
}

ui::View LinearSpotlightCard::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const bool reduceMotion = ctx.env().reduceMotion;
  const bool hovering = s.hoverLocation.has_value();
  const ui::Shape shape = ui::RoundedRectangle(cornerRadius);

  // Keeps the card's size in the state: the spotlight needs it to place its centre.
  ui::View probe = ui::GeometryReader([st](ui::Size size) {
    auto store = [st, size] {
      const State* cur = st.get();
      if (cur && cur->size == size) return;
      st.update([size](State& v) { v.size = size; });
    };
    // The first size is stored on appearance and later ones on change; store itself drops a size
    // equal to the one held.
    return ui::Color_(ui::Color::clear()).onAppear(store).onChange(ui::AnyValue(size), store);
  });

  ui::View spotlight = ui::EmptyView();
  // Until the probe has stored a width above zero, spotlightCenter would pin the centre to the
  // left edge, so no spotlight is drawn.
  if (hovering && !reduceMotion && s.size.width > 0)
    spotlight = shape
                    .fill(ui::RadialGradient{ui::Gradient({{ui::Color::white(1, spotlightOpacity), 0},
                                                           {ui::Color::clear(), 1}}),
                                             spotlightCenter(*s.hoverLocation, s.size), 0, spotlightRadius})
                    .allowsHitTesting(false);
  ui::View sheen = shape
                       .fill(ui::LinearGradient{ui::Gradient::colors({ui::Color::white(1, 0.03), ui::Color::white(1, 0.008),
                                                                      ui::Color::clear()}),
                                                ui::UnitPoint::top(), ui::UnitPoint{0.5, 0.35}})
                       .allowsHitTesting(false);
  ui::View back = ui::ZStack({shape.fill(ui::Color::white(1, baseFill)), probe, spotlight, sheen});

  std::optional<ui::Animation> anim;
  if (!reduceMotion) anim = ui::Animation::easeOut(0.18);
  // The animation is keyed on hovering alone: entering and leaving change the key, moves within
  // the card do not.
  return content.background(back)
      .overlay(shape.strokeBorder(ui::Color::white(1, hovering ? kHoveredBorderOpacity : kBorderOpacity), 1))
      .animation(anim, hovering)
      .onContinuousHover([st](std::optional<ui::Point> p) { st.update([p](State& v) { v.hoverLocation = p; }); });
}

ui::View linearHoverTint(ui::View content, double cornerRadius) {
  return ui::View(LinearHoverTint{std::move(content), cornerRadius});
}

ui::View linearSpotlightCard(ui::View content, double cornerRadius, double baseFill, double spotlightOpacity,
                             double spotlightRadius) {
  return ui::View(LinearSpotlightCard{std::move(content), cornerRadius, baseFill, spotlightOpacity, spotlightRadius});
}

}  // namespace skorvel
