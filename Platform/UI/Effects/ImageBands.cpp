#include "Platform/UI/Effects/ImageBands.h"

#include <algorithm>

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Concurrency/WorkerPool.h"

namespace platform::ui::effects::detail {

int bandCount(int rows, int minRows) {
  if (rows <= 0) return 1;
  const int threads = static_cast<int>(std::min<std::size_t>(8, concurrency::WorkerPool::shared().threadCount()));
  return std::clamp(rows / std::max(1, minRows), 1, std::max(1, threads));
}

void forEachBand(QImage& image, const std::function<void(QImage& pixels, int firstRow, int rowCount)>& job,
                 int minRows) {
  if (image.isNull()) return;
  const int rows = image.height();
  const int bands = bandCount(rows, minRows);
  if (bands <= 1) {
    job(image, 0, rows);
    return;
  }
  uchar* bits = image.bits();  // detaches before any band writes
  const int per = (rows + bands - 1) / bands;
  concurrency::forkJoin(static_cast<std::size_t>(bands), static_cast<std::size_t>(bands - 1), [&](std::size_t i) {
    const int first = static_cast<int>(i) * per;
    const int count = std::min(per, rows - first);
    if (count <= 0) return;
    // A QImage of its own over the same pixels: a painter may be open on each at once.
    QImage pixels(bits, image.width(), rows, image.bytesPerLine(), image.format());
    job(pixels, first, count);
  });
}

}  // namespace platform::ui::effects::detail
