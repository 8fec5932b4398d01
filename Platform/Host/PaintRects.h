#pragma once
// The rectangles a window paints for an update region. A region keeps its area as horizontal
// bands, so a tall part beside a small one (a glowing connector and a status dot level with it)
// comes back as a run of thin bands; each is a walk over the view tree, and a view that renders
// its surroundings (a glow reads 40 points around what it paints) would render them once per
// band. Bands that continue one another are joined again where that adds little area.
#include <QRect>
#include <QRegion>
#include <vector>

namespace platform::host {

std::vector<QRect> paintRects(const QRegion& region);

}  // namespace platform::host
