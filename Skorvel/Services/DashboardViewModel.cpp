#include "Skorvel/Services/DashboardViewModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TelemetryKeyIndex.h"
#include "Skorvel/Services/TextOrdering.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using A = TraceTelemetryAttributes;
using Kind = TelemetryAttributeValue::Kind;

// Slot lists of every key list the metrics read, resolved once. Each list has a presence bit, so a
// span or event that holds none of a list's keys costs one test instead of a lookup.
struct MetricKeys {
  using List = TelemetryKeyIndex::List;
  TelemetryKeyIndex index;
  List agentName, toolName, model, operation;
  List ttft, modelLoad, queue, e2e, promptEval, decode, tokensPerSecond;
  List gpu, footprint, kv, gflops, efficiency, memoryBound, computeBound, aneExecution;
  List hostOverheadMs, hostOverheadUs;
  // The three memory keys read one at a time before the footprint; the list only tracks presence.
  List memoryKeys;
  int processMemoryPeak = -1, memoryPeak = -1, rss = -1;
  int openClawGateway = -1, runtime = -1, openClawMode = -1, requestModel = -1, responseModel = -1;
  List observedRoute, requestedRoute, estimatedPrimaryRoute, captureMode, routeConfidence, probeStatus, probeSource;
  // Unions for presence tests only: every list collectHardwareTelemetry reads, and groups of it.
  List hardware, espresso, neuralEngine, routes;

  MetricKeys() {
    auto list = [&](std::span<const std::string> keys) { return index.addTrackedList(keys); };
    agentName = list(A::agentNameKeys);
    toolName = list(A::toolNameKeys);
    model = list(A::modelKeys);
    operation = list(A::operationNameKeys);
    ttft = list(A::ttftKeys);
    modelLoad = list(A::modelLoadLatencyKeys);
    queue = list(A::queueLatencyKeys);
    e2e = list(A::e2eLatencyKeys);
    promptEval = list(A::promptEvalLatencyKeys);
    decode = list(A::decodeLatencyKeys);
    tokensPerSecond = list(A::tokensPerSecondKeys);
    gpu = list(A::gpuOccupancyKeys);
    footprint = list(A::modelFootprintMBKeys);
    kv = list(A::kvUsagePercentKeys);
    gflops = list(A::espressoTotalGFlopsKeys);
    efficiency = list(A::espressoAverageEfficiencyKeys);
    memoryBound = list(A::espressoMemoryBoundOpsKeys);
    computeBound = list(A::espressoComputeBoundOpsKeys);
    aneExecution = list(A::aneHardwareExecutionTimeKeys);
    // The two host-overhead keys carry different units, so they are read one at a time.
    hostOverheadMs = list(std::vector<std::string>{A::aneHostOverheadKeys[0]});
    hostOverheadUs = list(std::vector<std::string>{A::aneHostOverheadKeys[1]});
    memoryKeys = list(std::vector<std::string>{"zolva.process.memory_peak_mb", "process.memory.peak_mb", "zolva.hw.rss_mb"});
    processMemoryPeak = memoryKeys.slots[0];
    memoryPeak = memoryKeys.slots[1];
    rss = memoryKeys.slots[2];
    observedRoute = list(A::routeObservedKeys);
    requestedRoute = list(A::routeRequestedKeys);
    estimatedPrimaryRoute = list(A::routeEstimatedPrimaryKeys);
    captureMode = list(A::routeCaptureModeKeys);
    routeConfidence = list(A::routeConfidenceKeys);
    probeStatus = list(A::aneProbeStatusKeys);
    probeSource = list(A::aneProbeSourceKeys);
    auto one = [&](const std::string& key) { return index.addList(std::vector<std::string>{key}).front(); };
    openClawGateway = one("zolva.openclaw.gateway");
    runtime = one(TraceRuntimeClassifier::runtimeSignalKeys[0]);
    openClawMode = one("zolva.openclaw.mode");
    requestModel = one(TraceRuntimeClassifier::modelSignalKeys[0]);
    responseModel = one(TraceRuntimeClassifier::modelSignalKeys[1]);
    auto unite = [](List& into, std::initializer_list<const List*> lists) {
      into.presence = 0;
      for (const List* l : lists) into.presence |= l->presence;
    };
    unite(espresso, {&gflops, &efficiency, &memoryBound, &computeBound});
    unite(neuralEngine, {&aneExecution, &hostOverheadMs, &hostOverheadUs});
    unite(routes, {&observedRoute, &requestedRoute, &estimatedPrimaryRoute, &captureMode, &routeConfidence,
                   &probeStatus, &probeSource});
    unite(hardware, {&gpu, &footprint, &kv, &memoryKeys, &espresso, &neuralEngine, &routes});
  }
};

const MetricKeys& metricKeys() {
  static const MetricKeys keys;
  return keys;
}

// A number as the whole text denotes it (no surrounding blanks allowed); negatives and NaN included.
std::optional<double> attributeToDouble(const TelemetryAttributeValue* value) {
  if (!value) return std::nullopt;
  switch (value->kind()) {
    case Kind::string: {
      const std::string& text = *value->asString();
      if (text.empty() || TraceTelemetryAttributes::trimmed(text).size() != text.size()) return std::nullopt;
      return A::parseNumberText(text);
    }
    case Kind::intValue: return static_cast<double>(*value->asInt());
    case Kind::doubleValue: return *value->asDouble();
    default: return std::nullopt;
  }
}

void raise(double& peak, double value) {
  if (!std::isnan(value) && peak <= value) peak = value;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                       : std::numeric_limits<std::int64_t>::min();
  return out;
}

struct Hardware {
  double gpu = 0, memory = 0, footprint = 0, kv = 0, gflops = 0;
  std::int64_t memoryBound = 0, computeBound = 0;
  std::vector<double> efficiency, aneExecution, hostOverhead;
  std::vector<std::string> observedRoute, requestedRoute, estimatedPrimaryRoute, captureMode, routeConfidence,
      probeStatus, probeSource;
};

void collectHardwareTelemetry(const MetricKeys& k, const TelemetryKeyIndex::Values& v, Hardware& h,
                              std::string& scratch) {
  if (v.empty() || !v.mayHave(k.hardware)) return;
  if (auto gpu = v.number(k.gpu)) raise(h.gpu, *gpu <= 1 ? *gpu * 100 : *gpu);

  const std::optional<double> footprint = v.number(k.footprint);
  std::optional<double> memory;
  if (v.mayHave(k.memoryKeys)) {
    memory = attributeToDouble(v[k.processMemoryPeak]);
    if (!memory) memory = attributeToDouble(v[k.memoryPeak]);
    if (!memory) memory = attributeToDouble(v[k.rss]);
  }
  if (!memory) memory = footprint;
  if (memory) raise(h.memory, *memory);

  if (footprint) raise(h.footprint, *footprint);
  if (auto kv = v.number(k.kv)) raise(h.kv, *kv);
  // Groups of keys that usually come together or not at all are tested as one first.
  if (v.mayHave(k.espresso)) {
    if (auto gflops = v.number(k.gflops)) raise(h.gflops, *gflops);
    if (auto efficiency = v.number(k.efficiency)) h.efficiency.push_back(*efficiency);
    h.memoryBound = saturatingAdd(h.memoryBound, v.integer(k.memoryBound).value_or(0));
    h.computeBound = saturatingAdd(h.computeBound, v.integer(k.computeBound).value_or(0));
  }
  if (v.mayHave(k.neuralEngine)) {
    if (auto ns = v.number(k.aneExecution)) h.aneExecution.push_back(std::max(*ns / 1'000'000, 0.0) / 1000);
    std::optional<double> overheadMs = v.number(k.hostOverheadMs);
    if (!overheadMs) {
      if (auto us = v.number(k.hostOverheadUs)) overheadMs = *us / 1000;
    }
    if (overheadMs) h.hostOverhead.push_back(std::max(*overheadMs, 0.0) / 1000);
  }
  if (!v.mayHave(k.routes)) return;

  auto text = [&](const TelemetryKeyIndex::List& list, std::vector<std::string>& into) {
    if (auto t = v.text(list, scratch)) into.emplace_back(*t);
  };
  text(k.observedRoute, h.observedRoute);
  text(k.requestedRoute, h.requestedRoute);
  text(k.estimatedPrimaryRoute, h.estimatedPrimaryRoute);
  text(k.captureMode, h.captureMode);
  text(k.routeConfidence, h.routeConfidence);
  text(k.probeStatus, h.probeStatus);
  text(k.probeSource, h.probeSource);
}

struct Percentiles {
  double p50 = 0, p95 = 0, p99 = 0;
};

double interpolate(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const double pos = static_cast<double>(sorted.size() - 1) * p;
  const auto lo = static_cast<std::size_t>(pos);
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  const double fraction = pos - static_cast<double>(lo);
  // Skipping equal neighbours keeps an infinite value from turning into NaN.
  if (fraction == 0 || sorted[hi] == sorted[lo]) return sorted[lo];
  return sorted[lo] + fraction * (sorted[hi] - sorted[lo]);
}

// NaN sorts last, so a corrupted value never breaks the ordering the sort relies on. Without NaN
// the comparison answers as `<` does, so the plain sort makes the same moves, only faster.
void sortValues(std::vector<double>& values) {
  if (std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
    std::sort(values.begin(), values.end());
    return;
  }
  std::sort(values.begin(), values.end(), [](double a, double b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
}

Percentiles percentiles(std::vector<double>& values) {
  sortValues(values);
  return {interpolate(values, 0.5), interpolate(values, 0.95), interpolate(values, 0.99)};
}

// Spans live in separate heap blocks (attribute array, key texts, events), so walking many spans
// waits on memory rather than on work. Four spans ahead the arrays are requested, two spans ahead
// (when those arrays have arrived) the key texts and event attribute arrays they point to.
void prefetchArrays(const TelemetrySpan& span) {
  const auto items = span.attributes.storage();
  const char* begin = reinterpret_cast<const char*>(items.data());
  const char* end = reinterpret_cast<const char*>(items.data() + items.size());
  for (const char* p = begin; p < end; p += 64) __builtin_prefetch(p);
  if (!span.events.empty()) __builtin_prefetch(span.events.data());
}

void prefetchTargets(const TelemetrySpan& span) {
  for (const auto& item : span.attributes.storage()) __builtin_prefetch(item.first.data());
  for (const TelemetrySpan::Event& event : span.events) {
    __builtin_prefetch(event.name.data());
    if (!event.attributes.empty()) __builtin_prefetch(event.attributes.storage().data());
  }
}

// Event kinds depend only on the event name and the attribute keys, and events repeat a handful of
// shapes, so each (key layout, name) is classified once. Names are views into the traces.
class EventKindsMemo {
public:
  ZolvaTelemetryClassifier::EventKinds classify(std::uint64_t layoutStamp, std::string_view name,
                                                const zolva::tracekit::TelemetryAttributes& attributes) {
    Entry& e = entries_[(layoutStamp * 0x9E3779B97F4A7C15ull ^ name.size()) % entries_.size()];
    if (e.used && e.layoutStamp == layoutStamp && e.name == name) return e.kinds;
    e = Entry{true, layoutStamp, name, ZolvaTelemetryClassifier::classify(name, attributes)};
    return e.kinds;
  }

private:
  struct Entry {
    bool used = false;
    std::uint64_t layoutStamp = 0;
    std::string_view name;
    ZolvaTelemetryClassifier::EventKinds kinds;
  };
  std::array<Entry, 64> entries_{};
};

// A set of names that keeps views into the traces where it can and owns the rest.
class NameSet {
public:
  void insert(std::string_view name, bool stable) {
    if (names_.contains(name)) return;
    if (!stable) name = owned_.emplace_back(name);
    names_.insert(name);
  }
  std::int64_t size() const { return static_cast<std::int64_t>(names_.size()); }

private:
  std::unordered_set<std::string_view> names_;
  std::deque<std::string> owned_;
};

}  // namespace

double DashboardViewModel::percentile(std::vector<double>& values, double p) {
  sortValues(values);
  return interpolate(values, p);
}

std::optional<std::string> DashboardViewModel::dominantDisplayValue(const std::vector<std::string>& values) {
  struct Entry {
    std::size_t count = 0;
    const std::string* label = nullptr;
  };
  std::unordered_map<std::string, Entry> entries;
  // Values repeat a lot, so each distinct text is trimmed and lower-cased once. Keys still enter
  // `entries` in the order of their first occurrence, as if every value were looked up there.
  std::unordered_map<std::string_view, Entry*> seen;
  for (const std::string& value : values) {
    auto [at, isNew] = seen.try_emplace(value, nullptr);
    if (isNew) {
      const std::string_view trimmed = TraceTelemetryAttributes::trimmed(value);
      if (!trimmed.empty()) at->second = &entries[platform::foundation::lowercased(trimmed)];
    }
    Entry* e = at->second;
    if (!e) continue;
    if (!e->label) e->label = &value;
    ++e->count;
  }
  const Entry* best = nullptr;
  for (const auto& [key, entry] : entries) {
    if (!best || entry.count > best->count ||
        (entry.count == best->count && caseInsensitiveLess(*entry.label, *best->label))) {
      best = &entry;
    }
  }
  if (!best) return std::nullopt;
  return *best->label;
}

DashboardMetrics DashboardViewModel::compute(std::span<const Trace> traces) {
  const MetricKeys& k = metricKeys();
  DashboardMetrics m;
  for (TraceRuntimeFilter runtime : TraceRuntimeFilters::allCases) m.runtimeCounts[runtime] = 0;

  m.totalTraces = static_cast<std::int64_t>(traces.size());
  std::vector<double> durations;
  durations.reserve(traces.size());
  std::int64_t errors = 0;
  double durationSum = 0;
  for (const Trace& trace : traces) {
    m.totalSpans += static_cast<std::int64_t>(trace.spanCount());
    durations.push_back(trace.duration());
    durationSum += trace.duration();
    if (trace.hasError()) ++errors;
  }
  if (!traces.empty()) {
    m.averageDuration = durationSum / static_cast<double>(traces.size());
    m.errorRate = static_cast<double>(errors) / static_cast<double>(traces.size());
  }

  NameSet agents, tools, models;
  std::vector<double> ttft, modelLoad, queue, e2e, promptEval, decode, tokensPerSecond;
  Hardware hardware;
  TelemetryKeyIndex::Values values(k.index);
  TelemetryKeyIndex::Layouts spanLayouts;
  TelemetryKeyIndex::Layouts eventLayouts;
  EventKindsMemo eventKinds;
  std::string scratch;
  std::string operationScratch;

  auto latency = [&](const TelemetryKeyIndex::List& list, std::vector<double>& into) {
    if (auto v = values.number(list)) into.push_back(std::max(*v, 0.0) / 1000);
  };

  for (const Trace& trace : traces) {
    TraceRuntimeScan runtimeScan(trace.id());
    const std::vector<TelemetrySpan>& spans = trace.spanVector();
    for (std::size_t spanIndex = 0; spanIndex < spans.size(); ++spanIndex) {
      const TelemetrySpan& span = spans[spanIndex];
      if (spanIndex + 4 < spans.size()) prefetchArrays(spans[spanIndex + 4]);
      if (spanIndex + 2 < spans.size()) prefetchTargets(spans[spanIndex + 2]);
      values.fill(span.attributes, spanLayouts);
      if (!values.empty()) {
        runtimeScan.observe(values[k.openClawGateway], values[k.runtime], values[k.openClawMode], values[k.requestModel],
                            values[k.responseModel]);
      }

      // Names read from string values point into the trace, which outlives this call; texts made
      // from other values live in `scratch` and must be copied.
      auto stable = [&](std::string_view v) {
        return v.data() < scratch.data() || v.data() >= scratch.data() + scratch.size();
      };
      // The operation name is read only for spans without an agent or tool name, and then once.
      std::optional<std::optional<std::string_view>> operation;
      auto operationName = [&] {
        if (!operation) operation = values.text(k.operation, operationScratch);
        return *operation;
      };
      if (auto agent = values.text(k.agentName, scratch)) {
        agents.insert(*agent, stable(*agent));
      } else if (A::isAgentSpan(span, operationName())) {
        agents.insert(A::fallbackAgentName(span), false);
      }
      if (auto tool = values.text(k.toolName, scratch)) {
        tools.insert(*tool, stable(*tool));
        ++m.toolCallCount;
      } else if (A::isToolSpan(span, operationName())) {
        tools.insert(A::fallbackToolName(span), false);
        ++m.toolCallCount;
      }
      if (auto model = values.text(k.model, scratch)) models.insert(*model, stable(*model));

      latency(k.ttft, ttft);
      latency(k.modelLoad, modelLoad);
      latency(k.queue, queue);
      latency(k.e2e, e2e);
      latency(k.promptEval, promptEval);
      latency(k.decode, decode);
      if (auto v = values.number(k.tokensPerSecond)) tokensPerSecond.push_back(*v);

      collectHardwareTelemetry(k, values, hardware, scratch);

      for (const TelemetrySpan::Event& event : span.events) {
        ++m.totalEventCount;
        if (event.name == "zolva.anomaly.stalled_token") ++m.stalledTokenCount;
        const std::uint64_t layout = values.fill(event.attributes, eventLayouts);
        const auto kinds = eventKinds.classify(layout, event.name, event.attributes);
        if (kinds.recommendation) ++m.recommendationCount;
        if (kinds.anomaly) ++m.anomalyCount;
        if (kinds.hardware) ++m.hardwareTelemetryEventCount;
        collectHardwareTelemetry(k, values, hardware, scratch);
      }
    }
    ++m.runtimeCounts[runtimeScan.result()];
  }

  m.uniqueAgents = agents.size();
  m.uniqueTools = tools.size();
  m.uniqueModels = models.size();

  auto store = [](std::vector<double>& list, double& p50, double& p95, double& p99) {
    const Percentiles p = percentiles(list);
    p50 = p.p50;
    p95 = p.p95;
    p99 = p.p99;
  };
  store(durations, m.p50Duration, m.p95Duration, m.p99Duration);
  store(ttft, m.ttftP50, m.ttftP95, m.ttftP99);
  store(modelLoad, m.modelLoadP50, m.modelLoadP95, m.modelLoadP99);
  store(queue, m.queueP50, m.queueP95, m.queueP99);
  store(e2e, m.e2eP50, m.e2eP95, m.e2eP99);

  // Pairing is by position before the lists are sorted for their percentiles.
  {
    const std::size_t n = std::min(promptEval.size(), decode.size());
    double p = 0, d = 0;
    for (std::size_t i = 0; i < n; ++i) {
      p += promptEval[i];
      d += decode[i];
    }
    m.promptDecodeSplit = (p + d > 0) ? p / (p + d) : 0;
  }
  store(promptEval, m.promptEvalP50, m.promptEvalP95, m.promptEvalP99);
  store(decode, m.decodeP50, m.decodeP95, m.decodeP99);
  store(tokensPerSecond, m.tokensPerSecondP50, m.tokensPerSecondP95, m.tokensPerSecondP99);

  m.stalledTokenRate = static_cast<double>(m.stalledTokenCount) / static_cast<double>(std::max<std::int64_t>(m.totalSpans, 1));

  m.peakGPUPercent = hardware.gpu;
  m.peakMemoryMB = hardware.memory;
  m.peakModelFootprintMB = hardware.footprint;
  m.peakKVUsagePercent = hardware.kv;
  m.espressoPeakGFLOPS = hardware.gflops;
  if (!hardware.efficiency.empty()) {
    double sum = 0;
    for (double e : hardware.efficiency) sum += e;
    m.espressoAverageEfficiency = sum / static_cast<double>(hardware.efficiency.size());
  }
  m.espressoMemoryBoundOpsTotal = hardware.memoryBound;
  m.espressoComputeBoundOpsTotal = hardware.computeBound;
  store(hardware.aneExecution, m.aneHardwareExecutionP50, m.aneHardwareExecutionP95, m.aneHardwareExecutionP99);
  store(hardware.hostOverhead, m.aneHostOverheadP50, m.aneHostOverheadP95, m.aneHostOverheadP99);
  m.dominantObservedRoute = dominantDisplayValue(hardware.observedRoute);
  m.dominantRequestedRoute = dominantDisplayValue(hardware.requestedRoute);
  m.dominantEstimatedPrimaryRoute = dominantDisplayValue(hardware.estimatedPrimaryRoute);
  m.dominantCaptureMode = dominantDisplayValue(hardware.captureMode);
  m.dominantRouteConfidence = dominantDisplayValue(hardware.routeConfidence);
  m.dominantProbeStatus = dominantDisplayValue(hardware.probeStatus);
  m.dominantProbeSource = dominantDisplayValue(hardware.probeSource);
  return m;
}

}  // namespace skorvel
