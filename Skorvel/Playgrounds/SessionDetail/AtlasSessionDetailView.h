#pragma once
// The atlas design: one session's spans as round nodes on a fixed 580 × 420 canvas. A node's x is
// the span's start within the trace, its y one of six lanes (greedy packing in start order), its
// size grows with the span's duration and failed spans are red. Consecutive spans are joined by
// faint curves; under the canvas a legend, the selected span and the trace's numbers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"
#include "Skorvel/Models/MissionControl/FleetScreen/FleetScreenFigures.h"

namespace skorvel {

// One span as the atlas draws it; identified by the span id's text.
struct AtlasNode {
  zolva::tracekit::TelemetrySpan span;
  std::int64_t lane = 0;
  double durationSeconds = 0;  // 0 when the span does not end after it starts

  std::string id() const { return span.spanId.text(); }
};

struct AtlasSessionDetailView {
  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;
  std::shared_ptr<const std::vector<NotableSession>> notable;
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;

  struct State {
    std::optional<std::string> selectedSpanID;
    std::optional<std::string> hoveredSpanID;
    platform::ui::Point hoverLocation{0, 0};
  };

  static constexpr double canvasWidth = 580;
  static constexpr double canvasHeight = 420;
  static constexpr std::int64_t laneCount = 6;
  static constexpr double nodeMinRadius = 6;
  static constexpr double nodeMaxRadius = 18;
  static constexpr double canvasHorizontalInset = 24;
  static constexpr double canvasVerticalInset = 18;

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  // Greedy lane packing of the ordered spans: the first lane free at the span's start (a lane
  // ending exactly then is free), else a new lane, else lane (index mod lanes), whose end it takes.
  static std::vector<AtlasNode> nodes(const zolva::tracekit::Trace& trace, std::int64_t lanes = laneCount);
  static std::optional<AtlasNode> selectedNode(const std::vector<AtlasNode>& nodes,
                                               const std::optional<std::string>& selectedSpanID);
  static std::int64_t errorCount(const zolva::tracekit::Trace& trace);
  // The node's centre on a canvas of `size`: 22 pt margins, start offset over the trace's length.
  static platform::ui::Point position(const AtlasNode& node, const zolva::tracekit::Trace& trace,
                                      platform::ui::Size size);
  // 6 × log10(ms + 1) within 6 to 18 pt.
  static double radius(const AtlasNode& node);
  // Where the tooltip's centre goes for a pointer at `hover`: kept 60 pt from the sides, 14 from the top.
  static platform::ui::Point tooltipCenter(platform::ui::Point hover);
  // "13 ms" (whole, halves away from zero); "—" beyond what a count can hold.
  static std::string durationText(double seconds);
  // The trace's length as the total and the axis show it (at least 1 µs).
  static double shownLength(const zolva::tracekit::Trace& trace);
  static ObservatoryThresholdSeverity totalSeverity(const zolva::tracekit::Trace& trace);
};

}  // namespace skorvel
