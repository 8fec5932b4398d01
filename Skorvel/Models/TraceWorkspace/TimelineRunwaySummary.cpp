/*
 * Collects the headline figures of one trace and turns counts into short display text. The summary
 * is filled in one pass over the spans, while the free functions work from their arguments alone
 * and keep no state.
 */
#include "Skorvel/Models/TraceWorkspace/TimelineRunwaySummary.h"

#include <cmath>
#include <cstdio>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

TraceWorkspaceTimelineSummary TraceWorkspaceTimelineSummary::make(const zolva::tracekit::Trace& trace,
                                                                  std::int64_t markerLimit, std::string tokens) {
  TraceWorkspaceTimelineSummary s;
  s.run = traceRun(trace);
  // Written just for a trace with no run reading, so a reader tests `run` before showing the
  // duration.
  if (!s.run) s.duration = TraceFormatter::duration(trace.duration());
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

std::string compactTileFigure(std::string_view figure) {
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (char c : figure) {
    if (c == ',') continue;
    // Stopping at a nineteenth digit keeps `value` below 10^18, so the multiplication cannot
    // overflow; a sign, point or letter also hands the text back as it came.
    if (c < '0' || c > '9' || digits == 18) return std::string(figure);
    value = value * 10 + std::uint64_t(c - '0');
    ++digits;
  }
  if (digits < 4) return std::string(figure);
  // The switch sits where thousands would round up to "1000.0k": 999,949 gives "999.9k", 999,950
  // gives "1.0M".
  const bool millions = value >= 999'950;
  // Halves round up (1,250,000 reads "1.3M"), as a reader rounds.
  const double scaled = std::floor(double(value) / (millions ? 1e5 : 1e2) + 0.5) / 10;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%s", scaled, millions ? "M" : "k");
  return buffer;
}

}  // namespace skorvel
