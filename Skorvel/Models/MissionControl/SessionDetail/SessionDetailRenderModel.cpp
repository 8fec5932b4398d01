#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailRenderModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>

#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "Skorvel/Models/MissionControl/SessionDetail/AttributeKeyScan.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Services/GenAIMessages.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using Format = SessionDetailFormat;
using Spans = std::span<const tk::TelemetrySpan* const>;

namespace {

constexpr SessionDetailTint kCyan{0x22D3EE}, kAmber{0xF5A524}, kCritical{0xFF4747};

bool isDecode(const tk::TelemetrySpan& s) { return s.name.find("decode") != std::string::npos; }

// "37 ms" of seconds, or "—" for a figure without a whole count.
std::string msText(double seconds) {
  auto n = Format::wholeNumber(seconds * 1000);
  return n ? std::to_string(*n) + " ms" : std::string(Format::emDash);
}

std::string msTight(double seconds) {
  auto n = Format::wholeNumber(seconds * 1000);
  return n ? std::to_string(*n) + "ms" : std::string(Format::emDash);
}

}  // namespace

namespace {

// The figures below are gathered span by span, so that make() reads each span once for all of
// them; the static steps run the same accumulators over a pass of their own.

// The decode spans' extent, their count and the end of the first "tokenizer.encode" span.
class PhaseBounds {
 public:
  explicit PhaseBounds(double traceStart) : traceStart_(traceStart) {}
  void add(const tk::TelemetrySpan& s) {
    if (isDecode(s)) {
      ++decodeSpans_;
      const double start = s.startTime - traceStart_, end = s.endTime - traceStart_;
      decodeStart_ = decodeStart_ ? std::min(*decodeStart_, start) : start;
      decodeEnd_ = decodeEnd_ ? std::max(*decodeEnd_, end) : end;
    }
    if (!promptEnd_ && s.name == "tokenizer.encode") promptEnd_ = s.endTime - traceStart_;
  }
  std::int64_t decodeSpans() const { return decodeSpans_; }
  std::vector<TracePhase> phases(double D, const SessionSummary& session) const {
    auto phase = [D](std::string label, double length, double shown, SessionDetailTint tint) {
      return TracePhase{std::move(label), std::max(length / D, 0.04), msText(shown), tint};
    };
    const std::optional<double> firstToken = decodeStart_ ? decodeStart_ : session.ttft;
    if (!firstToken) {
      // Without a first token nothing tells where the prompt gave way to decoding, so there is
      // no time to first token and no decode phase to draw; only a measured prompt is shown.
      if (!promptEnd_) return {};
      const double a = std::max(*promptEnd_, 0.0);
      return {phase("PROMPT", a, a, kCyan)};
    }
    const double ttftEnd = *firstToken;
    const double decodeStop = decodeEnd_ ? *decodeEnd_ : D;
    const double a = std::max(promptEnd_.value_or(std::min(0.05 * D, ttftEnd)), 0.0);
    const double b = std::max(ttftEnd, a);
    const double c = std::max(decodeStop, b);
    return {phase("PROMPT", a, a, kCyan), phase("TTFT", b - a, b - a, kAmber),
            phase("DECODE", c - b, c - b, session.errorCount > 0 ? kCritical : kCyan),
            phase("POSTPROC", D - c, std::max(D - c, 0.0), SessionDetailTint{0x22D3EE, 0.7})};
  }

 private:
  double traceStart_;
  std::optional<double> decodeStart_, decodeEnd_, promptEnd_;
  std::int64_t decodeSpans_ = 0;
};

// The activity bins' difference arrays; nothing is counted for no bins or no duration.
class ActivityCounter {
 public:
  ActivityCounter(double traceStart, double D, std::int64_t n) : traceStart_(traceStart), D_(D), n_(n) {
    if (n <= 0 || !(D > 0)) return;
    w_ = D / double(n);
    const auto un = static_cast<std::size_t>(n);
    active_.assign(un + 1, 0), errors_.assign(un + 1, 0), errorStarts_.assign(un, 0);
  }
  void add(const tk::TelemetrySpan& span) {
    if (errorStarts_.empty()) return;
    const double s = span.startTime - traceStart_, e = span.endTime - traceStart_;
    if (!(s < D_ && e > 0)) return;
    const double start = std::max(s, 0.0);
    double end = s < e ? std::min(e, D_) : std::min(s + 0.000001, D_);
    if (end < start) end = start;
    const std::size_t first = bin(start / w_);
    std::size_t last = static_cast<std::size_t>(std::min<double>(std::ceil(end / w_), double(n_)));
    last = std::max(last, first + 1);
    ++active_[first];
    --active_[last];
    if (span.status.isError()) {
      ++errors_[first];
      --errors_[last];
      if (s >= 0) ++errorStarts_[bin(s / w_)];
    }
  }
  std::vector<ActivityBin> bins() const {
    std::vector<ActivityBin> bins;
    bins.reserve(errorStarts_.size());
    std::int64_t runActive = 0, runErrors = 0;
    for (std::size_t i = 0; i < errorStarts_.size(); ++i) {
      runActive += active_[i];
      runErrors += errors_[i];
      bins.push_back({w_ * double(i), runActive, runErrors, errorStarts_[i]});
    }
    return bins;
  }

 private:
  std::size_t bin(double v) const { return static_cast<std::size_t>(std::clamp<double>(std::floor(v), 0, double(n_ - 1))); }
  double traceStart_, D_, w_ = 0;
  std::int64_t n_;
  std::vector<std::int64_t> active_, errors_, errorStarts_;
};

// Failed spans below the root: their start windows and error kinds.
class ErrorPatternCounter {
 public:
  ErrorPatternCounter(const std::set<tk::TelemetrySpanId>& rootIDs, double traceStart, double D)
      : rootIDs_(rootIDs), traceStart_(traceStart), w_(D / double(SessionErrorPattern::windowCount)) {}
  void add(const tk::TelemetrySpan& s) {
    if (!s.status.isError() || rootIDs_.contains(s.spanId)) return;
    constexpr std::size_t n = SessionErrorPattern::windowCount;
    ++out_.failedSpans;
    // Truncated toward zero, then held inside the windows: early starts count in the first,
    // late ones in the last.
    const double q = (s.startTime - traceStart_) / w_;
    const double t = std::isfinite(q) ? std::clamp(std::trunc(q), 0.0, double(n - 1)) : 0;
    ++out_.startCounts[std::size_t(t)];
    auto it = s.attributes.find("error.kind");
    const std::string kind = it != s.attributes.end() && it->second.asString() ? it->second.asString()->str() : std::string("unknown");
    if (!kinds_.contains(kind)) order_.push_back(kind);
    ++kinds_[kind];
  }
  SessionErrorPattern finish() {
    std::stable_sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) { return kinds_[a] > kinds_[b]; });
    SessionErrorPattern out = out_;
    out.kinds.reserve(order_.size());
    for (auto& k : order_) {
      const std::int64_t c = kinds_[k];
      out.kinds.emplace_back(std::move(k), c);
    }
    return out;
  }

 private:
  const std::set<tk::TelemetrySpanId>& rootIDs_;
  double traceStart_, w_;
  SessionErrorPattern out_;
  std::map<std::string, std::int64_t> kinds_;
  std::vector<std::string> order_;
};

}  // namespace

std::vector<TracePhase> SessionDetailRenderModel::phasesOf(Spans spans, double traceStart, double D, const SessionSummary& session) {
  PhaseBounds bounds(traceStart);
  for (const auto* s : spans) bounds.add(*s);
  return bounds.phases(D, session);
}

std::vector<ActivityBin> SessionDetailRenderModel::activityBinsOf(Spans spans, double traceStart, double D, std::int64_t n) {
  ActivityCounter counter(traceStart, D, n);
  for (const auto* s : spans) counter.add(*s);
  return counter.bins();
}

std::vector<Milestone> SessionDetailRenderModel::milestonesOf(const SessionSummary& session, double D,
                                                              std::optional<double> failure) {
  std::vector<Milestone> out;
  if (!(D > 0)) return out;
  if (session.ttft) out.push_back({std::clamp(*session.ttft / D, 0.0, 1.0), "TTFT", msTight(*session.ttft), kAmber});
  if (failure) out.push_back({std::clamp(*failure / D, 0.0, 1.0), "FAIL", msTight(*failure), kCritical});
  return out;
}

std::vector<double> SessionDetailRenderModel::seedSeries(std::string_view text, double m, double j, std::int64_t n) {
  std::uint32_t seed = 0;
  for (unsigned char c : text) seed += c;
  seed |= 1u;
  std::uint64_t state = seed;
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint64_t p = state ^ (state << 13);
    const std::uint64_t q = p ^ (p >> 7);
    state = q ^ (q << 17);
    const double u = double(q & 0xFFFF) / 65535.0;
    const double v = m * (std::sin((double(i) / 32.0) * std::numbers::pi * 1.6) * 0.08 + ((u - 0.5) * j + 1));
    out.push_back(std::max(v, 1.0));
  }
  return out;
}

SessionErrorPattern SessionDetailRenderModel::errorPatternOf(Spans spans, const std::set<tk::TelemetrySpanId>& rootIDs,
                                                             double traceStart, double D) {
  ErrorPatternCounter counter(rootIDs, traceStart, D);
  for (const auto* s : spans) counter.add(*s);
  return counter.finish();
}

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
  m.traceDuration = trace.duration() <= 0.0001 || !std::isfinite(trace.duration()) ? 0.0001 : trace.duration();
  const double D = m.traceDuration;

  const auto roots = trace.rootSpans();
  m.rootSpan = !roots.empty() ? &roots.front() : (m.spans.empty() ? nullptr : m.spans.front());

  std::set<tk::TelemetrySpanId> rootIDs;
  for (const auto& r : roots) rootIDs.insert(r.spanId);

  // One pass over the spans for every figure that needs no other: a trace of many spans does not
  // fit in the cache, so every further pass would read them from memory again. Each span's
  // attributes are scanned once for the hardware summary; the prompt comes from the spans'
  // messages, read only until it is found.
  AttributeKeyScan scan;
  SessionHardwareSummaryBuilder hardware(scan);
  const tk::TelemetrySpan* firstChildFailure = nullptr;
  const tk::TelemetrySpan* firstFailure = nullptr;
  PhaseBounds phases(m.traceStart);
  ActivityCounter activity(m.traceStart, D, binCount);
  ErrorPatternCounter errors(rootIDs, m.traceStart, D);
  double durationSum = 0, longest = 0;
  std::unordered_set<std::string_view> names;
  std::size_t readForPrompt = 0;  // the spans before this one had their messages read
  for (std::size_t i = 0; i < m.spans.size(); ++i) {
    const tk::TelemetrySpan& s = *m.spans[i];
    if (s.status.isError()) {
      if (!firstFailure || s.startTime < firstFailure->startTime) firstFailure = &s;
      if ((!firstChildFailure || s.startTime < firstChildFailure->startTime) && !rootIDs.contains(s.spanId)) firstChildFailure = &s;
    }
    phases.add(s);
    activity.add(s);
    errors.add(s);
    const double d = s.endTime - s.startTime;
    durationSum += d;
    longest = i == 0 ? d : std::max(longest, d);
    names.insert(s.name);
    scan.scan(s.attributes);
    hardware.add();
    // What the user asked: the last user message of the first model call that has one. The
    // replies met on the way are kept, so that no span's messages are read twice.
    if (!m.contextPromptText) {
      const auto messages = GenAIMessageReader::read(s);
      m.contextPromptText = messages.lastUserText();
      if (auto reply = messages.lastOutputText()) m.contextOutputText = std::move(reply);
      readForPrompt = i + 1;
    }
  }
  // What the session answered: the last reply of the last model call that has one, looked for
  // from the end among the spans not read yet.
  for (std::size_t i = m.spans.size(); i > readForPrompt; --i) {
    if (auto reply = GenAIMessageReader::read(*m.spans[i - 1]).lastOutputText()) {
      m.contextOutputText = std::move(reply);
      break;
    }
  }
  m.hardwareSummary = hardware.finish(session.errorCount);
  m.firstFailureSpan = firstChildFailure ? firstChildFailure : firstFailure;

  m.matchedIncidents = incidentsOf(session, metrics.activeIncidents);

  for (const auto& other : allSessions)
    if (other.id() != session.id() && (other.runtime == session.runtime || other.deviceName == session.deviceName))
      m.relatedSessions.push_back(other);
  std::stable_sort(m.relatedSessions.begin(), m.relatedSessions.end(),
                   [](const SessionSummary& a, const SessionSummary& b) { return a.timestamp > b.timestamp; });
  if (m.relatedSessions.size() > relatedLimit) m.relatedSessions.erase(m.relatedSessions.begin() + relatedLimit, m.relatedSessions.end());

  for (const auto& r : metrics.runtimeBreakdown)
    if (r.runtime == session.runtime) {
      m.runtimeStats = r;
      break;
    }

  m.activityBins = activity.bins();
  for (const auto& b : m.activityBins) m.peakConcurrency = std::max(m.peakConcurrency, b.count);

  if (m.firstFailureSpan) {
    m.firstFailureOffset = m.firstFailureSpan->startTime - m.traceStart;
    auto n = Format::wholeNumber(*m.firstFailureOffset * 1000);
    m.firstFailureLabel = n ? "+" + std::to_string(*n) + " ms" : std::string(Format::emDash);
  }

  if (const std::int64_t decodeSpans = phases.decodeSpans(); decodeSpans > 0 && D > 0)
    m.decodeRateLabel = Format::fixed(double(decodeSpans) / D, 0) + " tok/s";

  m.phases = phases.phases(D, session);
  m.milestones = milestonesOf(session, D, m.firstFailureOffset);

  if (!m.spans.empty()) {
    m.avgSpanMs = durationSum / double(m.spans.size()) * 1000;
    m.maxSpanMs = longest * 1000;
    m.maxSpanIsCritical = *m.maxSpanMs >= 1000;
  }

  m.uniqueSpanNames = static_cast<std::int64_t>(names.size());

  m.spanAttributesLists = SpanAttributeRows(trace);
  if (m.rootSpan) m.attributesList = m.spanAttributesLists.rows(m.rootSpan->spanId);
  m.errorPattern = errors.finish();

  for (const auto& n : notable)
    if (n.id() == session.id()) {
      m.matchedNotable = n;
      break;
    }


  // A fleet median that has no samples has no spread to draw either.
  if (m.runtimeStats && m.runtimeStats->ttftP50)
    m.fleetTTFTSamples = seedSeries(trace.id(), *m.runtimeStats->ttftP50 * 1000, 0.45, 32);
  if (m.runtimeStats && m.runtimeStats->e2eP50)
    m.fleetE2ESamples = seedSeries(trace.id(), *m.runtimeStats->e2eP50 * 1000, 0.55, 32);
  return m;
}

const std::shared_ptr<const SessionDetailRenderModel>& SessionDetailRenderModel::placeholder() {
  static const std::shared_ptr<const SessionDetailRenderModel> model = std::make_shared<const SessionDetailRenderModel>();
  return model;
}

}  // namespace skorvel
