#pragma once
// How the timeline canvas draws: lane backgrounds, elbows, bars and event markers inside the
// painter's clip. Each pixel comes out the same whatever part of the canvas shows, so pieces
// drawn at different scroll positions (the kept picture, a strip that scrolls into view, the
// hovered bar drawn live) meet without a seam.
#include <QImage>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Skorvel/TraceWorkspace/Model/TimelineConnectors.h"
#include "Skorvel/TraceWorkspace/Model/TimelineEventMarkers.h"

namespace skorvel {

// Pixels a canvas keeps between paints: small bars and markers drawn once per shape, colour and
// sub-pixel position and then copied, and the scratch the elbows are weighed in.
struct TimelineDrawingCache {
  std::unordered_map<std::uint64_t, QImage> sprites;
  QImage scratch;
  std::vector<float> weights;
};

struct TimelineBarsInput {
  const TimelineLayout& layout;
  const TimelineConnectorIndex& connectors;
  TimelineDrawingCache& cache;
  std::optional<std::uint64_t> hovered, selected;
};

// Lanes, elbows and bars that meet the painter's clip (all of visibleRect() without one).
void drawTimelineBars(platform::ui::GraphicsContext& g, const TimelineBarsInput& in);
// The first `count` markers that meet the painter's clip.
void drawTimelineMarkers(platform::ui::GraphicsContext& g, const TimelineEventMarker* markers, std::size_t count, TimelineDrawingCache& cache);

}  // namespace skorvel
