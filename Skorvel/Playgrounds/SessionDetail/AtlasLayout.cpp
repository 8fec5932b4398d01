// The atlas's node model and geometry: lanes, positions, radii and the texts of a node.
#include <algorithm>
#include <cmath>

#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasSessionDetailView.h"

namespace skorvel {

namespace ui = platform::ui;
namespace tk = zolva::tracekit;

namespace {
// Pure calculations from a trace to what the atlas draws. nodes() runs first and fixes each span's
// lane and duration; position() and radius() then turn those into canvas points, while the
// remaining functions supply the lookup, the texts and the severity. Nothing is stored between
// calls, so the same trace gives the same picture. This constant, in seconds, is the shortest
// trace length used, which keeps the division in position() away from zero.
constexpr double kShortestLength = 0.000001;
}

// With two lanes, spans 0–10, 2–5 and 5–8 get lanes 0, 1 and 1, since lane 1 ends exactly when the
// third starts. The result keeps the order of orderedSpans(), which the connectors rely on.
std::vector<AtlasNode> AtlasSessionDetailView::nodes(const tk::Trace& trace, std::int64_t lanes) {
  // Keeps the remainder below from dividing by zero.
  lanes = std::max<std::int64_t>(lanes, 1);
  std::vector<tk::TelemetryDate> laneEnds;
  std::vector<AtlasNode> out;
  for (const tk::TelemetrySpan& span : trace.orderedSpans()) {
    std::int64_t lane = -1;
    for (std::size_t i = 0; i < laneEnds.size(); ++i) {
      if (laneEnds[i] <= span.startTime) {
        lane = static_cast<std::int64_t>(i);
        break;
      }
    }
    if (lane < 0 && static_cast<std::int64_t>(laneEnds.size()) < lanes) {
      lane = static_cast<std::int64_t>(laneEnds.size());
      laneEnds.push_back(span.endTime);
    } else {
      // Reached without a lane only when all are taken, so laneEnds holds `lanes` entries and the
      // remainder is a valid index. The third span of a full two-lane atlas gets 2 % 2 = lane 0.
      if (lane < 0) lane = static_cast<std::int64_t>(out.size()) % lanes;
      laneEnds[static_cast<std::size_t>(lane)] = span.endTime;
    }
    const double length = span.endTime - span.startTime;
    out.push_back({.span = span, .lane = lane, .durationSeconds = length > 0 ? length : 0});
  }
  return out;
}

// Returns a copy, or nothing when no span is selected or the id is not among these nodes.
std::optional<AtlasNode> AtlasSessionDetailView::selectedNode(const std::vector<AtlasNode>& nodes,
                                                              const std::optional<std::string>& selectedSpanID) {
  if (!selectedSpanID) return std::nullopt;
  for (const auto& node : nodes)
    if (node.id() == *selectedSpanID) return node;
  return std::nullopt;
}

std::int64_t AtlasSessionDetailView::errorCount(const tk::Trace& trace) {
  std::int64_t count = 0;
  for (const tk::TelemetrySpan& span : trace.orderedSpans())
    if (span.status.isError()) ++count;
  return count;
}

// A span starting 0.5 s into a 2 s trace, in lane 2, lands at x = 22 + 0.25 × 536 = 156 and y =
// 140 + 35 = 175 on the 580 wide canvas. Only the width of `size` counts; the height comes from
// canvasHeight and laneCount, so lanes must be below laneCount to stay on the canvas.
ui::Point AtlasSessionDetailView::position(const AtlasNode& node, const tk::Trace& trace, ui::Size size) {
  const double offset = std::max(0.0, node.span.startTime - trace.startTime());
  const double length = trace.duration() <= kShortestLength ? kShortestLength : trace.duration();
  const double margin = nodeMaxRadius + 4;
  double usable = size.width - 2 * margin;
  if (usable <= 1) usable = 1;
  const double laneHeight = canvasHeight / static_cast<double>(laneCount);
  return {margin + offset / length * usable, laneHeight * static_cast<double>(node.lane) + laneHeight * 0.5};
}

double AtlasSessionDetailView::radius(const AtlasNode& node) {
  double ms = node.durationSeconds * 1000;
  // Written as a negation so that NaN also becomes 0.5.
  if (!(ms > 0.5)) ms = 0.5;
  const double raw = 6 * std::log10(ms + 1);
  // Durations up to 9 ms all get radius 6, 99 ms gets 12, and from 999 ms on it stays at 18.
  return std::clamp(raw, nodeMinRadius, nodeMaxRadius);
}

// Up and to the right of the pointer, then held inside: a hover at (570, 10) gives (520, 14).
ui::Point AtlasSessionDetailView::tooltipCenter(ui::Point hover) {
  return {std::min(canvasWidth - 60, std::max(60.0, hover.x + 12)), std::max(14.0, hover.y - 22)};
}

std::string AtlasSessionDetailView::durationText(double seconds) {
  const auto whole = SessionDetailFormat::wholeNumber(seconds * 1000);
  return whole ? std::to_string(*whole) + " ms" : std::string(SessionDetailFormat::emDash);
}

double AtlasSessionDetailView::shownLength(const tk::Trace& trace) {
  return trace.duration() <= kShortestLength ? kShortestLength : trace.duration();
}

// Both limits are inclusive: exactly 600 ms is a warning and exactly 1200 ms is critical.
ObservatoryThresholdSeverity AtlasSessionDetailView::totalSeverity(const tk::Trace& trace) {
  if (trace.duration() <= kShortestLength) return ObservatoryThresholdSeverity::nominal;
  const double ms = trace.duration() * 1000;
  if (ms >= 1200) return ObservatoryThresholdSeverity::critical;
  if (ms >= 600) return ObservatoryThresholdSeverity::warning;
  return ObservatoryThresholdSeverity::nominal;
}

}  // namespace skorvel
