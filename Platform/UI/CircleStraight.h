#pragma once
// A small circle or ring antialiased straight into the pixels of a premultiplied raster image,
// for the status dots that pulse on every frame: the raster engine would split each one's spans
// over its worker threads and wait for them, or, drawn in bands to stay below that, rasterize its
// outline once per band. Coverage is the pixel centre's distance from the edge, so a circle reads
// as the painter draws it to within a level of antialiasing.
#include <QColor>
#include <QPainter>
#include <QPointF>

namespace platform::ui {

// The circle of `radius` about `centre` (the painter's world coordinates) filled with `color`,
// or with `ringWidth` > 0 the ring of that width centred on its edge (a stroked circle), at the
// painter's opacity; straight into the pixels where drawsStraightIntoImage allows (any opacity and
// any clip),
// the world maps to the device by a uniform scale and a move, and the circle spans at most 64
// device pixels. false, drawing nothing, otherwise.
bool fillCircleStraight(QPainter& q, QPointF centre, double radius, double ringWidth, const QColor& color);

}  // namespace platform::ui
