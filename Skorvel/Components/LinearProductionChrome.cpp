#include "Skorvel/Components/LinearProductionChrome.h"

#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/FilmGrainModifiers.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LC = Zolva::Linear::Color;
namespace LF = Zolva::Linear::Font;

namespace {
const ui::FrameBounds kFill{.maxWidth = ui::infinity, .maxHeight = ui::infinity};
}

// The toolkit has no safe areas, so the colour layers below already reach every window edge.

ui::View LinearRouteCanvas::body(ui::Context&) const {
  ui::View colour = ui::Color_(canvas);
  if (usesGrain) colour = observatoryGrain(colour, grainIntensity);
  ui::FrameBounds fill = kFill;
  fill.alignment = ui::Alignment::topLeading();
  return content.frame(fill).background(colour);
}

ui::View LinearRouteEmptyState::body(ui::Context&) const {
  ui::View glyph = ui::Image(icon)
                       .font(ui::Font::system(30, ui::FontWeight::medium))
                       .foreground(LinearPalette::textFaint)
                       .frame(42, 42)
                       .overlay(ui::RoundedRectangle(6).strokeBorder(LinearPalette::hairlineMd, 1))
                       .accessibilityHidden();
  ui::View texts = ui::VStack(
      ui::HAlign::center, 4,
      {ui::View(LinearEyebrow{eyebrow, LinearPalette::textFaint}),
       ui::Text(title).font(LinearType::titleLg).foreground(LinearPalette::text),
       ui::Text(detail)
           .font(LinearType::body)
           .foreground(LinearPalette::textMuted)
           .multilineTextAlignment(ui::TextAlignment::center)
           .fixedSize(false, true)
           .frame(ui::FrameBounds{.maxWidth = kDetailMaxWidth})});
  ui::Views parts{glyph, texts};
  if (showsAction())
    parts.push_back(ui::Button(*actionTitle, action).buttonStyle(LinearGhostButtonStyle{}).padding(ui::Edge::top, 4));
  ui::FrameBounds fill = kFill;
  return ui::VStack(ui::HAlign::center, 12, std::move(parts)).padding(32).frame(fill).background(LC::canvas);
}

ui::View LinearGhostButtonStyle::makeBody(const ui::ButtonStyleConfiguration& c) const {
  return c.label.font(LF::metaMedium)
      .foreground(c.isPressed ? LC::textMuted : LC::text)
      .padding(12, 6)
      .background(ui::RoundedRectangle(6).fill(c.isPressed ? LC::control : LC::controlActive))
      .overlay(ui::RoundedRectangle(6).strokeBorder(LC::hairline, 1));
}

ui::View LinearInspectorCard::body(ui::Context&) const {
  return content.padding(padding)
      .background(ui::RoundedRectangle(10).fill(LC::panel))
      .overlay(ui::RoundedRectangle(10).strokeBorder(LC::hairline, 1));
}

ui::Color LinearTableRow::fill(bool isSelected, bool isHovered) {
  if (isSelected) return LC::controlActive;
  if (isHovered) return LC::rowHover;
  return ui::Color::clear();
}

ui::View LinearTableRow::body(ui::Context&) const {
  ui::View row = content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
  if (isSelected)
    row = row.background(ui::RoundedRectangle(2).fill(accent).frame(2, std::nullopt).padding(ui::Edges::vertical(), 8),
                         ui::Alignment::leading());
  return row.background(ui::RoundedRectangle(7).fill(fill(isSelected, isHovered)));
}

ui::View LinearToolbarPill::body(ui::Context&) const {
  return content.font(LF::metaMedium)
      .foreground(isSelected ? LC::text : LC::textMuted)
      .padding(10, 6)
      .background(ui::Capsule().fill(isSelected ? LC::controlActive : LC::control))
      .overlay(ui::Capsule().strokeBorder(LC::hairline, 1));
}

ui::View LinearToast::body(ui::Context&) const {
  return ui::HStack(ui::VAlign::center, 8,
                    {ui::Image(systemImage).font(ui::Font::system(12, ui::FontWeight::semibold)).foreground(tint),
                     ui::Text(title).font(LF::metaMedium).foreground(LC::text)})
      .padding(12, 8)
      .background(ui::RoundedRectangle(10).fill(LC::panelElevated))
      .overlay(ui::RoundedRectangle(10).strokeBorder(LC::hairlineStrong, 1));
}

}  // namespace skorvel
