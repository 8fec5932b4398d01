#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Theme/FilmGrainModifiers.h"

namespace skorvel {

namespace ui = platform::ui;
using namespace sessiondetail;

ui::View SessionDetailStatusPill::body(ui::Context&) const {
  const auto pill = SessionDetailFormat::statusPill(session);
  const ui::Color color = pill.tone == SessionDetailFormat::PillTone::critical ? tok::critical
                          : pill.tone == SessionDetailFormat::PillTone::amber  ? tok::amber
                                                                               : tok::good;
  return ui::HStack(ui::VAlign::center, 6,
                    {ui::Circle().fill(color).frame(6, 6), ui::Text(pill.label).font(tok::labelFont()).tracking(1.2).foreground(color)})
      .accessibilityCombine()
      .accessibilityLabel(pill.label);
}

ui::View SessionDetailModalShell::body(ui::Context&) const {
  ui::View background = observatoryGrain(ui::Rectangle().fill(ui::Color::black()), 0.016);
  return content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).background(background);
}

namespace sessiondetail {

ui::View closeIcon(double side, double glyph, double radius) {
  return ui::Image("xmark")
      .font(ui::Font::system(glyph, ui::FontWeight::semibold))
      .foreground(tok::textMuted)
      .frame(side, side)
      .background(tok::surface, ui::RoundedRectangle(radius))
      .overlay(ui::RoundedRectangle(radius).strokeBorder(tok::ruleStrong, 1));
}

}  // namespace sessiondetail

ui::View SessionDetailCloseButton::body(ui::Context&) const {
  auto run = action;
  return ui::Button(closeIcon(28, 11, 4), [run] {
           if (run) run();
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .keyboardShortcut(ui::KeyEquivalent::escape, ui::EventModifiers::none)
      .help("Close (Esc)")
      .accessibilityLabel("Close session detail");
}

}  // namespace skorvel
