#pragma once
// A dashed stroke with round caps in one colour, dash by dash, for short dashed lines painted
// again on every frame (a running connector's marching dashes). The raster engine outlines every
// dash with its caps (and a curve's pieces with their joins) and rasterizes them all together,
// some fifty times the cost of the dozen small capsules a short run shows. Here the path is
// flattened (a curve into sixteen straight pieces), and each dash is laid straight into the
// pixels: a pixel's coverage is its centre's distance to the dash, as fillCircleStraight does for
// dots, so a straight dash reads as the painter draws it to within a level of antialiasing. Dashes
// that show nothing of the painter's clip are not made, so the same dashes land on the same pixels
// whatever part is painted.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace platform::ui {

// `path` (one subpath, the painter's world coordinates) stroked `width` wide with round caps in
// `color` at the painter's opacity, dashed by `dash` (lengths on and off, in points, an even
// count, each above 0) starting `phase` into it; false, drawing nothing, where the painter does
// not draw straight into an image (drawsStraightIntoImage), the world does not map to the device
// by a uniform scale and a move, or the path or dash is not of that kind.
bool strokeDashedStraight(QPainter& q, const QPainterPath& path, double width, const std::vector<double>& dash,
                          double phase, const QColor& color);

}  // namespace platform::ui
