#include "Skorvel/Models/MissionControl/Fleet/FleetFacts.h"

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetTextTable.h"
#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace skorvel::fleet {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;
using DeviceInfo = MissionControlViewModel::DeviceInfo;

namespace {

using Entry = FleetTextTable::Entry;

// The keys the engine reads, each with one slot, and the slot lists of its key lists.
struct Slots {
  std::vector<std::string_view> keys;
  std::vector<int> ttft, e2e, decode, agent, tool, model, gpu, footprint, kv, route, status;
  std::vector<int> memory;  // read by their own rule, key by key
  // What the runtime detection reads of a span.
  int gateway = 0, runtime = 0, mode = 0, requestModel = 0, responseModel = 0;
  std::vector<int> providers;
  // Device identity, in its lists' order: id (0-2), name (3-5), host name (6), the service that
  // names a device without a name key (7).
  std::vector<int> device;

  std::vector<int> add(std::span<const std::string> list) {
    std::vector<int> slots;
    for (const std::string& key : list) {
      auto it = std::find(keys.begin(), keys.end(), std::string_view(key));
      if (it == keys.end()) it = keys.insert(keys.end(), std::string_view(key));
      slots.push_back(static_cast<int>(it - keys.begin()));
    }
    return slots;
  }

  Slots() {
    ttft = add(Attr::ttftKeys);
    e2e = add(Attr::e2eLatencyKeys);
    decode = add(Attr::tokensPerSecondKeys);
    agent = add(Attr::agentNameKeys);
    tool = add(Attr::toolNameKeys);
    model = add(Attr::modelKeys);
    gpu = add(Attr::gpuOccupancyKeys);
    footprint = add(Attr::modelFootprintMBKeys);
    kv = add(Attr::kvUsagePercentKeys);
    route = add(Attr::routeObservedKeys);
    status = add(Attr::statusMessageKeys);
    memory = add(memoryKeys);
    gateway = add(std::span(&gatewayKey, 1))[0];
    runtime = add(TraceRuntimeClassifier::runtimeSignalKeys)[0];
    providers = add(TraceRuntimeClassifier::providerSignalKeys);
    mode = add(std::span(&modeKey, 1))[0];
    requestModel = add(TraceRuntimeClassifier::modelSignalKeys)[0];
    responseModel = add(TraceRuntimeClassifier::modelSignalKeys)[1];
    device = add(deviceKeys);
  }

  inline static const std::vector<std::string> memoryKeys{"zolva.process.memory_peak_mb", "process.memory.peak_mb",
                                                          "zolva.hw.rss_mb"};
  inline static const std::string gatewayKey = "zolva.openclaw.gateway";
  inline static const std::string modeKey = "zolva.openclaw.mode";
  inline static const std::vector<std::string> deviceKeys{"device.id", "host.id",   "service.instance.id",
                                                          "device.name", "host.name", "device.model.name",
                                                          "host.name", "service.name"};
};

const Slots& slots() {
  static const Slots instance;
  return instance;
}

// Bits of FleetTextTable::Entry::names.
constexpr std::uint8_t kAgentName = 1, kToolName = 2, kModelName = 4, kRouteKnown = 8, kRouteAne = 16,
                       kHintKnown = 32, kHint = 64;

// The values of one attribute map by slot, with the table entry of each string value.
class SlotValues {
 public:
  explicit SlotValues(std::size_t size) : values_(size, nullptr), entries_(size, nullptr) {}

  void clear() {
    for (int slot : touched_) {
      values_[static_cast<std::size_t>(slot)] = nullptr;
      entries_[static_cast<std::size_t>(slot)] = nullptr;
    }
    touched_.clear();
  }
  void set(int slot, const TelemetryAttributeValue* value, const Entry* entry) {
    if (!values_[static_cast<std::size_t>(slot)]) touched_.push_back(slot);
    values_[static_cast<std::size_t>(slot)] = value;
    entries_[static_cast<std::size_t>(slot)] = entry;
  }
  bool empty() const { return touched_.empty(); }
  const TelemetryAttributeValue* operator[](int slot) const { return values_[static_cast<std::size_t>(slot)]; }
  const Entry* entry(int slot) const { return entries_[static_cast<std::size_t>(slot)]; }

  [[gnu::always_inline]] std::optional<double> number(std::span<const int> slots) const {
    for (int slot : slots) {
      if (const auto* value = (*this)[slot]) {
        if (auto v = Attr::usableDouble(*value)) return v;
      }
    }
    return std::nullopt;
  }

  // The first usable text of the slots (as TelemetryKeyIndex::Values::text), with the entry of the
  // string value that gave it, if any.
  std::optional<std::string_view> text(std::span<const int> slots, FleetTextTable& table, std::string& scratch,
                                       const Entry** from = nullptr) const {
    for (int slot : slots) {
      const auto* value = (*this)[slot];
      if (!value) continue;
      if (const Entry* e = entry(slot)) {
        const std::string_view t = table.trimmed(*e);
        if (t.empty()) continue;
        if (from) *from = e;
        return t;
      }
      if (auto t = Attr::usableText(*value, scratch)) {
        if (from) *from = nullptr;
        return t;
      }
    }
    return std::nullopt;
  }

 private:
  std::vector<const TelemetryAttributeValue*> values_;
  std::vector<const Entry*> entries_;
  std::vector<int> touched_;
};

// A memory figure as the peak reads it: text parsed whole without trimming, ints and doubles as
// they are, negatives allowed; nothing for other kinds or unreadable text.
std::optional<double> rawMemoryValue(const TelemetryAttributeValue& value) {
  if (const auto* text = value.asString()) return platform::foundation::parseDouble(*text);
  if (const auto* i = value.asInt()) return static_cast<double>(*i);
  if (const auto* d = value.asDouble()) return *d;
  return std::nullopt;
}

std::optional<double> firstSeconds(const std::vector<double>& milliseconds) {
  if (milliseconds.empty()) return std::nullopt;
  return milliseconds.front() / 1000.0;
}

bool hasAnomaly(const Trace& trace) {
  for (const auto& span : trace.spans()) {
    for (const auto& event : span.events) {
      if (event.name.starts_with("zolva.anomaly") || ZolvaTelemetryClassifier::isExceptionEvent(event.name)) return true;
      // Keys are sorted, so keys with the prefix sit together from lower_bound on.
      auto it = event.attributes.lower_bound(std::string_view("zolva.anomaly."));
      if (it != event.attributes.end() && it->first.starts_with("zolva.anomaly.")) return true;
    }
  }
  return false;
}

int priority(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return 0;
    case NotableReason::Kind::thermal: return 1;
    case NotableReason::Kind::highLatency: return 2;
    case NotableReason::Kind::anomaly: return 3;
  }
  return 3;
}

std::optional<double> medianOf(std::vector<double> values) {
  return MissionControlViewModel::samplePercentile(std::move(values), 0.5);
}

std::optional<ErrorCategory> classifySearchable(std::string_view name, const TelemetryAttributes& attributes,
                                                const std::optional<std::string>& statusMessage) {
  ErrorWordCombiner words;
  words.add(scanPart(name));
  if (statusMessage) words.add(scanPart(*statusMessage));
  for (const auto& [key, value] : attributes) {
    words.add(scanPart(key));
    if (const auto* text = value.asString()) {
      words.add(scanPart(*text));
    } else if (value.asBool() || value.asInt() || value.asDouble()) {
      words.opaque();
    }
  }
  return words.result();
}

// The device identity lists (id, name, host name) in their order of precedence, over one span's
// slotted maps.
struct DeviceSearch {
  struct Found {
    bool done = false;
    std::string text;
  };
  Found found[4];
  int open = 4;

  // A usable text of a scalar value (list and set values have none here).
  static std::optional<std::string_view> usable(const TelemetryAttributeValue* value, const Entry* entry,
                                                FleetTextTable& table, std::string& scratch) {
    if (!value) return std::nullopt;
    if (entry) {
      const std::string_view t = table.trimmed(*entry);
      if (t.empty()) return std::nullopt;
      return t;
    }
    using Kind = TelemetryAttributeValue::Kind;
    const Kind kind = value->kind();
    if (kind != Kind::string && kind != Kind::boolValue && kind != Kind::intValue && kind != Kind::doubleValue) {
      return std::nullopt;
    }
    return Attr::usableText(*value, scratch);
  }

  void observe(const SlotValues& resource, const SlotValues& own, FleetTextTable& table, std::string& scratch) {
    const auto& keys = slots().device;
    const std::pair<int, int> lists[] = {{0, 3}, {3, 6}, {6, 7}, {7, 8}};
    for (int list = 0; list < 4; ++list) {
      if (found[list].done) continue;
      for (int k = lists[list].first; k < lists[list].second; ++k) {
        const int slot = keys[static_cast<std::size_t>(k)];
        auto text = usable(resource[slot], resource.entry(slot), table, scratch);
        if (!text) text = usable(own[slot], own.entry(slot), table, scratch);
        if (text) {
          found[list] = {true, std::string(*text)};
          --open;
          break;
        }
      }
    }
  }

  DeviceInfo result(const Trace& trace, TraceRuntimeFilter runtime) {
    DeviceInfo info;
    if (found[1].done) info.name = std::move(found[1].text);
    else if (found[3].done) info.name = std::move(found[3].text);
    else info.name = MissionControlViewModel::fallbackDeviceName(trace, runtime);
    if (found[2].done) info.hostName = std::move(found[2].text);
    info.id = found[0].done ? std::move(found[0].text) : info.name;
    return info;
  }
};

// Whether two maps hold the same elements in the same storage places: equal maps built alike, as
// the resource maps of one trace's spans are. A false answer only costs the caller a full read.
bool sameStoredMaps(const TelemetryAttributes& a, const TelemetryAttributes& b) {
  if (a.sharesStorageWith(b)) return true;
  const auto x = a.storage();
  const auto y = b.storage();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!(x.key(i) == y.key(i))) return false;
    const auto* s = x[i].second.asString();
    const auto* t = y[i].second.asString();
    if (s && t) {
      if (*s != *t) return false;
    } else if (!(x[i].second == y[i].second)) {
      return false;
    }
  }
  return true;
}

std::uint8_t categoryBit(ErrorCategory category) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(category));
}

}  // namespace

struct FactReader::State {
  FleetTextTable table{slots().keys};
  SlotValues own{slots().keys.size()};
  SlotValues resource{slots().keys.size()};
  ErrorWordCombiner ownWords;  // the span's own keys and values, in map order
  std::string scratch;
  // How the previous maps of each kind started, and the previous span and event names.
  using Guesses = FleetTextTable::Guesses;
  Guesses firstOwnKey, firstResourceKey, firstEventKey, spanNames, eventNames;

  // The entry of a map's key, guessing from the key before it, and teaching the guess.
  const Entry* keyEntry(std::string_view key, const Entry*& previous, Guesses& first) {
    Guesses& guesses = previous ? previous->nextKey : first;
    const Entry* entry = table.find(key, guesses);
    if (entry) guesses.remember(entry);
    previous = entry;
    return entry;
  }

  // The entry of a string value, guessing from the key's last values.
  const Entry* valueEntry(std::string_view text, const Entry* key) {
    if (!key) return table.find(text);
    const Entry* entry = table.find(text, key->lastValue);
    if (entry) key->lastValue.remember(entry);
    return entry;
  }

  PartScan nameScan(std::string_view name, Guesses& last) {
    const Entry* entry = table.find(name, last);
    if (!entry) return scanPart(name);
    last.remember(entry);
    return entry->scan;
  }

  // Fills `own` from a span's attributes; with `scanParts`, also tells whether any of its keys and
  // string values is thermal, and with `words` folds their scans in the order of the searchable
  // text into `ownWords`. Without `words` a value the engine reads by no key is only tested for
  // the thermal word, outside the table: a large run's values are mostly unique (ids, replies),
  // and the table would learn each once for nothing.
  bool fillOwn(const TelemetryAttributes& attributes, bool scanParts, bool words) {
    own.clear();
    ownWords = ErrorWordCombiner{};
    bool thermal = false;
    const Entry* previous = nullptr;
    for (const auto& [key, value] : attributes) {
      const std::string_view keyText = key;
      const Entry* k = keyEntry(keyText, previous, firstOwnKey);
      const bool slotted = k && k->slot >= 0;
      if (!scanParts) {
        if (slotted) own.set(k->slot, &value, nullptr);
        continue;
      }
      const PartScan keyScan = k ? k->scan : scanPart(keyText);
      thermal = thermal || keyScan.thermal;
      if (words) ownWords.add(keyScan);
      const Entry* v = nullptr;
      if (const auto* text = value.asString()) {
        if (words || slotted) {
          v = valueEntry(*text, k);
          const PartScan valueScan = v ? v->scan : scanPart(*text);
          thermal = thermal || valueScan.thermal;
          if (words) ownWords.add(valueScan);
        } else if (!thermal) {
          thermal = fleet_text::containsAsciiInsensitive(*text, "thermal");
        }
      } else if (words && (value.asBool() || value.asInt() || value.asDouble())) {
        ownWords.opaque();
      }
      if (slotted) own.set(k->slot, &value, v);
    }
    return thermal;
  }

  void fillResource(const TelemetryAttributes& attributes) {
    resource.clear();
    const Entry* previous = nullptr;
    for (const auto& [key, value] : attributes) {
      const Entry* k = keyEntry(std::string_view(key), previous, firstResourceKey);
      if (!k || k->slot < 0) continue;
      const auto* text = value.asString();
      resource.set(k->slot, &value, text ? valueEntry(*text, k) : nullptr);
    }
  }

  // The thermal test and the error word of one event.
  bool scanEvent(const TelemetrySpan::Event& event, ErrorWordCombiner& words) {
    PartScan part = nameScan(event.name, eventNames);
    bool thermal = part.thermal;
    words.add(part);
    const Entry* previous = nullptr;
    for (const auto& [key, value] : event.attributes) {
      const std::string_view keyText = key;
      const Entry* k = keyEntry(keyText, previous, firstEventKey);
      part = k ? k->scan : scanPart(keyText);
      thermal = thermal || part.thermal;
      words.add(part);
      if (const auto* text = value.asString()) {
        const Entry* v = valueEntry(*text, k);
        part = v ? v->scan : scanPart(*text);
        thermal = thermal || part.thermal;
        words.add(part);
      } else if (value.asBool() || value.asInt() || value.asDouble()) {
        words.opaque();
      }
    }
    return thermal;
  }

  // The value the runtime detection gets for a model slot: none when it is a string that gives no
  // runtime hint, which the detection would pass over anyway.
  const TelemetryAttributeValue* modelForRuntime(int slot) {
    const TelemetryAttributeValue* value = own[slot];
    const Entry* entry = own.entry(slot);
    if (!value || !entry) return value;
    if (!(entry->names & kHintKnown)) {
      TraceRuntimeScan probe("");
      probe.observe({.requestModel = value});
      table.mutableEntry(*entry).names |= kHintKnown | (probe.result() != TraceRuntimeFilter::other ? kHint : 0);
    }
    return (entry->names & kHint) ? value : nullptr;
  }

  void addName(std::set<std::string, std::less<>>& names, std::span<const int> slotList, std::uint8_t bit) {
    const Entry* from = nullptr;
    const auto name = own.text(slotList, table, scratch, &from);
    if (!name) return;
    if (from && (from->names & bit)) return;
    if (names.find(*name) == names.end()) names.emplace(*name);
    if (from) table.mutableEntry(*from).names |= bit;
  }

  bool aneRoute() {
    const Entry* from = nullptr;
    const auto route = own.text(slots().route, table, scratch, &from);
    if (!route) return false;
    if (!from) return fleet_text::containsAsciiInsensitive(*route, "ane");
    if (!(from->names & kRouteKnown)) {
      const bool ane = fleet_text::containsAsciiInsensitive(*route, "ane");
      table.mutableEntry(*from).names |= kRouteKnown | (ane ? kRouteAne : 0);
    }
    return from->names & kRouteAne;
  }
};

FactReader::FactReader() : state_(std::make_unique<State>()) {}
FactReader::~FactReader() = default;

TraceFacts FactReader::read(const Trace& trace, Accumulator* accumulator, bool signals) {
  const Slots& s = slots();
  State& st = *state_;
  TraceFacts facts;
  facts.trace = &trace;
  TraceRuntimeScan runtimeScan(trace.id());
  DeviceSearch device;
  const TelemetryAttributes* lastResource = nullptr;
  for (const auto& span : trace.spanVector()) {
    const bool anyOwn = !span.attributes.empty();
    const bool isError = span.status.isError();
    // The error words count only for an error or a span with events.
    const bool ownThermal = st.fillOwn(span.attributes, signals, isError || !span.events.empty());
    if (!st.own.empty()) {
      if (auto v = st.own.number(s.ttft)) facts.ttftMs.push_back(*v);
      if (auto v = st.own.number(s.e2e)) facts.e2eMs.push_back(*v);
      if (auto v = st.own.number(s.decode)) facts.tokensPerSecond.push_back(*v);
    }
    if (!signals) continue;

    if (anyOwn) {
      runtimeScan.observe({.openClawGateway = st.own[s.gateway],
                           .runtime = st.own[s.runtime],
                           .openClawMode = st.own[s.mode],
                           .providers = {st.own[s.providers[0]], st.own[s.providers[1]]},
                           .requestModel = st.modelForRuntime(s.requestModel),
                           .responseModel = st.modelForRuntime(s.responseModel)});
    }
    if (device.open > 0 && (anyOwn || !span.resource.attributes.empty())) {
      // A resource map equal to the one before has nothing new: the lists still open found no
      // usable value in it.
      if (!lastResource || !sameStoredMaps(*lastResource, span.resource.attributes)) {
        st.fillResource(span.resource.attributes);
        lastResource = &span.resource.attributes;
      } else {
        st.resource.clear();
      }
      device.observe(st.resource, st.own, st.table, st.scratch);
    }

    // The status message, scanned after the name and before the attributes, as the searchable
    // text joins them. A message read from a string value is viewed in the trace and may be kept
    // in the table; one spelled from another kind lives in scratch and is scanned on its own.
    std::optional<std::string> statusMessage;
    PartScan messageScan;
    bool hasMessage = false;
    if (!st.own.empty()) {
      const Entry* from = nullptr;
      if (auto message = st.own.text(s.status, st.table, st.scratch, &from)) {
        statusMessage = std::string(*message);
        messageScan = from ? st.table.scan(*message) : scanPart(*message);
        hasMessage = true;
      }
    }
    const PartScan nameScan = st.nameScan(span.name, st.spanNames);
    const bool thermal = nameScan.thermal || ownThermal;
    if (thermal) ++facts.thermalSpanCount;
    if (isError) ++facts.errorSpanCount;

    std::uint8_t categories = 0;
    if (isError || !span.events.empty()) {
      ErrorWordCombiner words;
      words.add(nameScan);
      if (hasMessage) words.add(messageScan);
      words.append(st.ownWords);
      if (auto category = words.result()) categories = categoryBit(*category);
    }
    for (const auto& event : span.events) {
      ErrorWordCombiner words;
      const bool eventThermal = st.scanEvent(event, words);
      if (eventThermal) ++facts.thermalEventCount;
      if (auto category = words.result()) categories |= categoryBit(*category);
    }
    // Spans that are neither errors nor carry events count nowhere; an error nothing names is a timeout.
    if (isError && categories == 0) categories = categoryBit(ErrorCategory::inferenceTimeout);
    for (std::size_t c = 0; c < std::size(kAllErrorCategories); ++c) {
      if (categories & categoryBit(kAllErrorCategories[c])) ++facts.categorySpans[c];
    }
    if (isError || thermal) facts.marked.push_back(MarkedSpan{&span, std::move(statusMessage), thermal});

    if (accumulator && !st.own.empty()) {
      auto& a = *accumulator;
      st.addName(a.agents, s.agent, kAgentName);
      st.addName(a.tools, s.tool, kToolName);
      st.addName(a.models, s.model, kModelName);
      if (auto g = st.own.number(s.gpu)) a.gpuPeak = std::max(a.gpuPeak, *g <= 1 ? *g * 100 : *g);
      std::optional<double> memory;
      for (int slot : s.memory) {
        if (const auto* value = st.own[slot]) {
          memory = rawMemoryValue(*value);
          if (memory) break;
        }
      }
      if (!memory) memory = st.own.number(s.footprint);
      if (memory && *memory > a.memoryPeak) a.memoryPeak = *memory;
      if (auto k = st.own.number(s.kv)) a.kvPeak = std::max(a.kvPeak, *k);
      if (st.aneRoute()) ++a.aneRoutes;
    }
  }
  if (signals) {
    facts.runtime = runtimeScan.result();
    facts.device = device.result(trace, facts.runtime);
  }
  return facts;
}

std::vector<TraceFacts> readAll(std::span<const Trace> traces) {
  FactReader reader;
  std::vector<TraceFacts> all;
  all.reserve(traces.size());
  for (const auto& trace : traces) all.push_back(reader.read(trace));
  return all;
}

void join(Accumulator& into, Accumulator&& from) {
  into.agents.merge(from.agents);
  into.tools.merge(from.tools);
  into.models.merge(from.models);
  // The peaks never hold NaN (a NaN reading loses every comparison), so the larger wins as it
  // would have span by span; on a tie the earlier one stays.
  if (from.gpuPeak > into.gpuPeak) into.gpuPeak = from.gpuPeak;
  if (from.memoryPeak > into.memoryPeak) into.memoryPeak = from.memoryPeak;
  if (from.kvPeak > into.kvPeak) into.kvPeak = from.kvPeak;
  into.aneRoutes += from.aneRoutes;
}

std::vector<std::vector<TraceFacts>> readWindows(std::span<const WindowRead> windows, std::size_t threads,
                                                 std::size_t minimumTraces, std::size_t minimumSpans) {
  std::vector<std::vector<TraceFacts>> facts(windows.size());
  std::size_t traceCount = 0;
  std::size_t spanCount = 0;
  for (const auto& window : windows) {
    traceCount += window.traces.size();
    for (const auto& trace : window.traces) spanCount += trace.spanCount();
  }
  if (threads <= 1 || traceCount < std::max<std::size_t>(minimumTraces, 2) || spanCount < minimumSpans) {
    for (std::size_t w = 0; w < windows.size(); ++w) {
      // A reader per window: the names a reader has seen are marked as added to its accumulator.
      FactReader reader;
      facts[w].reserve(windows[w].traces.size());
      for (const auto& trace : windows[w].traces) {
        facts[w].push_back(reader.read(trace, windows[w].accumulator, windows[w].signals));
      }
    }
    return facts;
  }

  // A few runs per thread, so that threads held up elsewhere leave their share to the others, but
  // not many more: every run's reader learns the texts afresh.
  struct Run {
    std::size_t window = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    Accumulator accumulator;
  };
  const std::size_t target = std::max<std::size_t>(spanCount / (threads * 6), 1);
  std::vector<Run> runs;
  for (std::size_t w = 0; w < windows.size(); ++w) {
    const auto& traces = windows[w].traces;
    facts[w].resize(traces.size());
    for (const auto& [begin, end] : platform::concurrency::contiguousRuns(
             traces.size(), target, [&](std::size_t i) { return traces[i].spanCount(); })) {
      runs.push_back(Run{w, begin, end, {}});
    }
  }
  platform::concurrency::forkJoin(runs.size(), threads - 1, [&](std::size_t r) {
    Run& run = runs[r];
    const WindowRead& window = windows[run.window];
    FactReader reader;
    Accumulator* accumulator = window.accumulator ? &run.accumulator : nullptr;
    for (std::size_t i = run.begin; i < run.end; ++i) {
      facts[run.window][i] = reader.read(window.traces[i], accumulator, window.signals);
    }
  });
  for (auto& run : runs) {
    if (Accumulator* into = windows[run.window].accumulator) join(*into, std::move(run.accumulator));
  }
  return facts;
}

std::vector<SessionSummary> sessions(std::span<const TraceFacts> traces, std::span<const DeviceInfo> devices) {
  std::vector<SessionSummary> result;
  result.reserve(traces.size());
  for (std::size_t i = 0; i < traces.size() && i < devices.size(); ++i) {
    const TraceFacts& facts = traces[i];
    const Trace& trace = *facts.trace;
    result.push_back(SessionSummary{
        .trace = trace,
        .deviceName = devices[i].name,
        .deviceClass = MissionControlViewModel::classifyDevice(devices[i].name),
        .runtime = facts.runtime,
        .modelName = MissionControlViewModel::firstModelName(trace.spans()),
        .spanCount = static_cast<std::int64_t>(trace.spanCount()),
        .ttft = firstSeconds(facts.ttftMs),
        .e2e = firstSeconds(facts.e2eMs),
        .errorCount = facts.errorSpanCount,
        .timestamp = trace.startTime(),
    });
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const SessionSummary& a, const SessionSummary& b) { return a.timestamp > b.timestamp; });
  return result;
}

std::vector<NotableSession> notableSessions(std::span<const TraceFacts> traces, std::span<const DeviceInfo> devices,
                                            std::optional<double> fleetE2EP95) {
  // Without fleet samples the fixed floor alone decides what is slow.
  const double threshold = std::max(fleetE2EP95.value_or(0), 1.2);
  std::vector<NotableSession> result;
  for (std::size_t i = 0; i < traces.size() && i < devices.size(); ++i) {
    const TraceFacts& facts = traces[i];
    const Trace& trace = *facts.trace;
    const auto e2e = firstSeconds(facts.e2eMs);

    std::optional<NotableReason> reason;
    if (trace.hasError()) {
      std::string text = "Error";
      for (const auto& span : facts.marked) {
        if (!span.span->status.isError()) continue;
        if (span.statusMessage) text = *span.statusMessage;
        break;
      }
      reason = NotableReason::error(std::move(text));
    } else if (facts.thermalSpanCount > 0 || facts.thermalEventCount > 0) {
      reason = NotableReason::thermal("Thermal event detected");
    } else if (e2e && *e2e >= threshold) {
      // The figure is formatted as a value; the device and trace texts never reach a format string.
      reason = NotableReason::highLatency("E2E latency " + fmt::format("{:.1f}s", *e2e));
    } else if (hasAnomaly(trace)) {
      reason = NotableReason::anomaly("Anomaly detected");
    }
    if (!reason) continue;

    result.push_back(NotableSession{
        .trace = trace,
        .deviceName = devices[i].name,
        .deviceClass = MissionControlViewModel::classifyDevice(devices[i].name),
        .reason = std::move(*reason),
        .ttft = firstSeconds(facts.ttftMs),
        .e2e = e2e,
        .contextStat = facts.errorSpanCount > 0
                           ? ContextStat{"Errors", std::to_string(facts.errorSpanCount), true}
                           : ContextStat{"Spans", std::to_string(trace.spanCount()), false},
        .runtime = facts.runtime,
        .timestamp = trace.startTime(),
    });
  }
  std::stable_sort(result.begin(), result.end(), [](const NotableSession& a, const NotableSession& b) {
    return priority(a.reason.kind) < priority(b.reason.kind);
  });
  return result;
}

std::vector<Incident> incidents(std::span<const TraceFacts> traces, std::span<const DeviceInfo> devices) {
  struct Group {
    std::int64_t count = 0;
    Date latest = 0;
    std::string summary;
    std::string deviceName;
  };
  std::unordered_map<std::string, Group> groups;
  std::vector<std::string> order;

  for (std::size_t i = 0; i < traces.size() && i < devices.size(); ++i) {
    const TraceFacts& facts = traces[i];
    const Trace& trace = *facts.trace;
    const DeviceInfo& device = devices[i];
    std::string prefix;
    std::string suffix;
    // Within one trace the same text lands in the same group: the spans of a trace often repeat it.
    std::string lastText;
    Group* lastGroup = nullptr;
    for (const auto& span : facts.marked) {
      const std::string& text = span.statusMessage ? *span.statusMessage
                                : span.thermal     ? std::string("Thermal pressure")
                                                   : span.span->name;
      if (lastGroup && text == lastText) {
        lastGroup->count += 1;
        continue;
      }
      if (prefix.empty()) {
        prefix = fleet_text::key(device.id);
        prefix += '|';
        // Five-minute period of the trace start; a start no integer can hold gets one shared
        // bucket instead of an undefined conversion.
        const double unixSeconds = platform::foundation::unixSecondsFromDate(trace.startTime());
        const auto bucket = platform::foundation::checkedInt64(std::trunc(unixSeconds / 300.0));
        suffix.assign(1, '|');
        suffix += bucket ? std::to_string(*bucket) : std::string("invalid");
      }
      std::string groupKey = prefix;
      groupKey += fleet_text::key(text);
      groupKey += suffix;

      auto [it, inserted] = groups.try_emplace(groupKey);
      Group& group = it->second;
      if (inserted) {
        order.push_back(std::move(groupKey));
        group.latest = trace.startTime();
        group.summary = text;
        group.deviceName = device.name;
      }
      group.count += 1;
      if (trace.startTime() >= group.latest) group.latest = trace.startTime();
      lastText = text;
      lastGroup = &group;
    }
  }

  std::vector<Incident> result;
  result.reserve(order.size());
  for (auto& key : order) {
    const Group& group = groups[key];
    Incident incident;
    incident.severity = group.count >= 3 ? Incident::IncidentSeverity::critical : Incident::IncidentSeverity::warning;
    if (group.count >= 2) incident.description = std::to_string(group.count) + "x ";
    incident.description += group.summary;
    incident.description += " on ";
    incident.description += group.deviceName;
    incident.deviceName = group.deviceName;
    incident.timeAgo = group.latest;
    incident.id = std::move(key);
    result.push_back(std::move(incident));
  }
  // Latest first; equal times by id, so the rail stays steady between recomputations.
  std::sort(result.begin(), result.end(), [](const Incident& a, const Incident& b) {
    if (a.timeAgo != b.timeAgo) return a.timeAgo > b.timeAgo;
    return a.id < b.id;
  });
  return result;
}

std::vector<RuntimeStats> runtimeBreakdown(std::span<const TraceFacts> traces) {
  std::map<TraceRuntimeFilter, std::vector<const TraceFacts*>> groups;
  for (const auto& facts : traces) groups[facts.runtime].push_back(&facts);

  std::vector<RuntimeStats> result;
  for (const auto& [runtime, members] : groups) {
    if (runtime == TraceRuntimeFilter::all || members.empty()) continue;
    std::vector<double> ttft;
    std::vector<double> e2e;
    std::int64_t errors = 0;
    for (const TraceFacts* facts : members) {
      if (facts->trace->hasError()) ++errors;
      for (double v : facts->ttftMs) ttft.push_back(v / 1000.0);
      for (double v : facts->e2eMs) e2e.push_back(v / 1000.0);
    }
    result.push_back(RuntimeStats{
        .runtime = runtime,
        .traceCount = static_cast<std::int64_t>(members.size()),
        .ttftP50 = medianOf(std::move(ttft)),
        .e2eP50 = medianOf(std::move(e2e)),
        .errorRate = static_cast<double>(errors) / static_cast<double>(members.size()),
    });
  }
  std::stable_sort(result.begin(), result.end(), [](const RuntimeStats& a, const RuntimeStats& b) {
    if (a.traceCount != b.traceCount) return a.traceCount > b.traceCount;
    return fleetRuntimeTitle(a.runtime) < fleetRuntimeTitle(b.runtime);
  });
  return result;
}

MissionControlTrendSeries trendSeries(std::span<const TraceFacts> traces) {
  std::vector<const TraceFacts*> sorted;
  sorted.reserve(traces.size());
  for (const auto& facts : traces) sorted.push_back(&facts);
  std::stable_sort(sorted.begin(), sorted.end(), [](const TraceFacts* a, const TraceFacts* b) {
    if (a->trace->startTime() != b->trace->startTime()) return a->trace->startTime() < b->trace->startTime();
    return a->trace->id() < b->trace->id();
  });

  MissionControlTrendSeries series;
  series.errorRates.reserve(sorted.size());
  series.ttftP50Milliseconds.reserve(sorted.size());
  series.e2eP50Milliseconds.reserve(sorted.size());
  for (const TraceFacts* facts : sorted) {
    series.errorRates.push_back(facts->trace->hasError() ? 1.0 : 0.0);
    series.ttftP50Milliseconds.push_back(MissionControlViewModel::samplePercentile(facts->ttftMs, 0.5));
    series.e2eP50Milliseconds.push_back(MissionControlViewModel::samplePercentile(facts->e2eMs, 0.5));
  }
  return series;
}

void categorize(const TelemetrySpan& span, const std::optional<std::string>& statusMessage,
                std::map<ErrorCategory, std::int64_t>& breakdown) {
  const bool isError = span.status.isError();
  if (!isError && span.events.empty()) return;
  bool found[std::size(kAllErrorCategories)] = {};
  bool any = false;
  auto add = [&](std::optional<ErrorCategory> category) {
    if (!category) return;
    found[static_cast<std::size_t>(*category)] = true;
    any = true;
  };
  add(classifySearchable(span.name, span.attributes, statusMessage));
  for (const auto& event : span.events) add(classifySearchable(event.name, event.attributes, std::nullopt));
  if (isError && !any) found[static_cast<std::size_t>(ErrorCategory::inferenceTimeout)] = true;
  for (auto category : kAllErrorCategories) {
    if (found[static_cast<std::size_t>(category)]) breakdown[category] += 1;
  }
}

void addCategories(const TraceFacts& trace, std::map<ErrorCategory, std::int64_t>& breakdown) {
  for (std::size_t c = 0; c < std::size(kAllErrorCategories); ++c) {
    if (trace.categorySpans[c] > 0) breakdown[kAllErrorCategories[c]] += trace.categorySpans[c];
  }
}

std::optional<ErrorCategory> classifySpanText(std::string_view name, const TelemetryAttributes& attributes,
                                              const std::optional<std::string>& statusMessage) {
  return classifySearchable(name, attributes, statusMessage);
}

}  // namespace skorvel::fleet
