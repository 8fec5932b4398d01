/*
 * Turns metrics and sessions into the values that the Command dashboard draws: chart series,
 * stream events and groups, pipeline stages and short texts. Data enters through snapshot(), from
 * demo values or from the app, and Caches::rebuildIfNeeded derives the rest only when a summary of
 * it changes. Events must be built before they are grouped, and filtering works on the cached
 * groups at render time. Apart from the caches and one static empty metrics value, the functions
 * keep no state, and the noise is seeded, so equal input gives equal curves.
 */
#include "Skorvel/Playgrounds/Dashboard/Command/CommandDashboardModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Foundation/Uuid.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Models/Dashboard/Session/DashboardProductionSnapshot.h"
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"
#include "Skorvel/Playgrounds/Dashboard/Command/CommandPalette.h"
#include "Skorvel/Playgrounds/Dashboard/NewestInferenceSamples.h"
#include "Skorvel/Services/DashboardViewModel.h"
#include "Skorvel/Services/TraceFormatter.h"

namespace skorvel::command {

namespace fd = platform::foundation;
using zolva::tracekit::Trace;

// These words are more than button labels: filteredStreamGroups puts them into group ids and
// noMatchText into its message. The return after the switch covers a value outside the
// enumerators.
std::string_view title(StreamFilter filter) {
  switch (filter) {
    case StreamFilter::all: return "All";
    case StreamFilter::errors: return "Errors";
    case StreamFilter::warnings: return "Slow";
  }
  return "All";
}

// Computed once on first use and kept for the life of the program, so the returned reference stays
// valid.
const DashboardMetrics& emptyMetrics() {
  static const DashboardMetrics metrics = DashboardViewModel::compute(std::span<const Trace>{});
  return metrics;
}

// Demo metrics take precedence over the app, and demo sessions count only when demo metrics are
// given too. A demo without its own receiver flag falls back to the app's. With neither demo nor
// app, the result is empty metrics, no sessions and a receiver that is not live.
Snapshot snapshot(const AppState* app, const std::optional<DashboardMetrics>& demoMetrics,
                  const std::optional<std::vector<DashboardSession>>& demoSessions, std::optional<bool> demoReceiverLive) {
  const bool appReceiver = app && app->isReceiverRunning();
  if (demoMetrics)
    return {.metrics = *demoMetrics, .sessions = demoSessions.value_or(std::vector<DashboardSession>{}),
            .receiverLive = demoReceiverLive.value_or(appReceiver)};
  if (!app) return {.metrics = emptyMetrics(), .sessions = {}, .receiverLive = false};
  const auto& traces = app->traces();
  const auto& selected = app->selectedTrace();
  Snapshot out;
  // A selected trace narrows the metrics to itself, through a one-element span that copies
  // nothing. The sessions below still come from all traces, so the run list does not shrink on
  // selection.
  out.metrics = selected ? DashboardViewModel::compute(std::span<const Trace>(&*selected, 1))
                         : DashboardViewModel::compute(std::span<const Trace>(traces));
  out.sessions = DashboardSessionBuilder::buildSessions(std::span<const Trace>(traces));
  out.receiverLive = appReceiver;
  return out;
}

// The first session that the trace belongs to wins, so the order of the sessions decides if
// several match.
std::optional<std::string> selectedRun(const Trace* trace, const std::vector<DashboardSession>& sessions) {
  if (!trace) return std::nullopt;
  for (const auto& session : sessions)
    if (DashboardProductionSnapshot::belongs(*trace, session)) return session.id;
  return std::nullopt;
}

// The session's origin order takes priority over the order of the traces. An origin may match
// either the trace's id or its trace ID text. The result is a copy, so it does not depend on the
// vector afterwards.
std::optional<Trace> traceOfRun(const DashboardSession& session, const std::vector<Trace>& traces) {
  for (const auto& origin : session.originTraceIDs)
    for (const auto& trace : traces)
      if (trace.id() == origin || trace.traceID().text() == origin) return trace;
  return std::nullopt;
}

// Hyphens go first, then seven graphemes are kept: "ab-12-cd34ef" becomes "ab12cd3". A shorter id
// is returned whole.
std::string shortRunId(std::string_view id) {
  std::string stripped;
  for (char c : id)
    if (c != '-') stripped += c;
  return std::string(fd::prefixGraphemes(stripped, 7));
}

// Falls back step by step: the given trace, the selected run, the first session, then a dash.
std::string statusValue(const Trace* trace, const std::optional<std::string>& selectedRun,
                        const std::vector<DashboardSession>& sessions) {
  if (trace) return std::string(fd::prefixGraphemes(trace->traceID().text(), 7));
  if (selectedRun) return shortRunId(*selectedRun);
  if (!sessions.empty()) return shortRunId(sessions.front().id);
  return "-";
}

namespace {

// Knuth's MMIX generator: one draw per value, noise in [-0.5, 0.5).
struct SeededNoise {
  std::uint64_t state;
  // Seeds 0 and 1 start from the same state and so give the same sequence.
  explicit SeededNoise(std::uint64_t seed) : state(seed <= 1 ? 1 : seed) {}
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Uses the last six decimal digits of the state: 250000 gives -0.25 and 999999 gives 0.499999.
    // The multiplication above wraps modulo 2^64, which is defined for unsigned integers.
    return double(state % 1'000'000) / 1'000'000.0 - 0.5;
  }
};

// NaN needs its own test because it compares false with everything and would otherwise pass
// through into the curves.
double floored(double value, double floor) { return (std::isnan(value) || value <= floor) ? floor : value; }
double nonNegative(double value) { return (std::isnan(value) || value < 0) ? 0 : value; }

std::string relativeText(fd::Date date, fd::Date now) {
  return fd::formatRelative(date, now, fd::RelativeUnitsStyle::shortUnits);
}

}  // namespace

// Draws a synthetic curve around one base value; no recorded samples enter it. At i = 0 the sine
// is 0 and the cosine 1, so with base 1 the first point lies between 1.04 and 1.2 depending on the
// noise. A count of zero or less skips the loop and its division, giving an empty series.
std::vector<CmdPoint> buildSparkSeries(double base, int count, std::uint64_t seed) {
  const double b = floored(base, 0.001);
  SeededNoise noise(seed);
  std::vector<CmdPoint> points;
  points.reserve(std::size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const double t = double(i) / double(count) * std::numbers::pi;
    const double s = std::sin(2.4 * t), c = std::cos(0.9 * t);
    const double n = noise.next();
    const double y = b * n * 0.16 + (b * c * 0.12 + (b + b * s * 0.32));
    // Id and x both equal the index, and hoverIndex relies on that when it rounds an x value to
    // find a point.
    points.push_back({.id = i, .x = double(i), .y = nonNegative(y)});
  }
  return points;
}

// Unlike buildSparkSeries, the base also shifts the phase of the sine, so a different base changes
// the shape as well as the height. amp scales both waves but not the noise.
std::vector<double> buildSparkValues(double base, std::uint64_t seed, double amp) {
  const double b = floored(base, 0.0001);
  SeededNoise noise(seed);
  std::vector<double> values;
  values.reserve(20);
  for (int i = 0; i < 20; ++i) {
    const double t = double(i) / 20.0 * std::numbers::pi;
    const double s = std::sin(b + 2.4 * t), c = std::cos(1.1 * t);
    const double n = noise.next();
    values.push_back(nonNegative(b * n * 0.1 + ((amp * 0.4) * (b * c) + (b + b * s * amp))));
  }
  return values;
}

// Age text and ok flag are fixed here against the given time and kSlowLatencyMs. Ids are new on
// each call, so a rebuilt event is not recognised as the earlier one. A sample without a model
// name gets a dash, and groupStream then treats such samples as having the same model.
std::vector<StreamEvent> buildStreamEvents(const std::vector<DashboardSession>& sessions, fd::Date now) {
  const auto pairs = newestInferenceSamples(sessions, kStreamEventLimit);
  std::vector<StreamEvent> events;
  events.reserve(pairs.size());
  for (const auto& [session, sample] : pairs)
    events.push_back({.id = fd::makeUuid(),
                      .timestamp = sample->timestamp,
                      .relative = relativeText(sample->timestamp, now),
                      .device = session->device.name,
                      .model = sample->modelName ? std::string(*sample->modelName) : std::string("\u2014"),
                      .latencyMs = sample->latencyMs,
                      .ok = sample->latencyMs < kSlowLatencyMs});
  return events;
}

// Only neighbours are merged, which keeps the order of the events. Devices A, A, B, A with one
// model give three groups, not two.
std::vector<StreamGroup> groupStream(const std::vector<StreamEvent>& events) {
  std::vector<StreamGroup> groups;
  for (const auto& event : events) {
    if (groups.empty() || groups.back().device != event.device || groups.back().model != event.model)
      groups.push_back({.id = fd::makeUuid(), .device = event.device, .model = event.model, .events = {}});
    groups.back().events.push_back(event);
  }
  return groups;
}

std::vector<StreamGroup> filteredStreamGroups(const std::vector<StreamGroup>& groups, StreamFilter filter) {
  if (filter == StreamFilter::all) return groups;
  std::vector<StreamGroup> out;
  for (const auto& group : groups) {
    // Derived ids: a rebuilt filtered list keeps its rows' identity (hover, scroll).
    StreamGroup kept{.id = group.id + "/" + std::string(title(filter)), .device = group.device, .model = group.model, .events = {}};
    for (const auto& event : group.events) {
      // "Errors" goes by the ok flag and "Slow" by latency, where exactly 500 passes and 499.9
      // does not.
      const bool passes = filter == StreamFilter::errors ? !event.ok : event.latencyMs >= 500;
      if (passes) kept.events.push_back(event);
    }
    // Dropping emptied groups lets activityStream recognise "nothing matches" from an empty
    // result.
    if (!kept.events.empty()) out.push_back(std::move(kept));
  }
  return out;
}

std::size_t eventCount(const std::vector<StreamGroup>& groups) {
  std::size_t n = 0;
  for (const auto& group : groups) n += group.events.size();
  return n;
}

std::string noMatchText(StreamFilter filter) {
  std::string word(title(filter));
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::ranges::transform(word, word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return "No events match \"" + word + "\"";
}

// The order here is the order of the bar segments and table rows in the pipeline card.
std::vector<StageItem> pipelineStages(const DashboardMetrics& m) {
  auto stage = [](const char* name, double value, double p95, platform::ui::Color color) {
    return StageItem{.id = fd::makeUuid(), .name = name, .value = value, .p95 = p95, .color = color};
  };
  return {stage("Queue", m.queueP50, m.queueP95, CMD::textFaint),
          stage("Model load", m.modelLoadP50, m.modelLoadP95, CMD::accent.opacity(0.55)),
          stage("Prompt", m.promptEvalP50, m.promptEvalP95, CMD::accent),
          stage("TTFT", m.ttftP50, m.ttftP95, CMD::warning),
          stage("Decode", m.decodeP50, m.decodeP95, CMD::success)};
}

std::string tooltipFormatted(double value, std::string_view unit) {
  char text[64];
  if (unit == "ms") return TraceFormatter::duration(value);
  if (unit == "t/s") {
    std::snprintf(text, sizeof text, "%.1f t/s", value);
    return text;
  }
  // A string_view need not end in a null character, so its length is passed along with the
  // pointer.
  std::snprintf(text, sizeof text, "%.2f %.*s", value, int(unit.size()), unit.data());
  return text;
}

// For "ms" the value comes in seconds: 0.25 is shown as "250". Values within 1e-12 of zero are
// printed as plain 0, which avoids labels such as "-0" or "1e-17".
std::string axisLabel(double value, std::string_view unit) {
  char text[32];
  const double shown = unit == "ms" ? std::round(value * 1000) : value;
  std::snprintf(text, sizeof text, "%g", std::abs(shown) < 1e-12 ? 0.0 : shown);
  return text;
}

// The unrounded value picks the precision: 100 gives "100", while 99.96 is below the limit and
// gives "100.0", each followed by the unit.
std::string formatMeter(double value, std::string_view unit) {
  char text[64];
  std::snprintf(text, sizeof text, value >= 100 ? "%.0f%.*s" : "%.1f%.*s", value, int(unit.size()), unit.data());
  return text;
}

std::optional<int> hoverIndex(double xValue, std::size_t pointCount) {
  const double rounded = std::round(xValue);  // halves away from zero
  if (!std::isfinite(rounded) || rounded < 0 || rounded >= double(pointCount) ||
      rounded > double(std::numeric_limits<int>::max()))
    return std::nullopt;
  return int(rounded);
}

double share(double a, double b) {
  // Written as a negated comparison so that a NaN divisor is rejected along with zero and negative
  // ones. After that, 3 of 4 gives 0.75 and 5 of 4 is capped at 1.
  if (!(b > 0)) return 0;
  const double q = a / b;
  if (std::isnan(q) || q < 0) return 0;
  return std::min(q, 1.0);
}

double meterFraction(double value, double max) {
  if (!(max > 0)) return 0;
  const double f = value / max;
  // NaN has to be caught before the clamp, which would hand it back unchanged.
  if (std::isnan(f)) return 0;
  return std::clamp(f, 0.0, 1.0);
}

// Events and groups are replaced together, since activityStream tests the one for emptiness and
// draws the other.
void Caches::rebuildStream(const std::vector<DashboardSession>& sessions, fd::Date now) {
  streamEvents = buildStreamEvents(sessions, now);
  groupedStream = groupStream(streamEvents);
  ++streamBuilds;
}

// Cheap to call repeatedly: it compares a small summary and returns if nothing in it changed. The
// first call finds no summary and builds everything, except the stream if that is paused.
void Caches::rebuildIfNeeded(const DashboardMetrics& metrics, const std::vector<DashboardSession>& sessions,
                             std::uint64_t tracesGeneration, bool streamPaused, fd::Date now) {
  const CacheSummary summary{.totalTraces = metrics.totalTraces,
                             .p50Duration = metrics.p50Duration,
                             .p95Duration = metrics.p95Duration,
                             .anomalyCount = metrics.anomalyCount,
                             .sessionCount = std::int64_t(sessions.size()),
                             .tracesGeneration = tracesGeneration};
  const bool needed = !currentSummary || !(*currentSummary == summary);
  // Stored even when the stream is paused, so a change seen during a pause is not reported again
  // afterwards. Resuming must therefore call rebuildStream itself, as the stream's pause button
  // does.
  currentSummary = summary;
  if (!needed) return;
  if (!streamPaused) rebuildStream(sessions, now);
  stages = pipelineStages(metrics);
  // Each curve has its own fixed seed, so the noise differs between curves but stays the same
  // across rebuilds.
  latencySeries = buildSparkSeries(metrics.p50Duration, 48, 1);
  throughputSeries = buildSparkSeries(metrics.tokensPerSecondP50, 48, 2);
  // These floors keep the sparklines visible for idle data: a rate of 0 tokens is drawn around 1,
  // and an error rate of 0 around 0.4 percent, while 0.05 becomes 5.
  const double tok = floored(metrics.tokensPerSecondP50, 1);
  const double err = floored(metrics.errorRate * 100, 0.4);
  sparks = {{"p50", buildSparkValues(metrics.p50Duration, 11, 0.22)},
            {"ttft", buildSparkValues(metrics.ttftP50, 12, 0.22)},
            {"tok", buildSparkValues(tok, 13, 0.22)},
            {"err", buildSparkValues(err, 14, 0.35)}};
  ++otherBuilds;
}

}  // namespace skorvel::command
