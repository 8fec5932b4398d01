/*
 * Lays the model's lanes out as rows of bars, mapping time linearly onto the width between the
 * paddings. Beside the bars it keeps packed left edges, running right edges and lane starts, in
 * the same order, which culling and hit testing search. The build step fills everything; the
 * queries afterwards only read. The functions at the end derive labels, a palette index and zoom
 * steps.
 */
#include "Skorvel/Models/TraceWorkspace/TimelineLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

double TimelineCanvasMetrics::totalWidth(double containerWidth, double zoom) const {
  return std::max(containerWidth, minimumCanvasWidth) * zoom;
}

TimelineLayout TimelineLayout::build(const TimelineViewModel& model, double containerWidth, double zoom,
                                     const TimelineCanvasMetrics& m, const TimelineLayout* previous,
                                     std::optional<platform::foundation::Date> now) {
  TimelineLayout out;
  out.metrics_ = m;
  out.model_ = &model;
  const auto& lanes = model.lanes();
  // Past this point n is at least 1, so n - 1 in the height cannot wrap. An empty layout has no
  // lane starts and no span lookup, which laneCount and layoutOf test for.
  if (lanes.empty()) return out;
  const double W = m.totalWidth(containerWidth, zoom);
  const double U = W - m.leftPadding - m.rightPadding;
  const TraceAxis& axis = model.axis();
  const bool live = now && axis.run;
  const double D = std::max(live ? axis.lengthAt(*now) : model.trace().duration(), 0.001);
  const double reach = live ? axis.endAt(*now) : 0;
  const double t0 = model.trace().startTime();
  out.axisLength_ = D;
  const std::size_t n = lanes.size();
  out.width_ = W;
  out.usableWidth_ = U;
  out.height_ = m.topPadding + (m.topPadding + double(n) * m.rowHeight + double(n - 1) * m.rowSpacing);
  out.layouts_.reserve(model.itemCount());
  out.lefts_.reserve(model.itemCount());
  out.rights_.reserve(model.itemCount());
  out.laneStarts_.reserve(n + 1);
  // Indices depend only on the model's lanes and items, not on the width, so the same model object
  // can share the map instead of copying it.
  const bool reuse = previous && previous->model_ == &model && previous->bySpanId_;
  std::unordered_map<std::uint64_t, std::size_t> bySpanId;
  if (!reuse) bySpanId.reserve(model.itemCount());
  for (std::size_t j = 0; j < n; ++j) {
    out.laneStarts_.push_back(out.layouts_.size());
    const double y = m.rowTop(j);
    double right = -std::numeric_limits<double>::infinity();
    for (const SpanTimelineItem& item : lanes[j].items) {
      // On a canvas 1000 wide with default paddings U is 968, so a bar starting 2.5 s into a 10 s
      // axis sits at 16 + 242 = 258.
      const double x = m.leftPadding + U * (item.start - t0) / D;
      const double end = live && item.isRunning ? std::max(item.end, reach) : item.end;
      const double w = std::max(m.minimumBarWidth, U * std::max(end - item.start, 0.001) / D);
      out.layouts_.push_back({item.span, {x, y, w, m.rowHeight}, item.isError, item.isCritical, j, item.paletteIndex, item.spanId});
      // Kept monotone, so a binary search finds the first bar that reaches a point.
      right = std::max(right, x + w);
      out.lefts_.push_back(x);
      out.rights_.push_back(right);
      if (!reuse) bySpanId.insert_or_assign(item.spanId, out.layouts_.size() - 1);
    }
  }
  // One closing entry, so each lane ends where the next entry begins, the last lane included.
  out.laneStarts_.push_back(out.layouts_.size());
  out.bySpanId_ = reuse ? previous->bySpanId_ : std::make_shared<const std::unordered_map<std::uint64_t, std::size_t>>(std::move(bySpanId));
  return out;
}

std::pair<std::size_t, std::size_t> TimelineLayout::lanesIn(double top, double bottom) const {
  const std::size_t n = laneCount();
  if (n == 0 || !(bottom > top)) return {0, 0};
  const double pitch = metrics_.rowHeight + metrics_.rowSpacing;
  // Row i covers [rowTop(i) - 2, rowTop(i) + rowHeight + 2).
  const double first = std::floor((top - metrics_.topPadding - metrics_.rowHeight - 2) / pitch);
  const double last = std::floor((bottom - metrics_.topPadding + 2) / pitch);
  // Negative rows become 0 before the cast, as a negative double does not fit an unsigned type.
  // With default metrics [0, 100) gives first -2 and last 2, so lanes [0, 3).
  const std::size_t from = first < 0 ? 0 : std::min(n, std::size_t(first));
  const std::size_t to = last < 0 ? 0 : std::min(n, std::size_t(last) + 1);
  return {from, std::max(from, to)};
}

std::pair<std::size_t, std::size_t> TimelineLayout::barsIn(std::size_t lane, double left, double right) const {
  if (lane >= laneCount()) return {0, 0};
  const auto b = rights_.begin() + std::ptrdiff_t(laneStarts_[lane]);
  const auto e = rights_.begin() + std::ptrdiff_t(laneStarts_[lane + 1]);
  // The first bar whose right edge passes `left`, up to the first whose x reaches `right`.
  const auto from = std::upper_bound(b, e, left);
  // Right edges are running maxima, so the range can include a short bar that ends before left;
  // hitTest therefore checks each bar again. The search on left edges needs a lane's bars ordered
  // by x.
  const std::size_t i = std::size_t(from - rights_.begin());
  const auto to = std::lower_bound(lefts_.begin() + std::ptrdiff_t(i), lefts_.begin() + std::ptrdiff_t(laneStarts_[lane + 1]), right);
  return {i, std::size_t(to - lefts_.begin())};
}

std::optional<std::size_t> TimelineLayout::hitTest(double px, double py) const {
  const std::size_t n = laneCount();
  if (n == 0 || !(py >= metrics_.topPadding)) return std::nullopt;
  const double pitch = metrics_.rowHeight + metrics_.rowSpacing;
  const double row = std::floor((py - metrics_.topPadding) / pitch);
  if (!(row >= 0) || row >= double(n)) return std::nullopt;
  const std::size_t lane = std::size_t(row);
  // The next double above px makes the half-open range include a bar whose left edge is exactly
  // px.
  const auto [from, to] = barsIn(lane, px, std::nextafter(px, std::numeric_limits<double>::infinity()));
  // Bars of one lane only overlap through the minimum width; the earliest that contains wins.
  for (std::size_t i = from; i < to; ++i)
    if (layouts_[i].rect.contains(px, py)) return i;
  return std::nullopt;
}

std::optional<std::size_t> TimelineLayout::layoutOf(std::uint64_t spanId) const {
  if (!bySpanId_) return std::nullopt;
  auto it = bySpanId_->find(spanId);
  if (it == bySpanId_->end()) return std::nullopt;
  return it->second;
}

std::string timelineBarLabel(const std::string& name) {
  // A 26-character name stays whole: cut, it would be 25 plus the ellipsis and no shorter.
  if (platform::foundation::graphemeCount(name) < 27) return name;
  return std::string(platform::foundation::prefixGraphemes(name, 25)) + "\u2026";
}

unsigned timelineBarPaletteIndex(const std::string& name) {
  std::uint32_t h = 2166136261u;
  // Unsigned bytes keep non-ASCII characters from being sign-extended into h. The 32-bit
  // arithmetic wraps, so equal names always get the same index from 0 to 3.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h & 3u;
}

std::string timelineAccessibilityLabel(const SpanLayout& layout) {
  std::string out = layout.span->name;
  out += ", ";
  // A span not ended yet has no length to tell; it runs (an error still reads as one).
  if (isSpanRunning(*layout.span) && !layout.isError) out += "running";
  else out += TraceFormatter::duration(layout.span->endTime - layout.span->startTime);
  if (layout.isError) out += ", error";
  if (layout.isCritical) out += ", slow";
  return out;
}

// Near the limits a step in and a step out do not cancel: 4.5 goes in to 5, and out from there to
// 4.
double timelineZoomIn(double zoom) { return std::min(5.0, zoom * 1.25); }
double timelineZoomOut(double zoom) { return std::max(0.5, zoom / 1.25); }
double timelineZoomMagnified(double zoom, double magnification) {
  // Without this test NaN would snap the zoom to 0.5 and infinity to 5.
  if (!std::isfinite(magnification) || magnification <= 0) return zoom;
  return std::min(5.0, std::max(0.5, zoom * magnification));
}

}  // namespace skorvel
