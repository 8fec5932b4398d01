#pragma once

// How a span with no end yet reads while it runs: its time so far, or, once its trace has gone
// silent for long, that no end was recorded. A file opened days after it was written, or a run
// that died mid-way, must not show a clock counting up for days.

#include <optional>
#include <string>

#include "Platform/Foundation/FixableClock.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// A trace silent this long (no span started or ended, nothing written) has stopped: its spans
// without an end read "No end recorded".
inline constexpr double kRunSilenceBeforeNoEnd = 15 * 60;

// An unended span's start and the latest sign of life of its trace.
struct SpanRun {
  zolva::tracekit::TelemetryDate start = 0;
  zolva::tracekit::TelemetryDate lastSeen = 0;
  friend bool operator==(const SpanRun&, const SpanRun&) = default;
};

// The latest span start or end of the trace, or its file's time when that is later.
zolva::tracekit::TelemetryDate traceLastSeen(const zolva::tracekit::Trace& trace);
// The span's run when it has no end and no error (an error reads as an error), else nothing.
std::optional<SpanRun> spanRun(const zolva::tracekit::TelemetrySpan& span, zolva::tracekit::TelemetryDate lastSeen);
// The trace's run when a root span runs (and has not failed itself), whatever its children did; it
// starts with the trace.
std::optional<SpanRun> traceRun(const zolva::tracekit::Trace& trace);

// Whether the run has gone silent past kRunSilenceBeforeNoEnd at `now`.
bool hasNoEndRecorded(const SpanRun& run, platform::foundation::Date now);

// Where a running span reaches at `now`: the clock while its run is live, its trace's last sign of
// life once silent; never before that sign (a clock behind the run's host).
zolva::tracekit::TelemetryDate runReach(const SpanRun& run, platform::foundation::Date now);

// The steps a live run's axis grows by, for a run `seconds` long: a second, and on a long run the
// 1, 2 or 5 times a power of ten that is at most a hundredth of its length (10 s for 20 min), so
// that a long run's runway is laid out again every few seconds, not every second.
double runAxisStep(double seconds);

// The time axis of a trace's waterfall: from its start to its latest recorded time, or, while a
// span of it runs, as far as that span reaches, in whole steps (runAxisStep) while the run is live.
// Made once per trace; only its end is read against the clock, so a growing run's axis costs no
// rebuild of its rows or bars.
struct TraceAxis {
  zolva::tracekit::TelemetryDate start = 0;
  zolva::tracekit::TelemetryDate recordedEnd = 0;
  // While a span runs (and has not failed): the run from the trace's start.
  std::optional<SpanRun> run;

  static TraceAxis of(const zolva::tracekit::Trace& trace);
  zolva::tracekit::TelemetryDate endAt(platform::foundation::Date now) const;
  // endAt(now) - start.
  double lengthAt(platform::foundation::Date now) const;
  // How often a view of the axis reads the clock: once a step while the run is live, at most a
  // minute apart (the run may go silent meanwhile).
  double readingInterval(platform::foundation::Date now) const;
  friend bool operator==(const TraceAxis&, const TraceAxis&) = default;
};

// "Running", or "No end recorded" once silent.
std::string runStatusText(const SpanRun& run, platform::foundation::Date now);
// Whole seconds so far, marked as still going ("12s…", "1m 5s…"), or "No end recorded".
std::string runDurationText(const SpanRun& run, platform::foundation::Date now);
// For screen readers: "running 12s", or "no end recorded".
std::string runAccessibilityText(const SpanRun& run, platform::foundation::Date now);

// The "now" running spans are read against: the system clock, or a fixed date (tests, snapshots).
// Main thread.
class SpanRunClock {
 public:
  SpanRunClock() = delete;
  static platform::foundation::Date now();
  static void fix(std::optional<platform::foundation::Date> date);
  static platform::foundation::FixableClock& clock();
};

// Fixes the clock for its lifetime and restores what was before.
class FixedSpanRunClock {
 public:
  explicit FixedSpanRunClock(platform::foundation::Date date);

 private:
  platform::foundation::FixableClock::Fixed fixed_;
};

}  // namespace skorvel
