#include "Skorvel/Playgrounds/PlaygroundStage.h"

#include <string>

namespace skorvel::playgrounds {

namespace ui = platform::ui;

ui::View playgroundStage(ui::View design, ui::VerticalEdge edge, ui::View switcher, double edgeDistance, double gap) {
  const ui::Edge side = edge == ui::VerticalEdge::top ? ui::Edge::top : ui::Edge::bottom;
  ui::View bar = switcher.accessibilityIdentifier(std::string(kPlaygroundSwitcherIdentifier)).padding(side, edgeDistance);
  return ui::safeAreaInset(design.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity}), edge,
                           std::move(bar), gap);
}

}  // namespace skorvel::playgrounds
