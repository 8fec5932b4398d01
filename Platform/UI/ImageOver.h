#pragma once
// Lays a premultiplied image over the pixels of a premultiplied raster image, the same bits
// QPainter::drawImage gives drawing plainly over at whole device pixels, without the raster
// engine's span machinery (which splits large copies over worker threads and waits for them).
// Clear runs of the image are skipped and opaque ones copied.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {

// Per row of an image, the columns [first, last) outside of which it is clear (first == last for
// a clear row).
using CoveredRows = std::vector<std::pair<int, int>>;
CoveredRows coveredRows(const QImage& image);

// `image` laid with its corner at `at` (the image's pixels), only inside `area`. With `covered`
// (the image's coveredRows), only the covered part of each row is read.
void layImageOver(QImage& target, QPoint at, const QImage& image, const QRegion& area, const CoveredRows* covered = nullptr);

// Where `q` draws straight into a premultiplied image's pixels (its own device, or the backing
// store a window's painter draws into): the raster engine, plainly over, fully opaque, with a
// device transform that is identity. Then `target` is that image and `area` what the painter's
// clip and the engine's system clip let through (in its pixels), and the answer true; false for
// any other painter (a clip that is not whole pixels included), which must draw as usual. With
// `anyClip` any clip is taken, as the region the painter gives for it (a rounded clip's edge may
// then fall a pixel from where the engine's clip would put it).
bool drawsStraightIntoImage(QPainter& q, QImage*& target, QRegion& area, bool anyClip = false);

// The pixels a drawing that does its own antialiasing lays into: where the painter's world maps to
// the device by a uniform scale and a move, and drawsStraightIntoImage (asked in straight device
// pixels at full opacity) allows. `toDevice` maps the world into `target`'s pixels, `opacity` is
// the painter's, which the drawing applies itself.
struct StraightPixels {
  QImage* target = nullptr;
  QRegion area;
  QTransform toDevice;
  double opacity = 1;
};
std::optional<StraightPixels> straightPixelsUnderScale(QPainter& q, bool anyClip = false);

// `image` laid over `rect` (the painter's world coordinates), and `rect` filled with `color`, as
// QPainter::drawImage and fillRect do, straight into the pixels where drawsStraightIntoImage
// allows and the rectangle falls on whole device pixels (the image's own size for the first);
// false, drawing nothing, otherwise. `anyClip` as for drawsStraightIntoImage, for the image.
bool layImageStraight(QPainter& q, const QRectF& rect, const QImage& image, bool anyClip = false);
// With `laid`, fillStraight gives the device pixels it wrote (none when it returns false).
bool fillStraight(QPainter& q, const QRectF& rect, const QColor& color, QRegion* laid = nullptr);

}  // namespace platform::ui
