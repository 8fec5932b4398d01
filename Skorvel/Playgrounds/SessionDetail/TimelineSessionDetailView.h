#pragma once
// The timeline design of the session detail: one fleet session as a proportional gantt chart of
// its spans (depth-first, indented), under a title strip with zoom controls and a strip of key
// measures, beside an inspector of the selected span and above a footer of the session's facts.
// Up and down step the selection round the rows; "=", "-" and "0" zoom in, out and back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

namespace skorvel {

struct TimelineSessionDetailView {
  // One span as a gantt row, identified by its span-id hex.
  struct TimelineRow {
    std::string id;
    const zolva::tracekit::TelemetrySpan* span = nullptr;  // owned by the trace
    std::int64_t depth = 0;

    // Roots (no parent, or a parent not in the trace) by start time, each followed depth first
    // by its children by start time; spans that never reach a root (parent cycles) come last,
    // in trace order, at depth 0. A repeated span id keeps its first span. O(n log n), without
    // recursion, so a chain of any depth ends.
    static std::vector<TimelineRow> build(const zolva::tracekit::Trace& trace);
  };

  static constexpr double minimumZoom = 0.25, maximumZoom = 8.0, zoomStep = 0.25;

  SessionSummary session;
  std::shared_ptr<const MissionControlMetrics> metrics;  // not read
  std::shared_ptr<const std::vector<NotableSession>> notable;  // not read
  std::shared_ptr<const std::vector<SessionSummary>> allSessions;  // not read
  std::function<void()> onClose;
  std::function<void(const SessionSummary&)> onSelectSession;  // never called

  struct State {
    std::optional<std::string> selectedSpanID;
    std::optional<std::string> hoveredSpanID;
    double zoomFraction = 1.0;
    bool focused = false;
  };

  // The first error span's id, else the first span's; none without spans.
  static std::optional<std::string> initialSelection(const zolva::tracekit::Trace& trace);
  // The id `delta` rows on from `selected`, wrapping; the first row's id when `selected` is not
  // among them; none without rows.
  static std::optional<std::string> steppedSelection(const std::vector<TimelineRow>& rows,
                                                     const std::optional<std::string>& selected, int delta);
  // The pointer entering or leaving a row: leaving clears the hover only while it is that row's,
  // since the row entered next may already have set its own.
  static void hoverRow(State& state, const std::string& rowID, bool inside);
  static double zoomedIn(double zoom);
  static double zoomedOut(double zoom);
  // "100%", "25%", "800%".
  static std::string zoomLabel(double zoom);

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
