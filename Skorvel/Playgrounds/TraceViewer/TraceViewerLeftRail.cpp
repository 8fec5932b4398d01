#include "Skorvel/Playgrounds/TraceViewer/TraceViewerLeftRail.h"

#include "Platform/Foundation/Uuid.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Pages/TraceViewer/TraceViewerTokens.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = TraceViewerTokens::Color;

namespace {

ui::View railButton(const std::string& symbol, bool active) {
  ui::View tile = active ? ui::ZStack({ui::RoundedRectangle(8).fill(C::surfaceSelected),
                                       ui::RoundedRectangle(8).strokeBorder(C::border, 0.5)})
                               .frame(34, 34)
                         : ui::EmptyView();
  ui::View glyph = ui::Image(symbol)
                       .font(ui::Font::system(15, ui::FontWeight::medium))
                       .foreground(active ? C::textPrimary : C::textSecondary);
  return ui::ZStack({tile, glyph}).frame(40, 36);
}

}  // namespace

TraceViewerLeftRail::TraceViewerLeftRail()
    : topIcons{{platform::foundation::makeUuid(), "slider.horizontal.below.rectangle", true},
               {platform::foundation::makeUuid(), "chart.xyaxis.line", false},
               {platform::foundation::makeUuid(), "cube", false},
               {platform::foundation::makeUuid(), "list.bullet.rectangle", false}} {}

ui::View TraceViewerLeftRail::body(ui::Context&) const {
  auto icons = std::make_shared<const std::vector<RailIcon>>(topIcons);
  return ui::VStack(ui::HAlign::center, 6,
                    {ui::Spacer().frame(std::nullopt, 14),
                     ui::ForEach(
                         icons, [](const RailIcon& icon) { return icon.id; },
                         [](const RailIcon& icon) { return railButton(icon.symbol, icon.active); }),
                     ui::Spacer(), railButton("gearshape", false), ui::Spacer().frame(std::nullopt, 14)})
      .frame(ui::FrameBounds{.maxHeight = ui::infinity})
      .background(C::panelBackground);
}

}  // namespace skorvel
