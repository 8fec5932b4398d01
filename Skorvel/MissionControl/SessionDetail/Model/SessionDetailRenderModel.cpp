/*
 * Derives what the session detail shows from one session and the fleet metrics. make runs the
 * whole sequence: it fixes the trace start and duration, finds the root and the first failure, and
 * then hands spans to the helpers. The helpers work with offsets in seconds from the trace start
 * and divide by the duration D, which make keeps at 0.0001 or more. The first failure must be
 * known before the milestones are built, and the root ids before the error pattern.
 */
#include "Skorvel/MissionControl/SessionDetail/Model/SessionDetailRenderModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>

#include "Skorvel/MissionControl/FleetModel/MissionControlViewModel.h"
#include "Skorvel/MissionControl/SessionDetail/Model/SessionDetailFormat.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using Format = SessionDetailFormat;
using Spans = std::span<const tk::TelemetrySpan* const>;

namespace {

constexpr SessionDetailTint kCyan{0x22D3EE}, kAmber{0xF5A524}, kCritical{0xFF4747};

// Matches "decode" anywhere in the name, case-sensitively. The phases and the decode rate both use
// this test, so they agree on which spans count.
bool isDecode(const tk::TelemetrySpan& s) { return s.name.find("decode") != std::string::npos; }

// "37 ms" of seconds, or "—" for a figure without a whole count.
std::string msText(double seconds) {
  auto n = Format::wholeNumber(seconds * 1000);
  return n ? std::to_string(*n) + " ms" : std::string(Format::emDash);
}

// The same figure as msText without the space, used for the milestone labels.
std::string msTight(double seconds) {
  auto n = Format::wholeNumber(seconds * 1000);
  return n ? std::to_string(*n) + "ms" : std::string(Format::emDash);
}

// Spans that start at the same time keep their given order, because only a strictly earlier start
// replaces the best one. A null excluded set rules nothing out; the result is null when no error
// is left.
const tk::TelemetrySpan* earliestError(Spans spans, const std::set<tk::TelemetrySpanId>* excluded) {
  const tk::TelemetrySpan* best = nullptr;
  for (const auto* s : spans) {
    if (!s->status.isError()) continue;
    if (excluded && excluded->contains(s->spanId)) continue;
    if (!best || s->startTime < best->startTime) best = s;
  }
  return best;
}

}  // namespace

// Splits the trace at three boundaries a <= b <= c: end of prompt, start of decoding, end of
// decoding. With D 2, decoding from 0.5 to 1.8 and no "tokenizer.encode" span, a is min(0.1, 0.5)
// = 0.1, b is 0.5 and c is 1.8, which gives shares of 0.05, 0.2, 0.65 and 0.1.
std::vector<TracePhase> SessionDetailRenderModel::phasesOf(Spans spans, double traceStart, double D, const SessionSummary& session) {
  std::optional<double> decodeStart, decodeEnd;
  for (const auto* s : spans) {
    if (!isDecode(*s)) continue;
    const double start = s->startTime - traceStart, end = s->endTime - traceStart;
    decodeStart = decodeStart ? std::min(*decodeStart, start) : start;
    decodeEnd = decodeEnd ? std::max(*decodeEnd, end) : end;
  }
  // Without decode spans the session's own TTFT marks the start of decoding, and decoding is taken
  // to run to the end of the trace.
  const double ttftEnd = decodeStart ? *decodeStart : session.ttft.value_or(0);
  const double decodeStop = decodeEnd ? *decodeEnd : D;
  std::optional<double> promptEnd;
  for (const auto* s : spans)
    if (s->name == "tokenizer.encode") {
      promptEnd = s->endTime - traceStart;
      break;
    }
  const double a = std::max(promptEnd.value_or(std::min(0.05 * D, ttftEnd)), 0.0);
  // Each boundary is held at or after the one before, so overlapping or out-of-order spans can't
  // produce a negative TTFT or decode length.
  const double b = std::max(ttftEnd, a);
  const double c = std::max(decodeStop, b);
  auto phase = [D](std::string label, double length, double shown, SessionDetailTint tint) {
    // A phase gets at least 0.04 of the width even when it is empty, so the four shares can add up
    // to more than 1. The label shows the real time.
    return TracePhase{std::move(label), std::max(length / D, 0.04), msText(shown), tint};
  };
  return {phase("PROMPT", a, a, kCyan), phase("TTFT", b - a, b - a, kAmber),
          phase("DECODE", c - b, c - b, session.errorCount > 0 ? kCritical : kCyan),
          phase("POSTPROC", D - c, std::max(D - c, 0.0), SessionDetailTint{0x22D3EE, 0.7})};
}

// Counts the spans that touch each of n equal bins. A span adds 1 at its first bin and subtracts 1
// just past its last, and a running sum turns these marks into counts, so long spans cost no more
// than short ones. With D 10 and n 5, a span from 3 to 7 marks +1 at bin 1 and -1 at bin 4, and so
// counts in bins 1, 2 and 3.
std::vector<ActivityBin> SessionDetailRenderModel::activityBinsOf(Spans spans, double traceStart, double D, std::int64_t n) {
  // The negated comparison also turns away a NaN duration.
  if (n <= 0 || !(D > 0)) return {};
  const double w = D / double(n);
  const auto un = static_cast<std::size_t>(n);
  // The extra slot takes the closing mark of spans that reach the last bin, where last equals n.
  std::vector<std::int64_t> active(un + 1, 0), errors(un + 1, 0), errorStarts(un, 0);
  auto clampBin = [n](double v) { return static_cast<std::size_t>(std::clamp<double>(std::floor(v), 0, double(n - 1))); };
  for (const auto* span : spans) {
    const double s = span->startTime - traceStart, e = span->endTime - traceStart;
    if (!(s < D && e > 0)) continue;
    const double start = std::max(s, 0.0);
    // A span with no length, or one that ends before it starts, is given a tiny length so that it
    // still shows in the bin where it starts.
    double end = s < e ? std::min(e, D) : std::min(s + 0.000001, D);
    if (end < start) end = start;
    const std::size_t first = clampBin(start / w);
    // Rounding up makes the end exclusive: a span that ends exactly on a bin edge doesn't count in
    // the next bin.
    std::size_t last = static_cast<std::size_t>(std::min<double>(std::ceil(end / w), double(n)));
    last = std::max(last, first + 1);
    ++active[first];
    --active[last];
    if (span->status.isError()) {
      ++errors[first];
      --errors[last];
      // An error that began before the trace start is active in the first bin but isn't counted as
      // starting there.
      if (s >= 0) ++errorStarts[clampBin(s / w)];
    }
  }
  std::vector<ActivityBin> bins;
  bins.reserve(un);
  std::int64_t runActive = 0, runErrors = 0;
  for (std::size_t i = 0; i < un; ++i) {
    runActive += active[i];
    runErrors += errors[i];
    bins.push_back({w * double(i), runActive, runErrors, errorStarts[i]});
  }
  return bins;
}

// Positions are fractions of the duration, held within 0 to 1 so that a marker stays on the
// timeline; the label keeps the unclamped time.
std::vector<Milestone> SessionDetailRenderModel::milestonesOf(const SessionSummary& session, double D,
                                                              std::optional<double> failure) {
  std::vector<Milestone> out;
  if (!(D > 0)) return out;
  if (session.ttft) out.push_back({std::clamp(*session.ttft / D, 0.0, 1.0), "TTFT", msTight(*session.ttft), kAmber});
  if (failure) out.push_back({std::clamp(*failure / D, 0.0, 1.0), "FAIL", msTight(*failure), kCritical});
  return out;
}

// Generates n repeatable values around m: a slow sine wave of up to 8 percent plus noise of width
// j. With j 0.45 the noise factor runs from 0.775 to 1.225. The same text gives the same series,
// and no value falls below 1.
std::vector<double> SessionDetailRenderModel::seedSeries(std::string_view text, double m, double j, std::int64_t n) {
  std::uint32_t seed = 0;
  for (unsigned char c : text) seed += c;
  // The state must not be zero, because the shifts and xors below would then yield zero forever.
  // Setting the lowest bit covers empty text too.
  seed |= 1u;
  std::uint64_t state = seed;
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint64_t p = state ^ (state << 13);
    const std::uint64_t q = p ^ (p >> 7);
    state = q ^ (q << 17);
    // The noise uses the low 16 bits of the value before its last mixing step, scaled to 0 to 1.
    // Taking them from state instead would change every series.
    const double u = double(q & 0xFFFF) / 65535.0;
    const double v = m * (std::sin((double(i) / 32.0) * std::numbers::pi * 1.6) * 0.08 + ((u - 0.5) * j + 1));
    out.push_back(std::max(v, 1.0));
  }
  return out;
}

// Counts failed spans by start window and by error kind. Root spans are left out, so only failures
// below the root are counted.
SessionErrorPattern SessionDetailRenderModel::errorPatternOf(Spans spans, const std::set<tk::TelemetrySpanId>& rootIDs,
                                                             double traceStart, double D) {
  SessionErrorPattern out;
  constexpr std::size_t n = SessionErrorPattern::windowCount;
  const double w = D / double(n);
  std::map<std::string, std::int64_t> kinds;
  std::vector<std::string> order;
  for (const auto* s : spans) {
    if (!s->status.isError() || rootIDs.contains(s->spanId)) continue;
    ++out.failedSpans;
    // Truncated toward zero, then held inside the windows: early starts count in the first,
    // late ones in the last.
    const double q = (s->startTime - traceStart) / w;
    const double t = std::isfinite(q) ? std::clamp(std::trunc(q), 0.0, double(n - 1)) : 0;
    ++out.startCounts[std::size_t(t)];
    auto it = s->attributes.find("error.kind");
    // A missing kind, or one that isn't text, is counted under "unknown".
    const std::string kind = it != s->attributes.end() && it->second.asString() ? *it->second.asString() : "unknown";
    if (!kinds.contains(kind)) order.push_back(kind);
    ++kinds[kind];
  }
  // Most frequent first. The sort is stable, so kinds with equal counts stay in the order in which
  // they were first seen.
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return kinds[a] > kinds[b]; });
  out.kinds.reserve(order.size());
  for (auto& k : order) {
    // The count is read before the name is moved away, because the lookup still needs the name.
    const std::int64_t c = kinds[k];
    out.kinds.emplace_back(std::move(k), c);
  }
  return out;
}

// Builds the incidents this trace would raise on its own and returns the fleet incidents with the
// same ids. This works only as long as buildIncidents gives an incident the same id for one trace
// as for the whole fleet.
std::vector<Incident> SessionDetailRenderModel::incidentsOf(const SessionSummary& session, std::span<const Incident> active) {
  if (active.empty()) return {};
  const tk::Trace traces[] = {session.trace};
  const MissionControlViewModel::DeviceInfo devices[] = {MissionControlViewModel::extractDeviceInfo(session.trace)};
  std::set<std::string> keys;
  for (const auto& own : MissionControlViewModel::buildIncidents(traces, devices)) keys.insert(own.id);
  std::vector<Incident> out;
  for (const auto& incident : active)
    if (keys.contains(incident.id)) out.push_back(incident);
  return out;
}

SessionDetailRenderModel SessionDetailRenderModel::make(const SessionSummary& session, const MissionControlMetrics& metrics,
                                                        std::span<const NotableSession> notable,
                                                        std::span<const SessionSummary> allSessions) {
  SessionDetailRenderModel m;
  const tk::Trace& trace = session.trace;
  m.trace = trace;
  const auto ordered = trace.orderedSpans();
  m.spans.reserve(ordered.size());
  for (const auto& s : ordered) m.spans.push_back(&s);
  m.traceStart = trace.startTime();
  // Very short, negative and non-finite durations all become 0.0001, so the divisions by D below
  // stay finite.
  m.traceDuration = trace.duration() <= 0.0001 || !std::isfinite(trace.duration()) ? 0.0001 : trace.duration();
  const double D = m.traceDuration;

  const auto roots = trace.rootSpans();
  m.rootSpan = !roots.empty() ? &roots.front() : (m.spans.empty() ? nullptr : m.spans.front());

  std::set<tk::TelemetrySpanId> rootIDs;
  for (const auto& r : roots) rootIDs.insert(r.spanId);
  // Failures below the root come first; a root's own error is used only when no other span failed.
  m.firstFailureSpan = earliestError(m.spans, &rootIDs);
  if (!m.firstFailureSpan) m.firstFailureSpan = earliestError(m.spans, nullptr);

  m.matchedIncidents = incidentsOf(session, metrics.activeIncidents);

  for (const auto& other : allSessions)
    if (other.id() != session.id() && (other.runtime == session.runtime || other.deviceName == session.deviceName))
      m.relatedSessions.push_back(other);
  // Sorting has to come before the cut, so that the newest related sessions are the ones kept.
  std::stable_sort(m.relatedSessions.begin(), m.relatedSessions.end(),
                   [](const SessionSummary& a, const SessionSummary& b) { return a.timestamp > b.timestamp; });
  if (m.relatedSessions.size() > relatedLimit) m.relatedSessions.erase(m.relatedSessions.begin() + relatedLimit, m.relatedSessions.end());

  for (const auto& r : metrics.runtimeBreakdown)
    if (r.runtime == session.runtime) {
      m.runtimeStats = r;
      break;
    }

  m.activityBins = activityBinsOf(m.spans, m.traceStart, D, binCount);
  // A bin counts every span that touches it, so two short spans that follow each other within one
  // bin give a peak of 2.
  for (const auto& b : m.activityBins) m.peakConcurrency = std::max(m.peakConcurrency, b.count);

  if (m.firstFailureSpan) {
    m.firstFailureOffset = m.firstFailureSpan->startTime - m.traceStart;
    auto n = Format::wholeNumber(*m.firstFailureOffset * 1000);
    m.firstFailureLabel = n ? "+" + std::to_string(*n) + " ms" : std::string(Format::emDash);
  }

  std::int64_t decodeSpans = 0;
  for (const auto* s : m.spans) decodeSpans += isDecode(*s) ? 1 : 0;
  // Each decode span counts as one token, and the rate is taken over the whole trace, not just the
  // decode phase: 120 spans in 4 seconds give "30 tok/s".
  if (decodeSpans > 0 && D > 0) m.decodeRateLabel = Format::fixed(double(decodeSpans) / D, 0) + " tok/s";

  m.phases = phasesOf(m.spans, m.traceStart, D, session);
  m.milestones = milestonesOf(session, D, m.firstFailureOffset);

  if (!m.spans.empty()) {
    double sum = 0, longest = 0;
    bool first = true;
    for (const auto* s : m.spans) {
      const double d = s->endTime - s->startTime;
      sum += d;
      // The first duration seeds the maximum, so the result is a real span length even if all of
      // them are negative.
      longest = first ? d : std::max(longest, d);
      first = false;
    }
    m.avgSpanMs = sum / double(m.spans.size()) * 1000;
    m.maxSpanMs = longest * 1000;
    m.maxSpanIsCritical = *m.maxSpanMs >= 1000;
  }

  std::unordered_set<std::string_view> names;
  for (const auto* s : m.spans) names.insert(s->name);
  m.uniqueSpanNames = static_cast<std::int64_t>(names.size());

  m.spanAttributesLists = SpanAttributeRows(trace);
  if (m.rootSpan) m.attributesList = m.spanAttributesLists.rows(m.rootSpan->spanId);
  m.errorPattern = errorPatternOf(m.spans, rootIDs, m.traceStart, D);

  // The prompt and output of the session: the root span first, then every other span in order.
  auto firstText = [&](const TraceTelemetryAttributes::KeyList& keys) -> std::optional<std::string> {
    if (m.rootSpan)
      if (auto t = TraceTelemetryAttributes::stringValue(m.rootSpan->attributes, keys)) return t;
    for (const auto* s : m.spans)
      if (s != m.rootSpan)
        if (auto t = TraceTelemetryAttributes::stringValue(s->attributes, keys)) return t;
    return std::nullopt;
  };
  m.contextPromptText = firstText(TraceTelemetryAttributes::promptTextKeys);
  m.contextOutputText = firstText(TraceTelemetryAttributes::completionTextKeys);

  for (const auto& n : notable)
    if (n.id() == session.id()) {
      m.matchedNotable = n;
      break;
    }

  m.hardwareSummary = SessionHardwareSummary::build(m.spans, session.errorCount);

  if (m.runtimeStats) {
    // These samples are generated around the runtime's p50 in milliseconds, not measured. Seeding
    // by trace id gives the same series each time the session is opened.
    m.fleetTTFTSamples = seedSeries(trace.id(), m.runtimeStats->ttftP50 * 1000, 0.45, 32);
    m.fleetE2ESamples = seedSeries(trace.id(), m.runtimeStats->e2eP50 * 1000, 0.55, 32);
  }
  return m;
}

// One default-built model shared by all callers, created on the first call and kept until the
// program ends.
const std::shared_ptr<const SessionDetailRenderModel>& SessionDetailRenderModel::placeholder() {
  static const std::shared_ptr<const SessionDetailRenderModel> model = std::make_shared<const SessionDetailRenderModel>();
  return model;
}

}  // namespace skorvel
