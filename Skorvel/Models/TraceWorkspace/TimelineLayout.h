#pragma once
// Where the timeline canvas puts every bar: the x axis shared with the ruler and the markers,
// lane rows, culling against the visible part of the content, and hit testing by lane row and
// binary search on x.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Skorvel/Models/TraceWorkspace/TimelineViewModel.h"

namespace skorvel {

struct TimelineCanvasMetrics {
  double rowHeight = 26;
  double rowSpacing = 6;
  double topPadding = 16;
  double leftPadding = 16;
  double rightPadding = 16;
  // Keeps a usable axis in a pane narrower than the paddings; any real pane is wider, so at
  // zoom 1 the whole trace fits the visible width.
  double minimumCanvasWidth = 64;
  double minimumBarWidth = 2;
  double labelMinimumWidth = 52;
  double barCornerRadius = 5;
  double laneCornerRadius = 6;
  double zoomMinimum = 0.5;
  double zoomMaximum = 5;
  double zoomStep = 1.25;
  double markerCoalesceBucketWidth = 2;
  std::size_t markerProgressiveBatchSize = 256;

  // W = max(width, minimum) × zoom.
  double totalWidth(double containerWidth, double zoom) const;
  // Lane i's row top.
  double rowTop(std::size_t lane) const { return topPadding + double(lane) * (rowHeight + rowSpacing); }
};

struct TimelineRect {
  double x = 0, y = 0, width = 0, height = 0;
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width / 2; }
  double midY() const { return y + height / 2; }
  // Left and top edges inside, right and bottom edges outside.
  bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool intersects(const TimelineRect& o) const {
    return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
  }
  friend bool operator==(const TimelineRect&, const TimelineRect&) = default;
};

struct SpanLayout {
  const zolva::tracekit::TelemetrySpan* span = nullptr;
  TimelineRect rect;
  bool isError = false;
  bool isCritical = false;
  std::size_t lane = 0;
  std::uint8_t paletteIndex = 0;  // as the lane item's
  std::uint64_t spanId = 0;       // as the lane item's
  // The span id as 16 lower-case hex digits.
  std::string id() const { return span->spanId.text(); }
};

class TimelineLayout {
 public:
  TimelineLayout() = default;
  // `previous`, a layout of the same model, lends what does not depend on the width or the zoom
  // (the span id lookup), so a zoom step lays out the bars again without rebuilding it. With
  // `now`, a live run's axis and its running bars reach as far as the run does then.
  static TimelineLayout build(const TimelineViewModel& model, double containerWidth, double zoom,
                              const TimelineCanvasMetrics& metrics = {}, const TimelineLayout* previous = nullptr,
                              std::optional<platform::foundation::Date> now = std::nullopt);

  // Lane 0's items first, then lane 1's...; this order decides which bar wins a hit.
  const std::vector<SpanLayout>& layouts() const { return layouts_; }
  std::size_t laneCount() const { return laneStarts_.empty() ? 0 : laneStarts_.size() - 1; }
  double width() const { return width_; }
  double height() const { return height_; }
  double usableWidth() const { return usableWidth_; }
  // The seconds the usable width stands for (at least a millisecond).
  double axisLength() const { return axisLength_; }
  const TimelineCanvasMetrics& metrics() const { return metrics_; }

  // The first layout (in layouts() order) whose bar contains the point.
  std::optional<std::size_t> hitTest(double x, double y) const;
  // Lanes whose rows (grown by 2 above and below, as their backgrounds are) meet [top, bottom).
  std::pair<std::size_t, std::size_t> lanesIn(double top, double bottom) const;
  // The layout index of a lane's first bar (its lane's end for a lane without bars).
  std::size_t laneBegin(std::size_t lane) const { return laneStarts_[lane]; }
  // Layout indices of one lane whose bars meet [left, right).
  std::pair<std::size_t, std::size_t> barsIn(std::size_t lane, double left, double right) const;
  // Left edges of the bars in layouts() order, packed: walks over many bars' x (the elbows of a
  // long run of children) read these rather than whole layouts.
  const std::vector<double>& lefts() const { return lefts_; }
  // The layout of a span id (a later layout with the same id wins), or nothing.
  std::optional<std::size_t> layoutOf(std::uint64_t spanId) const;
  // Whether no two layouts share a span id.
  bool hasUniqueSpanIds() const { return bySpanId_ && bySpanId_->size() == layouts_.size(); }

 private:
  TimelineCanvasMetrics metrics_;
  std::vector<SpanLayout> layouts_;
  std::vector<std::size_t> laneStarts_;
  std::vector<double> lefts_;
  // Right edges of the bars in layouts() order; non-decreasing within a lane.
  std::vector<double> rights_;
  const TimelineViewModel* model_ = nullptr;
  std::shared_ptr<const std::unordered_map<std::uint64_t, std::size_t>> bySpanId_;
  double width_ = 0, height_ = 0, usableWidth_ = 0, axisLength_ = 0.001;
};

// The bar's name as drawn: 27 or more user-perceived characters become the first 25 and "…".
std::string timelineBarLabel(const std::string& name);
// "db.query, 250ms, error": name, duration, then ", error" and ", slow" when they apply.
std::string timelineAccessibilityLabel(const SpanLayout& layout);

// Zoom steps the canvas keys and the surface's buttons take, clamped to 0.5...5.
double timelineZoomIn(double zoom);
double timelineZoomOut(double zoom);
// A pinch: zoom × magnification, clamped; a magnification that is not finite or not positive
// leaves the zoom as it is.
double timelineZoomMagnified(double zoom, double magnification);

}  // namespace skorvel
