#pragma once
// The figures over the timeline runway: duration, spans, tokens, errors and markers of one trace,
// the lane labels and the legend's info line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Skorvel/FlowGraph/SpanRunReading.h"
#include "Skorvel/Models/TraceWorkspace/TimelineViewModel.h"

namespace skorvel {

struct TraceWorkspaceTimelineSummary {
  std::string duration;  // empty while the trace's root runs
  std::optional<SpanRun> run;  // while the trace's root runs
  std::size_t spanCount = 0;
  std::string tokens;
  std::size_t errorCount = 0;
  std::size_t markerCount = 0;  // every span event, not capped by the limit
  std::int64_t markerLimit = 0;

  // `tokens` is the trace's total token text as the trace list writes it.
  static TraceWorkspaceTimelineSummary make(const zolva::tracekit::Trace& trace, std::int64_t markerLimit,
                                            std::string tokens);
  friend bool operator==(const TraceWorkspaceTimelineSummary&, const TraceWorkspaceTimelineSummary&) = default;
};

// The name of the lane's first span; "Lane n" (from 1) for a lane without items.
std::string timelineTrackLabel(const TimelineLane& lane, std::size_t index);
// A tile's figure where its digits do not fit: a whole number of four digits or more, grouped
// or not, in thousands or millions with one decimal ("130,200" → "130.2k", "1,250,000" →
// "1.3M"); any other text unchanged.
std::string compactTileFigure(std::string_view figure);
// "42 markers • 3 lanes • zoom 1.6x".
std::string timelineInfoLine(std::size_t markerCount, std::size_t laneCount, double zoom);

}  // namespace skorvel
