/*
 * Shows a fixed symbol above a title, in a frame with unbounded maximum width and height so that
 * it can take the space offered; it reads no state.
 */
#include "Skorvel/Dashboard/Page/MissionControlStandIn.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View MissionControlStandIn::body(ui::Context&) const {
  return ui::VStack(10, {ui::Image("scope").font(ui::Font::system(28, ui::FontWeight::medium)).foreground(Zolva::Color::accent),
                         ui::Text("Mission Control").font(Zolva::Font::displayMd).foreground(Zolva::Linear::Color::text)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace skorvel
