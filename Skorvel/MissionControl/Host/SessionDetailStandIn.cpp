/*
 * Draws a centered card with the session's device name, its id and a close button over a dimmed
 * backdrop that fills the space given.
 */
#include "Skorvel/MissionControl/Host/SessionDetailStandIn.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace LC = Zolva::Linear::Color;

ui::View SessionDetailStandIn::body(ui::Context&) const {
  // The callback is copied into a local so that the button's lambda owns it and holds no pointer
  // to this component.
  auto close = onClose;
  ui::View card =
      ui::VStack(ui::HAlign::leading, 10,
                 {ui::Text("SESSION").font(ui::Font::monospaced(10, ui::FontWeight::semibold)).tracking(1.5).foreground(LC::textFaint),
                  ui::Text(session.deviceName).font(ui::Font::system(18, ui::FontWeight::semibold)).foreground(LC::text).lineLimit(1),
                  ui::Text(session.id()).font(ui::Font::monospaced(11)).foreground(LC::textMuted).lineLimit(1).truncationMode(ui::TruncationMode::middle),
                  ui::Button("Close", [close] {
                    // Calling an empty std::function throws, so a session shown without a callback
                    // gets a button that does nothing.
                    if (close) close();
                  }).buttonStyle(ui::BorderedButtonStyle{})})
          .padding(24)
          .frame(ui::FrameBounds{.minWidth = 360, .maxWidth = 480, .alignment = ui::Alignment::leading()})
          .background(LC::panel, ui::RoundedRectangle(12))
          .overlay(ui::RoundedRectangle(12).strokeBorder(LC::hairlineStrong, 1));
  // The unbounded frame lets the backdrop fill the host, while the card inside keeps its own width
  // limit of 480.
  return card.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}).background(ui::Color::black().opacity(0.55));
}

}  // namespace skorvel
