#include "Skorvel/Models/TraceWorkspace/TimelineRunwaySummary.h"

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

TraceWorkspaceTimelineSummary TraceWorkspaceTimelineSummary::make(const zolva::tracekit::Trace& trace,
                                                                  std::int64_t markerLimit, std::string tokens) {
  TraceWorkspaceTimelineSummary s;
  s.duration = TraceFormatter::duration(trace.duration());
  s.spanCount = trace.spanCount();
  s.tokens = std::move(tokens);
  for (const auto& span : trace.spanVector()) {
    if (span.status.isError()) ++s.errorCount;
    s.markerCount += span.events.size();
  }
  s.markerLimit = markerLimit;
  return s;
}

std::string timelineTrackLabel(const TimelineLane& lane, std::size_t index) {
  if (lane.items.empty()) return "Lane " + std::to_string(index + 1);
  return lane.items.front().span->name;
}

std::string timelineInfoLine(std::size_t markerCount, std::size_t laneCount, double zoom) {
  return std::to_string(markerCount) + " markers \u2022 " + std::to_string(laneCount) + " lanes \u2022 zoom " +
         platform::foundation::formatFixed(zoom, 1) + "x";
}

}  // namespace skorvel
