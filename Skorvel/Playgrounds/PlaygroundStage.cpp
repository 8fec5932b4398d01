#include "Skorvel/Playgrounds/PlaygroundStage.h"

#include <string>

namespace skorvel::playgrounds {

namespace ui = platform::ui;

ui::View playgroundStage(ui::View design, ui::VerticalEdge edge, ui::View switcher, double edgeDistance, double gap,
                         ui::View background) {
  const ui::Edge side = edge == ui::VerticalEdge::top ? ui::Edge::top : ui::Edge::bottom;
  ui::View bar = switcher.accessibilityIdentifier(std::string(kPlaygroundSwitcherIdentifier)).padding(side, edgeDistance);
  const ui::FrameBounds filling{.maxWidth = ui::infinity, .maxHeight = ui::infinity};
  return ui::safeAreaInset(design.frame(filling), edge, std::move(bar), gap)
      .background(background.frame(filling).allowsHitTesting(false).accessibilityHidden());
}

}  // namespace skorvel::playgrounds
