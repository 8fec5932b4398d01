#include "Skorvel/Theme/ZolvaSurfaceModifiers.h"

#include <QPainterPath>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/KeyedPicture.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

// What the glass highlight shows: the theme's highlight fading out halfway across the card.
constexpr std::uint64_t kGlassHighlightKey = 0x61a5'5001;

ui::View withShadow(ui::View v, const ZolvaShadowSpec& s) {
  if (s.color.isClear() && s.radius == 0) return v;
  return v.shadow(s.color, s.radius, s.x, s.y);
}

// A shadow cast inward: a ring around the well's outline, shifted and blurred, seen only inside.
ui::View insetShadow(double radius, const ZolvaShadowSpec& s) {
  if (s.color.isClear()) return ui::EmptyView();
  ui::Shape well = ui::RoundedRectangle(radius);
  const double spread = s.radius * 2 + std::abs(s.x) + std::abs(s.y) + 4;
  ui::Shape ring = ui::PathShape([radius, spread](const ui::Rect& r) {
    QPainterPath outer;
    outer.addRect(r.x - spread, r.y - spread, r.width + 2 * spread, r.height + 2 * spread);
    QPainterPath inner = ui::RoundedRectangle(radius).path(r);
    QPainterPath p = outer.subtracted(inner);
    return p;
  });
  return ring.fill(s.color).offset(s.x, s.y).blur(s.radius).clipShape(well).allowsHitTesting(false);
}

// Parameters by value: the coroutine must not depend on the lambda that started it. Cancelled
// during its sleep, it still turns the tint off (a no-op once the view has gone).
platform::concurrency::Task<void> endFlash(ui::StateHandle<ZolvaFlashOnChangeModifier::State> st) {
  struct TurnOff {
    ui::StateHandle<ZolvaFlashOnChangeModifier::State> st;
    ~TurnOff() { st.update([](ZolvaFlashOnChangeModifier::State& v) { v.isFlashing = false; }); }
  } turnOff{st};
  co_await platform::concurrency::sleepFor(std::chrono::milliseconds(300));
}

}  // namespace

ui::View ZolvaGlassModifier::body(State& s, ui::Context& ctx) const {
  auto& theme = ctx.environment<ZolvaThemeManager>();
  const ZolvaResolvedPalette& p = theme.palette();
  if (theme.mode().isSoft()) {
    ui::View card = content.background(p.surface1).clipShape(ui::RoundedRectangle(p.cardRadius));
    return withShadow(withShadow(card, p.raisedLight), p.raisedDark);
  }
  // No platform glass material here: the card draws its own glass.
  auto st = ctx.state(s);
  std::optional<ui::Animation> anim;
  if (!ctx.env().reduceMotion) anim = Zolva::Motion::micro();
  return content.background(p.surface1)
      // The highlight depends only on the card's size: its pixels are kept while the card's
      // content renders again.
      .overlay(ui::keyedPicture(kGlassHighlightKey,
                                ui::Fill(ui::LinearGradient{ui::Gradient({{Zolva::Glass::highlightStart, 0}, {ui::Color::clear(), 0.5}}),
                                                            ui::UnitPoint::topLeading(), ui::UnitPoint::bottomTrailing()}))
                   .allowsHitTesting(false))
      .clipShape(ui::RoundedRectangle(cornerRadius))
      .overlay(ui::RoundedRectangle(cornerRadius)
                   .strokeBorder(s.isHovering ? Zolva::Glass::cardBorderHover : Zolva::Glass::cardBorder, 1))
      .animation(anim, s.isHovering)
      .onHover([st](bool inside) { st.update([inside](State& v) { v.isHovering = inside; }); });
}

ui::View NeumorphicWellModifier::body(ui::Context& ctx) const {
  auto& theme = ctx.environment<ZolvaThemeManager>();
  const ZolvaResolvedPalette& p = theme.palette();
  const double r = theme.mode().isSoft() ? p.cardRadius : cornerRadius;
  return content.background(p.surface1)
      .clipShape(ui::RoundedRectangle(r))
      .overlay(insetShadow(r, p.insetDark))
      .overlay(insetShadow(r, p.insetLight));
}

ui::View ZolvaFlashOnChangeModifier::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);
  std::optional<ui::Animation> anim;
  if (!reduceMotion) anim = ui::Animation::easeOut(0.3);
  return content
      .background(ui::RoundedRectangle(4).fill(color).opacity(s.isFlashing ? 0.08 : 0).animation(anim, s.isFlashing))
      .onChangeTyped(value, [st, reduceMotion](const ui::AnyValue&, const ui::AnyValue&) {
        if (reduceMotion) return;
        st.update([](State& v) { v.isFlashing = true; });
        // Each change has its own reset, 0.3 s after it: a later change neither cancels an earlier
        // reset nor stretches the tint.
        platform::concurrency::spawnOnMain(endFlash(st));
      });
}

ui::View zolvaGlass(ui::View content, double cornerRadius) {
  return ui::View(ZolvaGlassModifier{std::move(content), cornerRadius});
}
ui::View neumorphicWell(ui::View content, double cornerRadius) {
  return ui::View(NeumorphicWellModifier{std::move(content), cornerRadius});
}

}  // namespace skorvel
