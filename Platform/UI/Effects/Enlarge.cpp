// Enlarging a reduced smooth picture straight into the painter's image. The painter's own scaled
// draw samples every device pixel on one thread (and blends it, though the picture is opaque);
// here each band of device rows is filled by its own thread: the source rows it needs are
// widened once (the horizontal half of the bilinear weights, which consecutive device rows share)
// and each device row is then one blend of two widened rows, written in place. The arithmetic is
// the painter's (8-bit weights, horizontal first, pixel centres mapped, edges clamped).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/UI/Effects/Effects.h"
#include "Platform/UI/Effects/ImageBands.h"

namespace platform::ui::effects {
namespace {

// a * (256 - w) + b * w over 256, per channel (w in 0..256), as the painter's bilinear fetch does.
inline std::uint32_t mix256(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t iw = 256 - w;
  std::uint32_t rb = ((a & 0x00ff00ff) * iw + (b & 0x00ff00ff) * w) >> 8;
  std::uint32_t ag = ((a >> 8) & 0x00ff00ff) * iw + ((b >> 8) & 0x00ff00ff) * w;
  return (rb & 0x00ff00ff) | (ag & 0xff00ff00);
}

bool whole(qreal v) { return std::abs(v - std::round(v)) < 1e-6; }

// Where device column (or row) i of a span of `out` pixels samples a source of `in` pixels.
struct Sample {
  int first = 0, second = 0;
  std::uint32_t weight = 0;  // of `second`, 0..255
};

// `out` device pixels from `offset` on, of a span of `span` showing `in` source pixels. As the
// painter does: a row's positions are stepped along from its first pixel in 16.16 fixed point.
std::vector<Sample> samples(int out, int in, int span, int offset, bool smooth, bool stepped) {
  std::vector<Sample> s(static_cast<std::size_t>(out));
  const double step = double(in) / double(span);
  const int fixedStep = int(step * 65536);
  int fixed = int((offset + 0.5) * step * 65536) - 32768;
  for (int i = 0; i < out; ++i) {
    auto& v = s[static_cast<std::size_t>(i)];
    if (!smooth) {
      v.first = v.second = std::clamp(int(std::floor((i + offset + 0.5) * step)), 0, in - 1);
      continue;
    }
    if (!stepped) fixed = int((i + offset + 0.5) * step * 65536) - 32768;
    const int lo = fixed >> 16;
    v.weight = std::uint32_t((fixed & 0xffff) >> 8);
    v.first = std::clamp(lo, 0, in - 1);
    v.second = std::clamp(lo + 1, 0, in - 1);
    fixed += fixedStep;
  }
  return s;
}

}  // namespace

bool drawEnlarged(QPainter& painter, const QRectF& target, const QImage& picture) {
  if (picture.isNull() || target.isEmpty()) return false;
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
      engine->paintDevice()->devType() != QInternal::Image)
    return false;
  auto* device = static_cast<QImage*>(engine->paintDevice());
  if ((device->format() != QImage::Format_ARGB32_Premultiplied && device->format() != QImage::Format_RGB32) ||
      device->devicePixelRatio() != 1)
    return false;
  if (painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) return false;
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return false;
  const QRectF mapped = t.mapRect(target);
  if (!whole(mapped.left()) || !whole(mapped.top()) || !whole(mapped.right()) || !whole(mapped.bottom())) return false;
  const QRect area(int(std::lround(mapped.left())), int(std::lround(mapped.top())), int(std::lround(mapped.width())),
                   int(std::lround(mapped.height())));
  QRect visible = area.intersected(device->rect());
  if (painter.hasClipping()) {
    const QRegion clip = t.map(painter.clipRegion());
    if (clip.rectCount() > 1) return false;
    visible = visible.intersected(clip.boundingRect());
  }
  if (!isOpaque(picture)) return false;
  if (visible.isEmpty()) return true;

  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  const auto columns =
      samples(visible.width(), picture.width(), area.width(), visible.left() - area.left(), smooth, true);
  const auto rows =
      samples(visible.height(), picture.height(), area.height(), visible.top() - area.top(), smooth, false);
  // The pixels the engine draws into (no detach: the same buffer).
  uchar* bits = const_cast<uchar*>(device->constBits());
  const qsizetype stride = device->bytesPerLine();
  const int bands = detail::bandCount(visible.height(), 32);
  const int per = (visible.height() + bands - 1) / bands;
  const int width = visible.width();
  concurrency::forkJoin(static_cast<std::size_t>(bands), static_cast<std::size_t>(bands - 1), [&](std::size_t band) {
    const int from = int(band) * per, to = std::min(visible.height(), from + per);
    // Two widened source rows, reused while consecutive device rows sample the same ones.
    std::vector<std::uint32_t> widened[2] = {std::vector<std::uint32_t>(std::size_t(width)),
                                             std::vector<std::uint32_t>(std::size_t(width))};
    int held[2] = {-1, -1};
    auto widen = [&](int sourceRow) -> const std::uint32_t* {
      for (int k = 0; k < 2; ++k)
        if (held[k] == sourceRow) return widened[k].data();
      // Replace the row not needed by the current pair (the older one).
      const int k = held[0] == -1 || (held[1] != -1 && held[0] < held[1]) ? 0 : 1;
      const auto* src = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(sourceRow));
      auto* out = widened[k].data();
      for (int x = 0; x < width; ++x) {
        const Sample& c = columns[std::size_t(x)];
        out[x] = c.weight ? mix256(src[c.first], src[c.second], c.weight) : src[c.first];
      }
      held[k] = sourceRow;
      return out;
    };
    for (int y = from; y < to; ++y) {
      const Sample& r = rows[std::size_t(y)];
      auto* dst = reinterpret_cast<std::uint32_t*>(bits + qsizetype(visible.top() + y) * stride) + visible.left();
      const std::uint32_t* top = widen(r.first);
      if (!r.weight || r.first == r.second) {
        std::memcpy(dst, top, std::size_t(width) * sizeof(std::uint32_t));
        continue;
      }
      const std::uint32_t* bottom = widen(r.second);  // evicts the older row, never `top`
      for (int x = 0; x < width; ++x) dst[x] = mix256(top[x], bottom[x], r.weight);
    }
  });
  return true;
}

bool isOpaque(const QImage& picture) {
  if (picture.format() == QImage::Format_RGB32) return true;
  if (picture.format() != QImage::Format_ARGB32_Premultiplied) return false;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

}  // namespace platform::ui::effects
