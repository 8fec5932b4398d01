/*
 * Builds the frames and headers that the Command cards and rails share, plus three small stateful
 * wrappers for hover tints and a breathing layer. The card and header functions are pure: they
 * wrap the content they are given and keep nothing. The wrappers each take a handle to their own
 * state, change it from a pointer or appear callback, and let the animation follow the changed
 * value. Reduce motion removes the animation, not the effect itself.
 */
#include "Skorvel/Playgrounds/Dashboard/Command/CommandChrome.h"

#include <cstdio>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"

namespace skorvel::command {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::VAlign;

// The order of the modifiers matters. The clip follows the background so that both content and
// fill get the rounded corners, and the sheen and border come last so that they lie over the
// content. Neither takes pointer events, since they would otherwise cover the card's buttons and
// hover areas.
ui::View commandCard(ui::View content) {
  const ui::Shape shape = ui::RoundedRectangle(10);
  // The highlight runs from the top edge to a quarter of the height and is clear from there on.
  ui::LinearGradient sheen{ui::Gradient({{ui::Color::white().opacity(0.035), 0}, {ui::Color::clear(), 1}}),
                           ui::UnitPoint{0.5, 0}, ui::UnitPoint{0.5, 0.25}};
  return content.background(CMD::surface)
      .clipShape(shape)
      .overlay(shape.fill(sheen).allowsHitTesting(false))
      .overlay(shape.strokeBorder(CMD::hairline, 1).allowsHitTesting(false));
}

ui::View cardHeader(const std::string& eyebrow, const std::string& title, const std::optional<std::string>& attribution) {
  ui::Views top{ui::Text(eyebrow).font(ui::Font::system(9, FontWeight::semibold)).tracking(1).foreground(CMD::accent)};
  if (attribution) {
    top.push_back(ui::Rectangle().fill(CMD::hairlineHi).frame(1, 9));
    top.push_back(ui::Text(*attribution).font(ui::Font::monospaced(9)).foreground(CMD::textFaint).lineLimit(1));
  }
  return ui::VStack(ui::HAlign::leading, 3,
                    {ui::HStack(VAlign::center, 6, std::move(top)),
                     ui::Text(title).font(ui::Font::system(12, FontWeight::semibold)).foreground(CMD::text)})
      .padding(14);
}

ui::View cardTitleInline(const std::string& title, const std::string& subtitle) {
  return ui::VStack(ui::HAlign::leading, 2,
                    {ui::Text(title).font(ui::Font::system(12, FontWeight::semibold)).foreground(CMD::text),
                     ui::Text(subtitle).font(ui::Font::system(10, FontWeight::medium)).foreground(CMD::textFaint)});
}

ui::View railHeader(const std::string& title, long long count, ui::View trailing) {
  char shown[32];
  std::snprintf(shown, sizeof shown, "%lld", count);
  return ui::HStack(VAlign::center, 8,
                    {ui::Text(title).font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(1.4).foreground(CMD::accent),
                     ui::Text(shown)
                         .font(ui::Font::monospaced(10, FontWeight::medium))
                         .foreground(CMD::textFaint)
                         .padding(ui::EdgeInsets{2, 6, 2, 6})
                         .background(ui::RoundedRectangle(3).fill(CMD::surfaceHi)),
                     ui::Spacer(), trailing})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .padding(ui::EdgeInsets{12, 14, 12, 14})
      .background(CMD::surfaceHi.opacity(0.5))
      .overlay(ui::Rectangle().fill(CMD::hairline).frame(std::nullopt, 1), ui::Alignment::bottom());
}

namespace {
// No animation means that the tint switches at once; the hover feedback itself remains.
std::optional<ui::Animation> hoverAnimation(bool reduceMotion) {
  return reduceMotion ? std::nullopt : std::optional(CMD::M::hover());
}
}  // namespace

// Reads reduce motion from the environment, whereas RunRowHover gets it as a field from its
// creator. In both, the animation is keyed to the hovered flag, so other changes to the content do
// not start it.
ui::View CommandRowHover::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  return content.background(ui::RoundedRectangle(5).fill(s.hovered ? CMD::surfaceLift : ui::Color::clear()))
      .animation(hoverAnimation(ctx.env().reduceMotion), s.hovered)
      .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
}

ui::View RunRowHover::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  return content.background(ui::Rectangle().fill(s.hovered ? CMD::surfaceLift : ui::Color::clear()))
      .animation(hoverAnimation(reduceMotion), s.hovered)
      .onHover([st](bool inside) { st.update([inside](State& v) { v.hovered = inside; }); });
}

}  // namespace skorvel::command

namespace skorvel::command {

// The first render draws phase 0. Appearing then moves the phase to 1, and the repeating,
// auto-reversing animation keyed to that change carries the swing from there, so the state is
// written once and not per beat. Under reduce motion the same write sets 0.5 with no animation.
ui::View Breathing::body(State& s, ui::Context& ctx) const {
  auto handle = ctx.state(s);
  const bool still = ctx.env().reduceMotion;
  // Keyed to the phase: the beat starts whatever transaction renders the change (the design's
  // first refresh may re-render this layer in the same frame, without an animation).
  const std::optional<ui::Animation> beat =
      still ? std::nullopt : std::optional(ui::Animation::easeInOut(seconds).repeatForever(true));
  return content(s.phase).animation(beat, s.phase).onAppear([handle, still] {
    handle.update([still](State& v) { v.phase = still ? 0.5 : 1; });
  });
}

}  // namespace skorvel::command
