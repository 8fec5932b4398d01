#pragma once
// The parts a window paints for an update region, all in one walk over the view tree. A region
// keeps its area as horizontal bands, so a tall part beside a small one (a glowing connector and a
// status dot level with it) comes back as a run of thin bands; a view that renders its
// surroundings (a glow reads 40 points around what it paints) or draws all its clip's box lets
// through (a canvas) does so once per part, so bands that continue one another are joined again
// where that adds little area.
#include <QRect>
#include <QRegion>
#include <vector>

namespace platform::host {

std::vector<QRect> paintRects(const QRegion& region);

}  // namespace platform::host
