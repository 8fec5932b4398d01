#include "Skorvel/Services/DashboardViewModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Concurrency/ForkJoin.h"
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
  int openClawGateway = -1, runtime = -1, openClawMode = -1, provider = -1, system = -1, requestModel = -1,
      responseModel = -1;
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
    provider = one(TraceRuntimeClassifier::providerSignalKeys[0]);
    system = one(TraceRuntimeClassifier::providerSignalKeys[1]);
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
      const std::string_view text = *value->asString();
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

// A peak over part of the values: the last one comparing equal to their maximum, none for no
// values. Raising a running peak with it, part after part, ends where raising it with every value
// in turn would, zero signs included.
void raise(std::optional<double>& peak, double value) {
  if (!std::isnan(value) && (!peak || *peak <= value)) peak = value;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                       : std::numeric_limits<std::int64_t>::min();
  return out;
}

// What dominantDisplayValue reads of a list of values: each trimmed, lower-cased key with its count
// and the first value that had it, in the order keys first appear. Gathered part by part and
// joined in order, it holds what one pass over all the values would.
class DisplayValueTally {
public:
  void add(std::string_view value) {
    auto at = seen_.find(value);
    if (at == seen_.end()) {
      // Values repeat a lot, so each distinct text is trimmed and lower-cased once.
      const std::string_view own = texts_.emplace_back(value);
      std::size_t index = none;
      const std::string_view trimmed = TraceTelemetryAttributes::trimmed(own);
      if (!trimmed.empty()) index = entryFor(platform::foundation::lowercased(trimmed), own);
      at = seen_.emplace(own, index).first;
    }
    if (at->second != none) ++entries_[at->second].count;
  }

  void addAll(const DisplayValueTally& later) {
    for (const Entry& e : later.entries_) entries_[entryFor(e.key, e.label)].count += e.count;
  }

  std::optional<std::string> dominant() const {
    // Keys enter the map in the order they first appeared, as they would one value at a time, so
    // that equal counts with labels equal but for case end the way they always have.
    struct Count {
      std::size_t count = 0;
      const std::string* label = nullptr;
    };
    std::unordered_map<std::string, Count> counts;
    for (const Entry& e : entries_) counts[e.key] = Count{e.count, &e.label};
    const Count* best = nullptr;
    for (const auto& [key, entry] : counts) {
      if (!best || entry.count > best->count ||
          (entry.count == best->count && caseInsensitiveLess(*entry.label, *best->label))) {
        best = &entry;
      }
    }
    if (!best) return std::nullopt;
    return *best->label;
  }

private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  struct Entry {
    std::string key;
    std::string label;
    std::size_t count = 0;
  };

  std::size_t entryFor(std::string key, std::string_view label) {
    auto [at, isNew] = byKey_.try_emplace(key, entries_.size());
    if (isNew) entries_.push_back(Entry{std::move(key), std::string(label), 0});
    return at->second;
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> byKey_;
  std::unordered_map<std::string_view, std::size_t> seen_;  // distinct texts: entry or none (blank)
  std::deque<std::string> texts_;
};

struct Hardware {
  std::optional<double> gpu, memory, footprint, kv, gflops;
  // Saturating sums depend on the order of their terms, so the terms are kept and added at the end.
  std::vector<std::int64_t> memoryBound, computeBound;
  std::vector<double> efficiency, aneExecution, hostOverhead;
  DisplayValueTally observedRoute, requestedRoute, estimatedPrimaryRoute, captureMode, routeConfidence, probeStatus,
      probeSource;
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
    if (auto ops = v.integer(k.memoryBound); ops && *ops != 0) h.memoryBound.push_back(*ops);
    if (auto ops = v.integer(k.computeBound); ops && *ops != 0) h.computeBound.push_back(*ops);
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

  auto text = [&](const TelemetryKeyIndex::List& list, DisplayValueTally& into) {
    if (auto t = v.text(list, scratch)) into.add(*t);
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

// The percentiles read two neighbouring ranks each, so selecting those ranks is enough where it
// gives the numbers a full sort would: without NaN and negative zero, values that compare equal
// have the same bits, so any order that puts the right values at those ranks reads the same.
Percentiles percentiles(std::vector<double>& values) {
  const bool plain = std::none_of(values.begin(), values.end(),
                                  [](double v) { return std::isnan(v) || (v == 0 && std::signbit(v)); });
  if (!plain) {
    sortValues(values);
    return {interpolate(values, 0.5), interpolate(values, 0.95), interpolate(values, 0.99)};
  }
  if (values.empty()) return {};
  std::size_t settled = 0;  // ranks below this are final; the rest are no smaller than them
  auto select = [&](double p) {
    const double pos = static_cast<double>(values.size() - 1) * p;
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    const double fraction = pos - static_cast<double>(lo);
    const auto begin = values.begin();
    if (lo >= settled) std::nth_element(begin + static_cast<std::ptrdiff_t>(settled),
                                        begin + static_cast<std::ptrdiff_t>(lo), values.end());
    settled = lo + 1;
    const double low = values[lo];
    if (fraction == 0 || hi == lo) return low;
    const double high = *std::min_element(begin + static_cast<std::ptrdiff_t>(hi), values.end());
    if (high == low) return low;
    return low + fraction * (high - low);
  };
  Percentiles out;
  out.p50 = select(0.5);
  out.p95 = select(0.95);
  out.p99 = select(0.99);
  return out;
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
  /// The names of `other`, which must outlive this set.
  void insertAll(const NameSet& other) {
    for (std::string_view name : other.names_) names_.insert(name);
  }

private:
  std::unordered_set<std::string_view> names_;
  std::deque<std::string> owned_;
};

// What a run of consecutive traces contributes, in their order: counts, peaks, and value lists
// whose sums and percentiles are taken once all runs are joined.
struct Tally {
  std::int64_t toolCalls = 0, events = 0, stalledTokens = 0, recommendations = 0, anomalies = 0, hardwareEvents = 0;
  std::map<TraceRuntimeFilter, std::int64_t> runtimes;  // of the traces wholly in this run
  // Runtime scans of the traces this run holds only part of, to be continued by the next runs.
  std::vector<std::pair<std::size_t, TraceRuntimeScan>> partScans;
  NameSet agents, tools, models;
  std::vector<double> ttft, modelLoad, queue, e2e, promptEval, decode, tokensPerSecond;
  Hardware hardware;
};

// Spans [begin, end) of the trace at `trace`.
struct Segment {
  std::size_t trace = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

void tally(std::span<const Trace> traces, std::span<const Segment> segments, Tally& t) {
  const MetricKeys& k = metricKeys();
  TelemetryKeyIndex::Values values(k.index);
  TelemetryKeyIndex::Layouts spanLayouts;
  TelemetryKeyIndex::Layouts eventLayouts;
  EventKindsMemo eventKinds;
  TraceRuntimeTextMemo runtimeTexts;
  std::string scratch;
  std::string operationScratch;

  auto latency = [&](const TelemetryKeyIndex::List& list, std::vector<double>& into) {
    if (auto v = values.number(list)) into.push_back(std::max(*v, 0.0) / 1000);
  };

  for (const Segment& segment : segments) {
    const Trace& trace = traces[segment.trace];
    TraceRuntimeScan runtimeScan(segment.begin == 0 ? std::string_view(trace.id()) : std::string_view(), runtimeTexts);
    const std::vector<TelemetrySpan>& spans = trace.spanVector();
    for (std::size_t spanIndex = segment.begin; spanIndex < segment.end; ++spanIndex) {
      const TelemetrySpan& span = spans[spanIndex];
      if (spanIndex + 4 < segment.end) prefetchArrays(spans[spanIndex + 4]);
      if (spanIndex + 2 < segment.end) prefetchTargets(spans[spanIndex + 2]);
      values.fill(span.attributes, spanLayouts);
      if (!values.empty()) {
        runtimeScan.observe({.openClawGateway = values[k.openClawGateway],
                             .runtime = values[k.runtime],
                             .openClawMode = values[k.openClawMode],
                             .providers = {values[k.provider], values[k.system]},
                             .requestModel = values[k.requestModel],
                             .responseModel = values[k.responseModel]});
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
        t.agents.insert(*agent, stable(*agent));
      } else if (A::isAgentSpan(span, operationName())) {
        t.agents.insert(A::fallbackAgentName(span), false);
      }
      if (auto tool = values.text(k.toolName, scratch)) {
        t.tools.insert(*tool, stable(*tool));
        ++t.toolCalls;
      } else if (A::isToolSpan(span, operationName())) {
        t.tools.insert(A::fallbackToolName(span), false);
        ++t.toolCalls;
      }
      if (auto model = values.text(k.model, scratch)) t.models.insert(*model, stable(*model));

      latency(k.ttft, t.ttft);
      latency(k.modelLoad, t.modelLoad);
      latency(k.queue, t.queue);
      latency(k.e2e, t.e2e);
      latency(k.promptEval, t.promptEval);
      latency(k.decode, t.decode);
      if (auto v = values.number(k.tokensPerSecond)) t.tokensPerSecond.push_back(*v);

      collectHardwareTelemetry(k, values, t.hardware, scratch);

      for (const TelemetrySpan::Event& event : span.events) {
        ++t.events;
        if (event.name == "zolva.anomaly.stalled_token") ++t.stalledTokens;
        const std::uint64_t layout = values.fill(event.attributes, eventLayouts);
        const auto kinds = eventKinds.classify(layout, event.name, event.attributes);
        if (kinds.recommendation) ++t.recommendations;
        if (kinds.anomaly) ++t.anomalies;
        if (kinds.hardware) ++t.hardwareEvents;
        collectHardwareTelemetry(k, values, t.hardware, scratch);
      }
    }
    if (segment.begin == 0 && segment.end == spans.size()) {
      ++t.runtimes[runtimeScan.result()];
    } else {
      t.partScans.emplace_back(segment.trace, runtimeScan);
    }
  }
}

// The runtimes of traces split over runs, their part scans continued in run order.
void countSplitTraces(std::vector<Tally>& tallies, std::map<TraceRuntimeFilter, std::int64_t>& runtimes) {
  std::optional<std::pair<std::size_t, TraceRuntimeScan>> open;
  for (Tally& t : tallies) {
    for (auto& [trace, scan] : t.partScans) {
      if (open && open->first == trace) {
        open->second.append(scan);
        continue;
      }
      if (open) ++runtimes[open->second.result()];
      open.emplace(trace, scan);
    }
  }
  if (open) ++runtimes[open->second.result()];
}

template <class T>
void append(std::vector<T>& into, std::vector<T>& from) {
  if (into.empty() && into.capacity() < from.size()) {
    into = std::move(from);
    return;
  }
  into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

void raise(std::optional<double>& peak, const std::optional<double>& part) {
  if (part) raise(peak, *part);
}

// Appends a later run to an earlier one: the result is the tally of both runs taken as one, but for
// the lists that take percentiles, which joinList joins on its own.
void join(Tally& into, Tally& later) {
  into.toolCalls += later.toolCalls;
  into.events += later.events;
  into.stalledTokens += later.stalledTokens;
  into.recommendations += later.recommendations;
  into.anomalies += later.anomalies;
  into.hardwareEvents += later.hardwareEvents;
  for (const auto& [runtime, count] : later.runtimes) into.runtimes[runtime] += count;
  into.agents.insertAll(later.agents);
  into.tools.insertAll(later.tools);
  into.models.insertAll(later.models);
  Hardware& h = into.hardware;
  Hardware& l = later.hardware;
  raise(h.gpu, l.gpu);
  raise(h.memory, l.memory);
  raise(h.footprint, l.footprint);
  raise(h.kv, l.kv);
  raise(h.gflops, l.gflops);
  append(h.memoryBound, l.memoryBound);
  append(h.computeBound, l.computeBound);
  append(h.efficiency, l.efficiency);
  for (auto list : {&Hardware::observedRoute, &Hardware::requestedRoute, &Hardware::estimatedPrimaryRoute,
                    &Hardware::captureMode, &Hardware::routeConfidence, &Hardware::probeStatus, &Hardware::probeSource}) {
    (h.*list).addAll(l.*list);
  }
}

// One percentile list of all tallies, in their order, in the first one's list.
template <class ListOf>
std::vector<double>& joinList(std::vector<Tally>& tallies, ListOf list) {
  std::vector<double>& into = list(tallies.front());
  std::size_t total = 0;
  for (Tally& t : tallies) total += list(t).size();
  into.reserve(total);
  for (std::size_t i = 1; i < tallies.size(); ++i) append(into, list(tallies[i]));
  return into;
}

// Runs of consecutive spans of about equal counts, a few per thread so uneven runs even out. Traces
// much longer than a run are cut into parts of their own.
std::vector<std::vector<Segment>> splitIntoRuns(std::span<const Trace> traces, std::size_t totalSpans,
                                                std::size_t runCount) {
  std::vector<std::vector<Segment>> runs;
  const std::size_t target = std::max<std::size_t>(totalSpans / std::max<std::size_t>(runCount, 1), 1);
  std::vector<Segment> current;
  std::size_t spans = 0;
  auto flush = [&] {
    if (!current.empty()) runs.push_back(std::move(current));
    current.clear();
    spans = 0;
  };
  for (std::size_t i = 0; i < traces.size(); ++i) {
    const std::size_t n = traces[i].spanCount();
    if (n >= 2 * target) {
      flush();
      const std::size_t parts = (n + target - 1) / target;
      for (std::size_t p = 0; p < parts; ++p) runs.push_back({Segment{i, n * p / parts, n * (p + 1) / parts}});
      continue;
    }
    current.push_back(Segment{i, 0, n});
    spans += n;
    if (spans >= target) flush();
  }
  flush();
  return runs;
}

}  // namespace

double DashboardViewModel::percentile(std::vector<double>& values, double p) {
  sortValues(values);
  return interpolate(values, p);
}

std::optional<std::string> DashboardViewModel::dominantDisplayValue(const std::vector<std::string>& values) {
  DisplayValueTally tally;
  for (const std::string& value : values) tally.add(value);
  return tally.dominant();
}

DashboardMetrics DashboardViewModel::compute(std::span<const Trace> traces) { return compute(traces, ComputeOptions{}); }

DashboardMetrics DashboardViewModel::compute(std::span<const Trace> traces, const ComputeOptions& options) {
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

  // Runs of traces are tallied apart and joined in trace order, which gives the same figures as one
  // pass over all of them; small inputs stay on the calling thread.
  const auto totalSpans = static_cast<std::size_t>(m.totalSpans);
  std::size_t threads = options.threads != 0 ? options.threads : platform::concurrency::WorkerPool::shared().threadCount();
  if (totalSpans == 0 || totalSpans < options.minimumSpans) threads = 1;
  std::vector<Tally> tallies;
  if (threads <= 1) {
    std::vector<Segment> all;
    all.reserve(traces.size());
    for (std::size_t i = 0; i < traces.size(); ++i) all.push_back(Segment{i, 0, traces[i].spanCount()});
    tallies.resize(1);
    tally(traces, all, tallies.front());
  } else {
    const auto runs = splitIntoRuns(traces, totalSpans, threads * 4);
    tallies.resize(runs.size());
    platform::concurrency::forkJoin(runs.size(), threads - 1,
                                    [&](std::size_t i) { tally(traces, runs[i], tallies[i]); });
  }

  // Each percentile list is joined and ranked as a job of its own, alongside one job joining the rest.
  auto store = [](std::vector<double>& list, double& p50, double& p95, double& p99) {
    const Percentiles p = percentiles(list);
    p50 = p.p50;
    p95 = p.p95;
    p99 = p.p99;
  };
  std::vector<std::function<void()>> ranking;
  auto rank = [&](auto list, double& p50, double& p95, double& p99) {
    ranking.push_back([&tallies, list, &p50, &p95, &p99, &store] { store(joinList(tallies, list), p50, p95, p99); });
  };
  ranking.push_back([&] { store(durations, m.p50Duration, m.p95Duration, m.p99Duration); });
  rank([](Tally& t) -> auto& { return t.ttft; }, m.ttftP50, m.ttftP95, m.ttftP99);
  rank([](Tally& t) -> auto& { return t.modelLoad; }, m.modelLoadP50, m.modelLoadP95, m.modelLoadP99);
  rank([](Tally& t) -> auto& { return t.queue; }, m.queueP50, m.queueP95, m.queueP99);
  rank([](Tally& t) -> auto& { return t.e2e; }, m.e2eP50, m.e2eP95, m.e2eP99);
  rank([](Tally& t) -> auto& { return t.tokensPerSecond; }, m.tokensPerSecondP50, m.tokensPerSecondP95,
       m.tokensPerSecondP99);
  rank([](Tally& t) -> auto& { return t.hardware.aneExecution; }, m.aneHardwareExecutionP50, m.aneHardwareExecutionP95,
       m.aneHardwareExecutionP99);
  rank([](Tally& t) -> auto& { return t.hardware.hostOverhead; }, m.aneHostOverheadP50, m.aneHostOverheadP95,
       m.aneHostOverheadP99);
  ranking.push_back([&] {
    std::vector<double>& promptEval = joinList(tallies, [](Tally& t) -> auto& { return t.promptEval; });
    std::vector<double>& decode = joinList(tallies, [](Tally& t) -> auto& { return t.decode; });
    // Pairing is by position before the lists are reordered for their percentiles.
    const std::size_t n = std::min(promptEval.size(), decode.size());
    double p = 0, d = 0;
    for (std::size_t i = 0; i < n; ++i) {
      p += promptEval[i];
      d += decode[i];
    }
    m.promptDecodeSplit = (p + d > 0) ? p / (p + d) : 0;
    store(promptEval, m.promptEvalP50, m.promptEvalP95, m.promptEvalP99);
    store(decode, m.decodeP50, m.decodeP95, m.decodeP99);
  });
  std::map<TraceRuntimeFilter, std::int64_t> splitTraceRuntimes;
  ranking.push_back([&] {
    countSplitTraces(tallies, splitTraceRuntimes);
    for (std::size_t i = 1; i < tallies.size(); ++i) join(tallies.front(), tallies[i]);
  });
  std::reverse(ranking.begin(), ranking.end());  // the longest job first
  platform::concurrency::forkJoin(ranking.size(), threads - 1, [&](std::size_t i) { ranking[i](); });
  Tally& t = tallies.front();

  m.toolCallCount = t.toolCalls;
  m.totalEventCount = t.events;
  m.stalledTokenCount = t.stalledTokens;
  m.recommendationCount = t.recommendations;
  m.anomalyCount = t.anomalies;
  m.hardwareTelemetryEventCount = t.hardwareEvents;
  for (const auto& [runtime, count] : t.runtimes) m.runtimeCounts[runtime] += count;
  for (const auto& [runtime, count] : splitTraceRuntimes) m.runtimeCounts[runtime] += count;
  m.uniqueAgents = t.agents.size();
  m.uniqueTools = t.tools.size();
  m.uniqueModels = t.models.size();

  m.stalledTokenRate = static_cast<double>(m.stalledTokenCount) / static_cast<double>(std::max<std::int64_t>(m.totalSpans, 1));

  Hardware& hardware = t.hardware;
  auto peak = [](const std::optional<double>& part) {
    double value = 0;
    if (part) raise(value, *part);
    return value;
  };
  m.peakGPUPercent = peak(hardware.gpu);
  m.peakMemoryMB = peak(hardware.memory);
  m.peakModelFootprintMB = peak(hardware.footprint);
  m.peakKVUsagePercent = peak(hardware.kv);
  m.espressoPeakGFLOPS = peak(hardware.gflops);
  if (!hardware.efficiency.empty()) {
    double sum = 0;
    for (double e : hardware.efficiency) sum += e;
    m.espressoAverageEfficiency = sum / static_cast<double>(hardware.efficiency.size());
  }
  for (std::int64_t ops : hardware.memoryBound) m.espressoMemoryBoundOpsTotal = saturatingAdd(m.espressoMemoryBoundOpsTotal, ops);
  for (std::int64_t ops : hardware.computeBound) m.espressoComputeBoundOpsTotal = saturatingAdd(m.espressoComputeBoundOpsTotal, ops);
  m.dominantObservedRoute = hardware.observedRoute.dominant();
  m.dominantRequestedRoute = hardware.requestedRoute.dominant();
  m.dominantEstimatedPrimaryRoute = hardware.estimatedPrimaryRoute.dominant();
  m.dominantCaptureMode = hardware.captureMode.dominant();
  m.dominantRouteConfidence = hardware.routeConfidence.dominant();
  m.dominantProbeStatus = hardware.probeStatus.dominant();
  m.dominantProbeSource = hardware.probeSource.dominant();
  return m;
}

}  // namespace skorvel
