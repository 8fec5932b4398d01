#include "Skorvel/FlowGraph/SpanRunReading.h"

#include <algorithm>
#include <cmath>

#include "Skorvel/FlowGraph/SpanRunState.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel {

namespace tk = zolva::tracekit;

tk::TelemetryDate traceLastSeen(const tk::Trace& trace) {
  tk::TelemetryDate last = std::max(trace.endTime(), trace.fileTimestamp());
  // The ordered spans are by start: the last one started latest.
  const auto ordered = trace.orderedSpans();
  if (!ordered.empty()) last = std::max(last, ordered.back().startTime);
  return last;
}

std::optional<SpanRun> spanRun(const tk::TelemetrySpan& span, tk::TelemetryDate lastSeen) {
  if (span.status.isError() || !isSpanRunning(span)) return std::nullopt;
  return SpanRun{span.startTime, std::max(lastSeen, span.startTime)};
}

std::optional<SpanRun> traceRun(const tk::Trace& trace) {
  // A failed child does not stop its running root: the trace may read Error, its time still counts.
  for (const tk::TelemetrySpan& root : trace.rootSpans())
    if (!root.status.isError() && isSpanRunning(root)) return SpanRun{trace.startTime(), std::max(traceLastSeen(trace), trace.startTime())};
  return std::nullopt;
}

bool hasNoEndRecorded(const SpanRun& run, platform::foundation::Date now) {
  // A clock set wrong on either side never turns a fresh run into a dead one before its time.
  return now - run.lastSeen > kRunSilenceBeforeNoEnd;
}

tk::TelemetryDate runReach(const SpanRun& run, platform::foundation::Date now) {
  if (hasNoEndRecorded(run, now)) return run.lastSeen;
  return std::max(run.lastSeen, now);
}

TraceAxis TraceAxis::of(const tk::Trace& trace) {
  TraceAxis axis{trace.startTime(), trace.endTime(), std::nullopt};
  for (const tk::TraceSpanFacts& facts : trace.spanFacts())
    if (!facts.isError && isSpanRunning(facts)) {
      axis.run = SpanRun{trace.startTime(), std::max(traceLastSeen(trace), trace.startTime())};
      break;
    }
  return axis;
}

double runAxisStep(double seconds) {
  const double hundredth = seconds / 100;
  if (!(hundredth >= 2)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(hundredth)));
  const double m = hundredth / power;
  return (m < 2 ? 1 : m < 5 ? 2 : 5) * power;
}

double TraceAxis::lengthAt(platform::foundation::Date now) const {
  const double recorded = recordedEnd - start;
  if (!run) return recorded;
  const double reach = runReach(*run, now) - start;
  // A silent run stands at its last sign of life, exactly.
  if (hasNoEndRecorded(*run, now)) return std::max(recorded, reach);
  const double step = runAxisStep(reach);
  return std::max(recorded, std::floor(reach / step) * step);
}

tk::TelemetryDate TraceAxis::endAt(platform::foundation::Date now) const { return start + lengthAt(now); }

double TraceAxis::readingInterval(platform::foundation::Date now) const {
  if (!run) return 60;
  return std::min(60.0, runAxisStep(runReach(*run, now) - start));
}

namespace {

// Whole seconds since the start; a start ahead of this clock counts as just begun.
std::string soFar(const SpanRun& run, platform::foundation::Date now) {
  const double seconds = std::floor(now - run.start);
  if (!(seconds >= 1)) return "0s";
  const std::string text = TraceFormatter::abbreviatedDuration(seconds);
  return text.empty() ? std::string(TraceFormatter::unavailable) : text;
}

}  // namespace

std::string runStatusText(const SpanRun& run, platform::foundation::Date now) {
  return hasNoEndRecorded(run, now) ? "No end" : "Running";
}

std::string runDurationText(const SpanRun& run, platform::foundation::Date now) {
  if (hasNoEndRecorded(run, now)) return "No end recorded";
  return soFar(run, now) + "\u2026";
}

std::string runAccessibilityText(const SpanRun& run, platform::foundation::Date now) {
  if (hasNoEndRecorded(run, now)) return "no end recorded";
  return "running " + soFar(run, now);
}

platform::foundation::FixableClock& SpanRunClock::clock() {
  static platform::foundation::FixableClock clock;
  return clock;
}

platform::foundation::Date SpanRunClock::now() { return clock().now(); }

void SpanRunClock::fix(std::optional<platform::foundation::Date> date) { clock().fix(date); }

FixedSpanRunClock::FixedSpanRunClock(platform::foundation::Date date) : fixed_(SpanRunClock::clock(), date) {}

}  // namespace skorvel
