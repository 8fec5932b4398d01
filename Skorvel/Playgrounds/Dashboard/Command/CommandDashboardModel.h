#pragma once
// The Command dashboard's data: which figures it shows (demo data or the application state), the
// run that is selected, and the lists its panels draw (seeded chart series and sparklines, stream
// events in device and model groups, pipeline stages), rebuilt only when a short summary of the
// figures changes. Plain values and pure functions; the view holds one CommandDashboardCaches.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionModels.h"
#include "Skorvel/Services/DashboardMetrics.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {
class AppState;
}

namespace skorvel::command {

struct CmdPoint {
  std::int64_t id = 0;
  double x = 0, y = 0;
  friend bool operator==(const CmdPoint&, const CmdPoint&) = default;
};

struct StageItem {
  std::string id;
  std::string name;
  double value = 0;  // median, seconds
  double p95 = 0;
  platform::ui::Color color;
};

struct StreamEvent {
  std::string id;
  platform::foundation::Date timestamp = 0;
  std::string relative;
  std::string device;
  std::string model;
  double latencyMs = 0;
  bool ok = true;
};

struct StreamGroup {
  std::string id;
  std::string device;
  std::string model;
  std::vector<StreamEvent> events;
};

enum class StreamFilter { all, errors, warnings };
inline constexpr StreamFilter kStreamFilters[] = {StreamFilter::all, StreamFilter::errors, StreamFilter::warnings};
std::string_view title(StreamFilter filter);  // "All", "Errors", "Slow"

struct Snapshot {
  DashboardMetrics metrics;
  std::vector<DashboardSession> sessions;
  bool receiverLive = false;
};

// The metrics of no traces, computed once.
const DashboardMetrics& emptyMetrics();

// Demo data when `demoMetrics` is present (the receiver from the application when
// `demoReceiverLive` is absent); otherwise the application's: the selected trace's metrics (or all
// traces'), the sessions of all traces and whether the receiver runs.
Snapshot snapshot(const AppState* app, const std::optional<DashboardMetrics>& demoMetrics,
                  const std::optional<std::vector<DashboardSession>>& demoSessions, std::optional<bool> demoReceiverLive);

// The first session that holds the trace (by Trace.id, then by its trace-id hex).
std::optional<std::string> selectedRun(const zolva::tracekit::Trace* trace, const std::vector<DashboardSession>& sessions);
// The first loaded trace that one of the session's origin ids names, the first such id winning.
std::optional<zolva::tracekit::Trace> traceOfRun(const DashboardSession& session,
                                                 const std::vector<zolva::tracekit::Trace>& traces);
// The status bar's "SELECTED": 7 hex digits of the trace, else the run id without hyphens, cut
// to 7 characters; "-" with nothing at all.
std::string statusValue(const zolva::tracekit::Trace* trace, const std::optional<std::string>& selectedRun,
                        const std::vector<DashboardSession>& sessions);
// The session id without "-", cut to its first 7 characters.
std::string shortRunId(std::string_view id);

// The seeded curves: equal inputs give equal values.
std::vector<CmdPoint> buildSparkSeries(double base, int count, std::uint64_t seed);
std::vector<double> buildSparkValues(double base, std::uint64_t seed, double amp);

inline constexpr std::size_t kStreamEventLimit = 40;
inline constexpr double kSlowLatencyMs = 700;
// The newest samples of all sessions (stable for equal times), at most 40, timed relative to `now`.
std::vector<StreamEvent> buildStreamEvents(const std::vector<DashboardSession>& sessions, platform::foundation::Date now);
// Neighbouring events of one device and model form one group.
std::vector<StreamGroup> groupStream(const std::vector<StreamEvent>& events);
// The groups under a filter: "All" returns them as they are; the others keep the passing events in
// new groups whose ids follow from the source group's id and the filter.
std::vector<StreamGroup> filteredStreamGroups(const std::vector<StreamGroup>& groups, StreamFilter filter);
std::size_t eventCount(const std::vector<StreamGroup>& groups);
// `No events match "slow"`.
std::string noMatchText(StreamFilter filter);

std::vector<StageItem> pipelineStages(const DashboardMetrics& metrics);
std::string tooltipFormatted(double value, std::string_view unit);
// A y-axis label in the card's unit: latencies arrive in seconds and read in milliseconds
// ("0.4" reads "400"), as the "(ms)" of the card's title says; other units as they come.
std::string axisLabel(double value, std::string_view unit);
std::string formatMeter(double value, std::string_view unit);

// The point a chart's x value hovers: nearest index (halves away from zero), none outside.
std::optional<int> hoverIndex(double xValue, std::size_t pointCount);
// a / b clamped to 0...1; 0 when b is not above 0.
double share(double a, double b);
// A meter's fill: value / max clamped to 0...1; 0 when max is not above 0.
double meterFraction(double value, double max);

struct CacheSummary {
  std::int64_t totalTraces = 0;
  double p50Duration = 0, p95Duration = 0;
  std::int64_t anomalyCount = 0;
  std::int64_t sessionCount = 0;
  std::uint64_t tracesGeneration = 0;  // a reloaded page of equal size still refreshes
  // NaN durations always differ, as IEEE comparison has it.
  friend bool operator==(const CacheSummary&, const CacheSummary&) = default;
};

struct Caches {
  std::optional<CacheSummary> currentSummary;
  std::vector<StreamEvent> streamEvents;
  std::vector<StreamGroup> groupedStream;
  std::vector<StageItem> stages;
  std::map<std::string, std::vector<double>> sparks;
  std::vector<CmdPoint> latencySeries, throughputSeries;
  // How often each part was built, for tests.
  int streamBuilds = 0, otherBuilds = 0;

  // Rebuilds when the summary differs from the last one; the stream only while not paused.
  void rebuildIfNeeded(const DashboardMetrics& metrics, const std::vector<DashboardSession>& sessions,
                       std::uint64_t tracesGeneration, bool streamPaused, platform::foundation::Date now);
  void rebuildStream(const std::vector<DashboardSession>& sessions, platform::foundation::Date now);
};

}  // namespace skorvel::command
