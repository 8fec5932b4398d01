#pragma once
// Splitting the pixel work of an effect across the worker pool: horizontal bands of rows of one
// image, each worked on by its own thread.
#include <QImage>

#include <functional>

namespace platform::ui::effects::detail {

// How many bands an image of `rows` rows is cut into: one per pool thread (at most eight), none
// thinner than `minRows`, and 1 for small images, which are not worth a thread hop.
int bandCount(int rows, int minRows = 48);

// Runs job(pixels, firstRow, rowCount) for every band of `image` and returns when all have
// finished. `pixels` is the whole image (the same pixels, its own QImage so that each thread may
// open a painter on it); a job touches only its rows, and a painter on it clips to them
// (QPainter::setClipRect), which keeps its results those of one painter over the whole image.
// The image is detached first, so no band writes into a copy shared with someone else.
void forEachBand(QImage& image, const std::function<void(QImage& pixels, int firstRow, int rowCount)>& job,
                 int minRows = 48);

}  // namespace platform::ui::effects::detail
