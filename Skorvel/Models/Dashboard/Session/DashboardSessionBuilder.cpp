/*
 * Turns traces into dashboard sessions: traces with the same session id form a group, and each
 * group becomes one session. One gathering pass reads the attributes of a group's spans and events
 * into fact records, from which the builders of the separate record kinds then work; resource
 * attributes are read from the traces directly. The facts hold pointers and text views into the
 * traces, so the traces must stay alive and unchanged during a build. Large inputs are split into
 * contiguous runs across threads and joined in trace order, which gives the same result as a
 * serial pass.
 */
#include "Skorvel/Models/Dashboard/Session/DashboardSessionBuilder.h"

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Models/Dashboard/Session/AttributeSlotReader.h"
#include "Skorvel/Services/TelemetryKeyIndex.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

namespace skorvel {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using Attr = TraceTelemetryAttributes;
using TracePtrs = std::span<const Trace* const>;

namespace {

// The span name that marks an inference span (matched trimmed and lower-cased).
constexpr std::string_view kInferenceSpanName = "gen_ai.inference";

// These labels are stored with the records to tell where a value came from. The estimated-route
// label serves three sources: an estimated route, a compute path in resource attributes and a
// compute path in a span's attributes.
constexpr std::string_view kThermalFallbackLabel = "Thermal state";
constexpr std::string_view kMemorySourceLabel = "task_vm_info phys_footprint";
constexpr std::string_view kMemoryPressureLabel = "Memory Pressure";
constexpr std::string_view kTimingSourceLabel = "mach_absolute_time";
constexpr std::string_view kObservedRouteLabel = "Observed execution route from Zolva runtime telemetry.";
constexpr std::string_view kEstimatedRouteLabel = "Estimated by MLComputePlan — not a runtime measurement.";
constexpr std::string_view kRequestedRouteLabel = "Requested execution route from Zolva runtime telemetry.";

// ASCII text is folded byte by byte, and only other text goes through the Unicode lower-casing.
// Both give a new string, so the caller's view is left untouched.
std::string lowerText(std::string_view text) {
  if (platform::foundation::isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  return platform::foundation::lowercased(text);
}

// A one-element view into `keys`, so that a lookup made for key lists can be asked about a single
// key and the caller learns which one answered. `index` must be below keys.size(), and `keys` must
// outlive the view.
std::span<const std::string> oneKey(const std::vector<std::string>& keys, std::size_t index) {
  return std::span<const std::string>(keys).subspan(index, 1);
}

// A stable sort by timestamp. Records carry several strings, so the order is worked out on
// (timestamp, position) pairs and each record then moves once; already ordered input stays as it is.
template <typename Record>
void sortByTime(std::vector<Record>& records) {
  auto earlier = [](const Record& a, const Record& b) { return a.timestamp < b.timestamp; };
  if (std::is_sorted(records.begin(), records.end(), earlier)) return;
  std::vector<std::pair<Date, std::size_t>> order;
  order.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) order.emplace_back(records[i].timestamp, i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Record> sorted;
  sorted.reserve(records.size());
  // Each position occurs once in `order`, so no record is moved from twice. With timestamps 5, 3,
  // 5 the order becomes positions 1, 0, 2: the two records at time 5 keep their sequence.
  for (const auto& entry : order) sorted.push_back(std::move(records[entry.second]));
  records = std::move(sorted);
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lowerWord` must already be lower-case, because only `text` is folded. Comparing lengths first
// is valid for ASCII, where folding keeps the length; other text may change its byte length when
// lower-cased, so it is folded as a whole before it is compared.
bool equalsLowered(std::string_view text, std::string_view lowerWord) {
  if (!platform::foundation::isAscii(text)) return lowerText(text) == lowerWord;
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lowerAscii(text[i]) != lowerWord[i]) return false;
  }
  return true;
}

// Whether lower(text) contains `word`; exact with plain ASCII folding because no non-ASCII
// character lower-cases to the letters of "cold", "warm" or "load".
bool containsFolded(std::string_view text, std::string_view word) {
  // `word` must be given in lower-case, since only the characters of `text` are folded.
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    std::size_t j = 0;
    while (j < word.size() && lowerAscii(text[i + j]) == word[j]) ++j;
    if (j == word.size()) return true;
  }
  return false;
}

// Trimmed text; a text that starts and ends with printable ASCII has nothing to trim.
std::string_view trimmedText(std::string_view text) {
  auto printable = [](char c) { return c > ' ' && c < 0x7F; };
  if (!text.empty() && printable(text.front()) && printable(text.back())) return text;
  return platform::foundation::trimWhitespace(text);
}

bool hasInferenceSpanName(const TelemetrySpan& span) {
  const auto trimmed = trimmedText(span.name);
  if (trimmed.empty()) return false;
  return equalsLowered(trimmed, kInferenceSpanName);
}

// Guards durations against clocks that run backwards: an end before its start gives 0 instead of a
// negative length. NaN also gives 0, because its comparison is false.
double positiveOrZero(double value) { return value > 0 ? value : 0; }

// Span order outranks key order: the first span whose resource has a text under one of the keys
// wins, even if a later span has one under a key listed earlier.
std::optional<std::string> resourceStringValue(const std::vector<const TelemetrySpan*>& spans,
                                               std::span<const std::string> keys) {
  for (const TelemetrySpan* span : spans) {
    if (auto text = Attr::stringValue(span->resource.attributes, keys)) return text;
  }
  return std::nullopt;
}

// A simulator flag value: decides true or false, or nothing.
std::optional<bool> simulatorDecision(const TelemetryAttributeValue& value) {
  if (const auto* text = value.asString()) {
    const std::string lowered = lowerText(platform::foundation::trimWhitespace(*text));
    if (lowered == "true" || lowered == "1" || lowered == "yes") return true;
    if (lowered == "false" || lowered == "0" || lowered == "no") return false;
    return std::nullopt;
  }
  if (const auto* flag = value.asBool()) return *flag;
  if (const auto* number = value.asInt()) return *number != 0;
  if (const auto* number = value.asDouble()) return *number != 0.0;
  return std::nullopt;
}

// Model-load kind from its attribute text or, failing that, from words in the event name.
std::optional<DashboardModelLoadKind> loadKindFromText(std::string_view text) {
  return dashboardModelLoadKindFromRaw(lowerText(text));
}

// Both words must occur, in either order and anywhere in the name. "Model Load (cold)" suggests a
// cold load, but "cold start" does not, because "load" is missing.
bool nameSuggests(std::string_view name, std::string_view word) {
  return containsFolded(name, word) && containsFolded(name, "load");
}

}  // namespace

// Attributes of a span itself outrank resource attributes: the resources are consulted only after
// no span of the trace has given an id. A trace without any id gets one made from its trace id, so
// it forms a session of its own unless another trace yields the same text.
std::string DashboardSessionBuilder::sessionID(const Trace& trace) {
  for (const auto& span : trace.spans()) {
    if (auto id = Attr::stringValue(span.attributes, Attr::sessionIDKeys)) return *id;
  }
  // Spans of one resource share its attributes: each shared block is read once.
  const zolva::tracekit::TelemetryAttributes* previous = nullptr;
  for (const auto& span : trace.orderedSpans()) {
    const auto& resource = span.resource.attributes;
    // Only the block read last is compared, which is enough to skip runs of spans with one
    // resource. For blocks A, A, B, A the second A is skipped and the last one is read again,
    // which costs time but cannot change the result.
    if (previous && resource.sharesStorageWith(*previous)) continue;
    previous = &resource;
    if (auto id = Attr::stringValue(resource, Attr::sessionIDKeys)) return *id;
  }
  return "trace-session-" + trace.traceID().text();
}

// The first matching span decides each field, so the result depends on the order of `traces`;
// sessionOf passes them in start order. A missing OS version stays empty, whereas the device name
// and the app name have fallbacks.
DashboardDevice DashboardSessionBuilder::dashboardDevice(TracePtrs traces) {
  std::vector<const TelemetrySpan*> spans;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) spans.push_back(&span);
  }

  DashboardDevice device;
  device.name = resourceStringValue(spans, deviceNameKeys).value_or("Connected Device");
  if (auto app = resourceStringValue(spans, appNameKeys)) {
    device.appName = std::move(*app);
  } else if (!spans.empty()) {
    // Without an app name in a resource, the name of the first span stands in for it; the fixed
    // text is used only when there are no spans at all.
    device.appName = spans.front()->name;
  } else {
    device.appName = "Instrumented App";
  }
  device.osVersion = resourceStringValue(spans, osVersionKeys);

  device.isSimulator = [&] {
    for (const TelemetrySpan* span : spans) {
      const auto& attributes = span->resource.attributes;
      if (attributes.empty()) continue;
      // One walk over the map finds the keys; they are then tried in their order of precedence.
      constexpr std::size_t kMostKeys = 8;
      // The fixed array avoids an allocation for each span, but it also caps the list: keys after
      // the eighth would not be looked at.
      const std::size_t keyCount = std::min(simulatorKeys.size(), kMostKeys);
      const TelemetryAttributeValue* found[kMostKeys] = {};
      for (const auto& [key, value] : attributes.storage()) {
        const std::string_view k = key;
        for (std::size_t i = 0; i < keyCount; ++i) {
          if (!found[i] && k == simulatorKeys[i]) found[i] = &value;
        }
      }
      // `found` is indexed like simulatorKeys, so walking it restores the order of precedence that
      // the map walk does not follow. A value that decides nothing passes the question on to the
      // next key, and then to the next span.
      for (const TelemetryAttributeValue* value : found) {
        if (!value) continue;
        if (auto decided = simulatorDecision(*value)) return *decided;
      }
    }
    return false;
  }();

  // The id is derived from the name alone, so "Connected Device" becomes "connected-device", and
  // two devices with the same name share an id.
  device.id = platform::foundation::lowercased(device.name);
  std::replace(device.id.begin(), device.id.end(), ' ', '-');
  return device;
}

// Tells a missing state from an unreadable one: no thermal attribute gives nothing, while a text
// that is not recognised gives `unknown`. The gathering pass makes the same distinction through
// readThermal and thermalFromText.
std::optional<DashboardThermalState> DashboardSessionBuilder::thermalState(
    const TelemetryAttributes& attributes) {
  const auto text = Attr::stringValue(attributes, thermalKeys);
  if (!text) return std::nullopt;
  const std::string lowered = lowerText(*text);
  if (auto state = dashboardThermalStateFromRaw(lowered);
      state && *state != DashboardThermalState::unknown) {
    return state;
  }
  return DashboardThermalState::unknown;
}

std::string DashboardSessionBuilder::thermalSourceLabel(const TelemetryAttributes& attributes) {
  // The keys are asked one at a time because a lookup over the whole list would return the text
  // without telling which key held it.
  for (std::size_t i = 0; i < thermalKeys.size(); ++i) {
    if (Attr::stringValue(attributes, oneKey(thermalKeys, i))) return thermalKeys[i];
  }
  return std::string(kThermalFallbackLabel);
}

std::vector<DashboardThermalTransition> DashboardSessionBuilder::deduplicatedThermalTransitions(
    std::vector<DashboardThermalTransition> transitions) {
  // Sorting has to come first, since the loop compares a transition only with the one kept before
  // it. States A, A, B, A at times 1, 2, 3, 4 leave the entries at 1, 3 and 4: a return to an
  // earlier state is a change too.
  sortByTime(transitions);
  std::vector<DashboardThermalTransition> kept;
  for (auto& transition : transitions) {
    if (kept.empty() || kept.back().state != transition.state) kept.push_back(std::move(transition));
  }
  return kept;
}

namespace {

// Everything the signal builders read of one span and its events, gathered in one pass per map so
// that every builder works from array reads instead of repeated tree searches. Texts are views: into
// the traces for string values, into the session's own store for texts spelled from other kinds.
struct EventFacts {
  // Position in the span's own event list, not in SessionFacts::events. Events that yield nothing
  // are not stored, so the two differ; record ids use this one, which keeps an id tied to its
  // event.
  std::uint32_t index = 0;
  std::optional<double> tokensPerSecond;
  std::optional<double> memory;
  std::optional<DashboardThermalState> thermal;
  std::uint8_t thermalKey = 0;  // into DashboardSessionBuilder::thermalKeys
  std::optional<std::string_view> pressure;
  std::optional<DashboardModelLoadKind> loadKind;
  // Means something only together with loadKind; 0 stands for a load whose duration was not given.
  double loadDuration = 0;
};

struct SpanFacts {
  // Points into the trace, as the views below may do, so a SpanFacts must not outlive the traces
  // it was read from.
  const TelemetrySpan* span = nullptr;
  std::uint32_t trace = 0;  // position in SessionFacts::traces
  // Holds exactly 16 characters and no terminator, so it has to be read through hexText() and not
  // as a C string.
  char hex[16];             // the span id's hex text
  bool inference = false;
  bool generation = false;
  std::optional<double> ttft;
  std::optional<double> e2e;
  std::optional<double> tokensPerSecond;
  std::optional<double> memory;
  // Filled, like e2e, only for spans that count as an inference or a generation; an empty value
  // elsewhere does not show that the attribute is absent.
  std::optional<std::string_view> model;
  std::optional<DashboardThermalState> thermal;
  std::uint8_t thermalKey = 0;
  std::optional<DashboardModelLoadKind> loadKind;
  double loadDuration = 0;
  std::uint32_t eventsBegin = 0;  // the span's entries in SessionFacts::events
  std::uint32_t eventsEnd = 0;

  std::string_view hexText() const { return {hex, sizeof hex}; }
};

struct SessionFacts {
  // The views in `spans`, `events` and the routes may point into `store` or `runStores`. Moving
  // the whole object keeps them valid, but the views in a copy would still refer to the strings of
  // the source.
  std::vector<const Trace*> traces;
  std::vector<std::string> traceHex;  // each trace's trace-id hex text
  std::vector<SpanFacts> spans;       // trace by trace, each in orderedSpans order
  std::vector<EventFacts> events;
  std::deque<std::string> store;      // texts that are not views into a trace
  // The stores of runs read apart and joined in; a deque of them, so none ever moves again.
  std::deque<std::deque<std::string>> runStores;
  // The first route of each kind over the spans, in span order (the rest cannot matter).
  std::optional<std::string_view> routeObserved, routeEstimated, routeRequested, computePath;

  std::span<const EventFacts> eventsOf(const SpanFacts& f) const {
    return std::span<const EventFacts>(events).subspan(f.eventsBegin, f.eventsEnd - f.eventsBegin);
  }
  const TelemetrySpan::Event& event(const SpanFacts& f, const EventFacts& e) const { return f.span->events[e.index]; }
};

struct BuilderSlots {
  // The two indexes number their slots separately: a list made by spanIndex must be used with a
  // reader over spanIndex, and one made by eventIndex (the lists that start with `e`) with a
  // reader over eventIndex.
  TelemetryKeyIndex spanIndex;
  TelemetryKeyIndex eventIndex;
  std::vector<int> operation, ttft, outputTokens, e2e, model, tps, thermal, memory, loadKind, loadDuration,
      routeObserved, routeEstimated, routeRequested, computePath;
  std::vector<int> eTps, eThermal, eMemory, ePressure, eLoadKind, eLoadDuration;

  BuilderSlots() {
    using B = DashboardSessionBuilder;
    operation = spanIndex.addList(Attr::operationNameKeys);
    ttft = spanIndex.addList(Attr::ttftKeys);
    outputTokens = spanIndex.addList(Attr::outputTokenKeys);
    e2e = spanIndex.addList(Attr::e2eLatencyKeys);
    model = spanIndex.addList(Attr::modelKeys);
    tps = spanIndex.addList(Attr::tokensPerSecondKeys);
    // The place of a slot in this list doubles as the place of its key in thermalKeys, which is
    // how a stored thermalKey is turned back into a source label.
    thermal = spanIndex.addList(B::thermalKeys);
    memory = spanIndex.addList(B::memoryKeys);
    loadKind = spanIndex.addList(B::modelLoadKindKeys);
    loadDuration = spanIndex.addList(B::modelLoadDurationKeys);
    routeObserved = spanIndex.addList(Attr::routeObservedKeys);
    routeEstimated = spanIndex.addList(Attr::routeEstimatedPrimaryKeys);
    routeRequested = spanIndex.addList(Attr::routeRequestedKeys);
    computePath = spanIndex.addList(B::computePathKeys);
    eTps = eventIndex.addList(B::tokensPerSecondEventKeys);
    eThermal = eventIndex.addList(B::thermalKeys);
    eMemory = eventIndex.addList(B::memoryKeys);
    ePressure = eventIndex.addList(B::memoryPressureKeys);
    eLoadKind = eventIndex.addList(B::modelLoadKindKeys);
    eLoadDuration = eventIndex.addList(B::modelLoadDurationKeys);
  }
};

const BuilderSlots& builderSlots() {
  // Built on first use, which C++ makes safe when several threads arrive together, and constant
  // from then on, so parallel runs share it without locking.
  static const BuilderSlots instance;
  return instance;
}

// A text found by the lookups, kept as a view: texts spelled into scratch move to the store.
std::optional<std::string_view> keptText(std::optional<std::string_view> text, const std::string& scratch,
                                         std::deque<std::string>& store) {
  if (!text) return std::nullopt;
  // std::less gives a total order even for pointers into unrelated buffers, where a plain <
  // promises nothing.
  const std::less<const char*> before;
  const char* begin = scratch.data();
  const char* end = scratch.data() + scratch.size();
  // A view that lies within scratch is copied, because the next lookup may overwrite that buffer.
  // Elements of a deque stay put while others are added at its end, so the returned view remains
  // valid as the store grows.
  if (!before(text->data(), begin) && !before(end, text->data())) return store.emplace_back(*text);
  return text;
}

std::optional<std::string_view> viewText(const AttributeSlotReader& values, std::span<const int> slots,
                                         std::string& scratch, std::deque<std::string>& store) {
  // keptText takes scratch by reference and asks for its address only after the lookup has run, so
  // a buffer that grew during the lookup is still recognised.
  return keptText(values.text(slots, scratch), scratch, store);
}

std::optional<DashboardThermalState> thermalFromText(std::string_view text) {
  const std::string lowered = lowerText(text);
  if (auto state = dashboardThermalStateFromRaw(lowered)) return state;
  // A text was present, so the result is `unknown` rather than empty; an empty optional is kept
  // for maps without a thermal attribute.
  return DashboardThermalState::unknown;
}

// The thermal state of a map and the position of the key that gave it.
void readThermal(const AttributeSlotReader& values, std::span<const int> slots, std::string& scratch,
                 std::optional<DashboardThermalState>& state, std::uint8_t& key) {
  // The first key with a text wins, even if that text is not a known state. When no key has one,
  // `state` and `key` are left as they were, so callers pass in fresh facts.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (auto text = values.text(slots.subspan(i, 1), scratch)) {
      state = thermalFromText(*text);
      key = static_cast<std::uint8_t>(i);
      return;
    }
  }
}

std::optional<DashboardModelLoadKind> loadKindOf(const AttributeSlotReader& values, std::span<const int> slots,
                                                 std::string& scratch) {
  auto text = values.text(slots, scratch);
  if (!text) return std::nullopt;
  // An unrecognised text gives the same empty result as a missing attribute, so no load is
  // recorded for such a span.
  return loadKindFromText(*text);
}

SessionFacts gatherRun(TracePtrs traces) {
  const BuilderSlots& s = builderSlots();
  // Each reader is refilled for one map after another, and scratch is shared by their text
  // lookups. Whatever is to be kept must be taken out before the next fill or lookup. All of this
  // is local to the call, which lets several runs go on at once.
  AttributeSlotReader spanValues(s.spanIndex);
  AttributeSlotReader eventValues(s.eventIndex);
  std::string scratch;

  SessionFacts all;
  all.traces.assign(traces.begin(), traces.end());
  all.traceHex.reserve(traces.size());
  std::size_t spanCount = 0;
  for (const Trace* trace : traces) spanCount += trace->spanCount();
  all.spans.reserve(spanCount);
  for (std::uint32_t t = 0; t < traces.size(); ++t) {
    const Trace* trace = traces[t];
    all.traceHex.push_back(trace->traceID().text());
    for (const auto& span : trace->orderedSpans()) {
      SpanFacts& f = all.spans.emplace_back();
      f.span = &span;
      f.trace = t;
      platform::foundation::hex016(span.spanId.id, f.hex);
      spanValues.fill(span.attributes);
      if (!spanValues.empty()) {
        // `name` may be a view into scratch, so both questions that depend on it are settled here,
        // before later text lookups reuse the buffer.
        const auto name = spanValues.text(s.operation, scratch);
        const bool operation = name && Attr::isInferenceOperation(*name);
        // An agent's span with its run's usage and length is not a call of its own.
        const bool byFigures = Attr::mayBeModelCallByItsFigures(name);
        const bool spanName = hasInferenceSpanName(span);
        f.ttft = spanValues.number(s.ttft);
        f.tokensPerSecond = spanValues.number(s.tps);
        // Output tokens make an inference but not a generation; a token rate does the reverse. If
        // the figures alone decide, a span with 5 output tokens and nothing else is only an
        // inference, and one with just a rate of 12 only a generation. A time to first token
        // qualifies for both, even when it is 0, since its presence is what is tested.
        f.inference = operation || spanName || (byFigures && (f.ttft || spanValues.integer(s.outputTokens).value_or(0) >= 1));
        f.generation = operation || spanName || (byFigures && (f.ttft || f.tokensPerSecond));
        if (f.inference || f.generation) {
          f.e2e = spanValues.number(s.e2e);
          f.model = viewText(spanValues, s.model, scratch, all.store);
        }
        f.memory = spanValues.number(s.memory);
        readThermal(spanValues, s.thermal, scratch, f.thermal, f.thermalKey);
        f.loadKind = loadKindOf(spanValues, s.loadKind, scratch);
        if (f.loadKind) f.loadDuration = spanValues.number(s.loadDuration).value_or(0);
        // The compute path takes the first observed route when there is one, so once a span has
        // one, no later span's routes can matter.
        if (!all.routeObserved) {
          all.routeObserved = viewText(spanValues, s.routeObserved, scratch, all.store);
          // Each fallback keeps the first text found, and it is also read from the very span that
          // supplies the observed route. `append` relies on this when it joins runs.
          if (!all.routeEstimated) all.routeEstimated = viewText(spanValues, s.routeEstimated, scratch, all.store);
          if (!all.routeRequested) all.routeRequested = viewText(spanValues, s.routeRequested, scratch, all.store);
          if (!all.computePath) all.computePath = viewText(spanValues, s.computePath, scratch, all.store);
        }
      } else {
        // With no attributes read there is neither an operation nor a figure to go by, so the
        // span's name decides alone. The span's events are still read below.
        f.inference = f.generation = hasInferenceSpanName(span);
      }

      // The span's events are added in one stretch, so a begin and an end position describe them
      // as a half-open range; a span without useful events gets an empty one.
      f.eventsBegin = static_cast<std::uint32_t>(all.events.size());
      for (std::size_t index = 0; index < span.events.size(); ++index) {
        const auto& event = span.events[index];
        EventFacts e;
        e.index = static_cast<std::uint32_t>(index);
        bool any = false;
        std::optional<std::string_view> kindText;
        if (!event.attributes.empty()) {
          eventValues.fill(event.attributes);
          if (!eventValues.empty()) {
            e.tokensPerSecond = eventValues.number(s.eTps);
            e.memory = eventValues.number(s.eMemory);
            readThermal(eventValues, s.eThermal, scratch, e.thermal, e.thermalKey);
            e.pressure = viewText(eventValues, s.ePressure, scratch, all.store);
            if (auto text = eventValues.text(s.eLoadKind, scratch)) {
              e.loadKind = loadKindFromText(*text);
              // Only its presence matters later. It records that a kind attribute existed even if
              // its text was not recognised, and in that case the event's name is not consulted.
              kindText = *text;
            }
            any = e.tokensPerSecond || e.memory || e.thermal || e.pressure;
          }
        }
        if (!kindText) {
          // Without a kind attribute the event's name may tell a cold or warm load.
          if (nameSuggests(event.name, "cold")) {
            // A name that holds both words, such as "cold to warm load", counts as cold because
            // this test comes first.
            e.loadKind = DashboardModelLoadKind::cold;
          } else if (nameSuggests(event.name, "warm")) {
            e.loadKind = DashboardModelLoadKind::warm;
          }
        }
        if (e.loadKind) {
          if (!event.attributes.empty() && !eventValues.empty()) {
            // The attribute check above must come first: the reader is not refilled for an event
            // without attributes and would still hold the values of an earlier event.
            e.loadDuration = eventValues.number(s.eLoadDuration).value_or(0);
          }
          any = true;
        }
        // Events that gave nothing are dropped, so the builders walk only events with something to
        // report.
        if (any) all.events.push_back(e);
      }
      f.eventsEnd = static_cast<std::uint32_t>(all.events.size());
    }
  }
  return all;
}

// Adds the facts of the traces that follow, read apart, as if read on in one pass.
void append(SessionFacts& into, SessionFacts&& part) {
  // Both offsets must be taken before anything is added. If `into` holds 2 traces and 5 events, a
  // part's span with trace 0 and events 1 to 3 becomes trace 2 with events 6 to 8.
  const auto traceOffset = static_cast<std::uint32_t>(into.traces.size());
  const auto eventOffset = static_cast<std::uint32_t>(into.events.size());
  into.traces.insert(into.traces.end(), part.traces.begin(), part.traces.end());
  for (auto& hex : part.traceHex) into.traceHex.push_back(std::move(hex));
  for (SpanFacts f : part.spans) {
    f.trace += traceOffset;
    f.eventsBegin += eventOffset;
    f.eventsEnd += eventOffset;
    into.spans.push_back(f);
  }
  into.events.insert(into.events.end(), part.events.begin(), part.events.end());
  // Until a span has an observed route every span's routes are read, up to and including that span.
  if (!into.routeObserved) {
    if (!into.routeEstimated) into.routeEstimated = part.routeEstimated;
    // Only gaps are filled, so the earlier run wins, just as the earlier span does within a run.
    // This holds only if the parts are appended in trace order.
    if (!into.routeRequested) into.routeRequested = part.routeRequested;
    if (!into.computePath) into.computePath = part.computePath;
    into.routeObserved = part.routeObserved;
  }
  // Moving a deque keeps its strings where they are, so the views into them stay good.
  into.runStores.push_back(std::move(part.store));
  for (auto& store : part.runStores) into.runStores.push_back(std::move(store));
}

// The facts of a session's traces; a session of more than `minimumSpans` spans is read in
// contiguous runs of traces on up to `threads` threads and joined in trace order.
SessionFacts gatherFacts(TracePtrs traces, std::size_t threads = 1, std::size_t minimumSpans = 0) {
  // Splitting needs more than one thread, at least two traces, because a trace is never divided,
  // and enough spans. A count equal to the minimum is already split.
  std::size_t spanCount = 0;
  for (const Trace* trace : traces) spanCount += trace->spanCount();
  if (threads <= 1 || traces.size() < 2 || spanCount < std::max<std::size_t>(minimumSpans, 2)) {
    return gatherRun(traces);
  }
  // Aims at about three runs per thread, so one slow run does not hold up the rest: 1200 spans on
  // 4 threads give a target of 100 spans. The lower bound of 1 covers counts smaller than three
  // times the threads.
  const std::size_t target = std::max<std::size_t>(spanCount / (threads * 3), 1);
  const auto runs = platform::concurrency::contiguousRuns(traces.size(), target,
                                                          [&](std::size_t i) { return traces[i]->spanCount(); });
  // Sized in advance so that each job writes only its own element, which needs no lock. The order
  // in which jobs finish does not matter, since the parts are joined one after another below.
  std::vector<SessionFacts> parts(runs.size());
  platform::concurrency::forkJoin(runs.size(), threads - 1, [&](std::size_t r) {
    parts[r] = gatherRun(traces.subspan(runs[r].first, runs[r].second - runs[r].first));
  });
  SessionFacts all;
  all.traces.reserve(traces.size());
  all.traceHex.reserve(traces.size());
  all.spans.reserve(spanCount);
  for (auto& part : parts) append(all, std::move(part));
  return all;
}

// Records are worked out as (time, span, event) entries first, stably ordered by time, and only
// then built, each once and in place; already ordered input is left as it is.
struct Pending {
  // Copied from the span or event so that sorting works on these small entries without following
  // pointers into the traces.
  Date timestamp;
  std::uint32_t span;
  std::int32_t event;  // position in SessionFacts::events; -1 for the span itself
};

// A stable sort of small records by their timestamp; already ordered input is left as it is.
template <typename Small>
void orderByTime(std::vector<Small>& items) {
  // Equal times do not count as earlier, so they keep the order in which they were added. The
  // builders add a span's own entry before those of its events, and it therefore comes first when
  // the times are the same.
  auto earlier = [](const Small& a, const Small& b) { return a.timestamp < b.timestamp; };
  if (!std::is_sorted(items.begin(), items.end(), earlier)) std::stable_sort(items.begin(), items.end(), earlier);
}

CompactText joined(std::string_view head, std::string_view tail) { return CompactText(head, tail); }

CompactText numbered(std::string_view spanHex, std::string_view suffix, std::size_t index) {
  char tail[64];
  // Leaves 24 characters for the number, more than the 20 digits of the largest 64-bit value, so
  // the conversion cannot run out of room. A suffix over 40 characters would be cut. For "-llm-"
  // and index 3 the tail is "-llm-3".
  const std::size_t length = std::min(suffix.size(), sizeof tail - 24);
  std::memcpy(tail, suffix.data(), length);
  const auto end = std::to_chars(tail + length, tail + sizeof tail, index).ptr;
  return CompactText(spanHex, std::string_view(tail, static_cast<std::size_t>(end - tail)));
}

std::vector<DashboardInferenceSample> inferenceSamplesOf(const SessionFacts& facts) {
  std::vector<Pending> pending;
  for (std::uint32_t i = 0; i < facts.spans.size(); ++i) {
    const auto& f = facts.spans[i];
    // A sample is dated by the end of its span, when its latency is known, and the samples are
    // ordered by that time.
    if (f.inference) pending.push_back({f.span->endTime, i, -1});
  }
  orderByTime(pending);
  std::vector<DashboardInferenceSample> samples;
  samples.reserve(pending.size());
  for (const auto& p : pending) {
    const auto& f = facts.spans[p.span];
    const auto& span = *f.span;
    DashboardInferenceSample& sample = samples.emplace_back();
    sample.id = f.hexText();
    sample.spanID = f.hexText();
    sample.timestamp = span.endTime;
    // A latency given as an attribute is taken as it stands; otherwise it is the span's length in
    // milliseconds. A span of 0.25 seconds gives 250, and one that ends before it starts gives 0.
    sample.latencyMs = f.e2e.value_or(positiveOrZero((span.endTime - span.startTime) * 1000.0));
    if (f.model) sample.modelName.emplace(*f.model);
    const Trace& trace = *facts.traces[f.trace];
    // A span can carry a trace id other than that of the trace holding it. The text prepared once
    // per trace is reused when the ids agree, and only a differing id is spelled out anew.
    if (span.traceId == trace.traceID()) {
      sample.traceID = std::string_view(facts.traceHex[f.trace]);
    } else {
      sample.traceID = span.traceId.text();
    }
    sample.sourceLabel = StaticText::of(kTimingSourceLabel);
  }
  return samples;
}

// Ascending (time, state) pairs and a query for the state in force at a moment.
class ThermalTimeline {
 public:
  // The pairs are copied, so the timeline does not depend on its input afterwards. They must be
  // ascending for the binary search in at(); sorting stably leaves the later entry last among
  // equal times, and that is the one at() returns.
  explicit ThermalTimeline(std::span<const DashboardThermalTransition> transitions) {
    sorted_.reserve(transitions.size());
    for (const auto& t : transitions) sorted_.emplace_back(t.timestamp, t.state);
    auto earlier = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(sorted_.begin(), sorted_.end(), earlier)) {
      std::stable_sort(sorted_.begin(), sorted_.end(), earlier);
    }
  }
  DashboardThermalState at(Date moment) const {
    // Finds the first transition after the moment, so the one before it is in force, including one
    // at exactly that moment. With transitions at 10 and 20, moment 15 gets the first, 20 gets the
    // second, and 5 lies before both and gives `unknown`.
    auto it = std::upper_bound(sorted_.begin(), sorted_.end(), moment,
                               [](Date m, const auto& t) { return m < t.first; });
    if (it == sorted_.begin()) return DashboardThermalState::unknown;
    return std::prev(it)->second;
  }

 private:
  std::vector<std::pair<Date, DashboardThermalState>> sorted_;
};

// Generations come out in the order of the spans in `facts`; only the points within each one are
// sorted by time. The transitions may be in any order, because the timeline sorts its own copy.
std::vector<DashboardLLMGeneration> generationsOf(const SessionFacts& facts,
                                                  std::span<const DashboardThermalTransition> thermalTransitions) {
  const ThermalTimeline timeline(thermalTransitions);
  std::vector<DashboardLLMGeneration> generations;
  std::vector<double> rates;
  struct Point {
    Date timestamp;
    std::int32_t event;  // -1 for the span's own figure
  };
  std::vector<Point> order;
  for (const auto& f : facts.spans) {
    if (!f.generation) continue;
    const auto& span = *f.span;
    order.clear();
    // The span's own rate belongs to the moment it ended. It is added first and so precedes an
    // event with the same timestamp.
    if (f.tokensPerSecond) order.push_back({span.endTime, -1});
    const auto events = facts.eventsOf(f);
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].tokensPerSecond) order.push_back({facts.event(f, events[i]).timestamp, static_cast<std::int32_t>(i)});
    }
    // A generation needs at least a rate or a time to first token. With only the latter it is kept
    // without points, and its median and 95th percentile are left unset here.
    if (order.empty() && !f.ttft) continue;
    orderByTime(order);

    DashboardLLMGeneration& record = generations.emplace_back();
    record.points.reserve(order.size());
    for (const auto& p : order) {
      if (p.event < 0) {
        record.points.push_back({joined(f.hexText(), "-llm-span"), span.endTime,
                                 positiveOrZero(span.endTime - span.startTime), *f.tokensPerSecond,
                                 timeline.at(span.endTime)});
      } else {
        const auto& e = events[static_cast<std::size_t>(p.event)];
        const auto& event = facts.event(f, e);
        // The id takes the event's position within its span (e.index), whereas p.event counts only
        // the events kept for this span. If events 0 and 2 were kept, the second has p.event 1 but
        // an id ending in "-llm-2".
        record.points.push_back({numbered(f.hexText(), "-llm-", e.index), event.timestamp,
                                 positiveOrZero(event.timestamp - span.startTime), *e.tokensPerSecond,
                                 timeline.at(event.timestamp)});
      }
    }
    record.id = f.hexText();
    record.traceID = facts.traces[f.trace]->id();
    record.label = f.model ? std::string(*f.model) : span.name;
    record.ttftMs = f.ttft;
    if (!record.points.empty()) {
      // The rates are copied before sorting because percentile gets them in ascending order while
      // the points must stay in time order. The vector is shared between generations to reuse its
      // memory, hence the clear.
      rates.clear();
      for (const auto& point : record.points) rates.push_back(point.tokensPerSecond);
      std::sort(rates.begin(), rates.end());
      record.medianTokensPerSecond = DashboardSessionBuilder::percentile(rates, 0.5);
      record.p95TokensPerSecond = DashboardSessionBuilder::percentile(rates, 0.95);
    }
  }
  return generations;
}

// A span's own reading is dated by its start, an event's by the event itself. `kept` ends up in
// time order without two neighbours of the same state.
std::vector<DashboardThermalTransition> thermalTransitionsOf(const SessionFacts& facts) {
  std::vector<Pending> pending;
  for (std::uint32_t i = 0; i < facts.spans.size(); ++i) {
    const auto& f = facts.spans[i];
    if (f.thermal) pending.push_back({f.span->startTime, i, -1});
    for (std::uint32_t e = f.eventsBegin; e < f.eventsEnd; ++e) {
      const auto& event = facts.events[e];
      if (event.thermal) pending.push_back({facts.event(f, event).timestamp, i, static_cast<std::int32_t>(e)});
    }
  }
  orderByTime(pending);
  // Only changes of state are kept (as deduplicatedThermalTransitions does), so only they are built.
  std::vector<DashboardThermalTransition> kept;
  for (const auto& p : pending) {
    const auto& f = facts.spans[p.span];
    const bool own = p.event < 0;
    // One branch is a temporary, so the result is a temporary copy in either case, and binding it
    // to a const reference keeps it alive for the rest of the iteration.
    const auto& e = own ? EventFacts{} : facts.events[static_cast<std::size_t>(p.event)];
    const DashboardThermalState state = own ? *f.thermal : *e.thermal;
    // This comparison relies on the entries being in time order. The first entry is kept whatever
    // its state, `unknown` included.
    if (!kept.empty() && kept.back().state == state) continue;
    const std::uint8_t key = own ? f.thermalKey : e.thermalKey;
    kept.push_back({own ? joined(f.hexText(), "-thermal-span") : numbered(f.hexText(), "-thermal-", e.index),
                    p.timestamp, state, StaticText::of(DashboardSessionBuilder::thermalKeys[key])});
  }
  return kept;
}

std::vector<DashboardMemorySample> memorySamplesOf(const SessionFacts& facts) {
  std::vector<Pending> pending;
  pending.reserve(facts.spans.size());
  for (std::uint32_t i = 0; i < facts.spans.size(); ++i) {
    const auto& f = facts.spans[i];
    // A span's memory figure is dated by its end, unlike its thermal state and its model load,
    // which are dated by its start.
    if (f.memory) pending.push_back({f.span->endTime, i, -1});
    for (std::uint32_t e = f.eventsBegin; e < f.eventsEnd; ++e) {
      const auto& event = facts.events[e];
      if (event.memory) pending.push_back({facts.event(f, event).timestamp, i, static_cast<std::int32_t>(e)});
    }
  }
  orderByTime(pending);
  std::vector<DashboardMemorySample> samples;
  samples.reserve(pending.size());
  for (const auto& p : pending) {
    const auto& f = facts.spans[p.span];
    if (p.event < 0) {
      samples.push_back({joined(f.hexText(), "-memory-span"), p.timestamp, *f.memory, StaticText::of(kMemorySourceLabel)});
    } else {
      const auto& e = facts.events[static_cast<std::size_t>(p.event)];
      samples.push_back(
          {numbered(f.hexText(), "-memory-", e.index), p.timestamp, *e.memory, StaticText::of(kMemorySourceLabel)});
    }
  }
  return samples;
}

std::vector<DashboardMemoryPressureEvent> pressureEventsOf(const SessionFacts& facts) {
  std::vector<Pending> pending;
  for (std::uint32_t i = 0; i < facts.spans.size(); ++i) {
    // Pressure is read from events only, so p.event is never -1 in this builder and can be used as
    // an index without a test.
    const auto& f = facts.spans[i];
    for (std::uint32_t e = f.eventsBegin; e < f.eventsEnd; ++e) {
      const auto& event = facts.events[e];
      if (event.pressure) pending.push_back({facts.event(f, event).timestamp, i, static_cast<std::int32_t>(e)});
    }
  }
  orderByTime(pending);
  std::vector<DashboardMemoryPressureEvent> events;
  events.reserve(pending.size());
  for (const auto& p : pending) {
    const auto& f = facts.spans[p.span];
    const auto& e = facts.events[static_cast<std::size_t>(p.event)];
    // The text is copied into the record because the view may point into the facts, which are gone
    // once the session is built.
    events.push_back({numbered(f.hexText(), "-memory-pressure-", e.index), p.timestamp, std::string(*e.pressure),
                      StaticText::of(kMemoryPressureLabel)});
  }
  return events;
}

std::vector<DashboardModelLoadEvent> modelLoadsOf(const SessionFacts& facts) {
  std::vector<Pending> pending;
  for (std::uint32_t i = 0; i < facts.spans.size(); ++i) {
    const auto& f = facts.spans[i];
    // A load described by the span's own attributes counts from the span's start; one described by
    // an event takes the event's time and duration.
    if (f.loadKind) pending.push_back({f.span->startTime, i, -1});
    for (std::uint32_t e = f.eventsBegin; e < f.eventsEnd; ++e) {
      const auto& event = facts.events[e];
      if (event.loadKind) pending.push_back({facts.event(f, event).timestamp, i, static_cast<std::int32_t>(e)});
    }
  }
  orderByTime(pending);
  std::vector<DashboardModelLoadEvent> loads;
  loads.reserve(pending.size());
  for (const auto& p : pending) {
    const auto& f = facts.spans[p.span];
    if (p.event < 0) {
      loads.push_back({joined(f.hexText(), "-load-span"), p.timestamp, *f.loadKind, f.loadDuration,
                       StaticText::of(kTimingSourceLabel)});
    } else {
      const auto& e = facts.events[static_cast<std::size_t>(p.event)];
      loads.push_back({numbered(f.hexText(), "-load-", e.index), p.timestamp, *e.loadKind, e.loadDuration,
                       StaticText::of(kTimingSourceLabel)});
    }
  }
  return loads;
}

std::optional<DashboardComputePath> computePathOf(const SessionFacts& facts) {
  // The order of these tests is the order of trust: observed, then estimated, then requested. An
  // observed route on the last span therefore beats an estimate on the first.
  if (auto v = facts.routeObserved) {
    return DashboardComputePath{std::string(*v), std::string(kObservedRouteLabel)};
  }
  if (auto v = facts.routeEstimated) {
    return DashboardComputePath{std::string(*v), std::string(kEstimatedRouteLabel)};
  }
  if (auto v = facts.routeRequested) {
    return DashboardComputePath{std::string(*v), std::string(kRequestedRouteLabel)};
  }
  // Resource attributes are read only when no span names a route itself.
  for (const auto& f : facts.spans) {
    if (auto v = Attr::stringValue(f.span->resource.attributes, DashboardSessionBuilder::computePathKeys)) {
      return DashboardComputePath{std::move(*v), std::string(kEstimatedRouteLabel)};
    }
  }
  // The compute path from a span's own attributes comes last, after the resources of all spans
  // have been tried.
  if (auto v = facts.computePath) {
    return DashboardComputePath{std::string(*v), std::string(kEstimatedRouteLabel)};
  }
  return std::nullopt;
}

}  // namespace

std::vector<DashboardInferenceSample> DashboardSessionBuilder::buildInferenceSamples(TracePtrs traces) {
  // Each public builder of a single kind gathers the facts afresh, on the calling thread, and
  // takes the traces in the order given. Calling several of them repeats that pass, whereas
  // buildSessions gathers once per session and shares the facts between the kinds.
  return inferenceSamplesOf(gatherFacts(traces));
}

std::vector<DashboardLLMGeneration> DashboardSessionBuilder::buildLLMGenerations(
    TracePtrs traces, std::span<const DashboardThermalTransition> thermalTransitions) {
  return generationsOf(gatherFacts(traces), thermalTransitions);
}

std::vector<DashboardThermalTransition> DashboardSessionBuilder::buildThermalTransitions(TracePtrs traces) {
  return thermalTransitionsOf(gatherFacts(traces));
}

std::vector<DashboardMemorySample> DashboardSessionBuilder::buildMemorySamples(TracePtrs traces) {
  return memorySamplesOf(gatherFacts(traces));
}

std::vector<DashboardMemoryPressureEvent> DashboardSessionBuilder::buildMemoryPressureEvents(TracePtrs traces) {
  return pressureEventsOf(gatherFacts(traces));
}

std::vector<DashboardModelLoadEvent> DashboardSessionBuilder::buildModelLoadEvents(TracePtrs traces) {
  return modelLoadsOf(gatherFacts(traces));
}

std::optional<DashboardComputePath> DashboardSessionBuilder::computePathEstimate(TracePtrs traces) {
  // Which route counts as the first depends on the order of `traces`, since no sorting happens on
  // this path; sessionOf sorts its group before it gathers.
  return computePathOf(gatherFacts(traces));
}

namespace {

// One session from its group of traces; the group is put in start order here.
DashboardSession sessionOf(const std::string& key, std::vector<const Trace*>& group, std::size_t threads = 1,
                           std::size_t minimumSpans = 0) {
  using B = DashboardSessionBuilder;
  // The order matters beyond the start time: it decides which span's resource or route is found
  // first and how records with equal timestamps are arranged. The group must not be empty, as its
  // front is read below.
  std::stable_sort(group.begin(), group.end(),
                   [](const Trace* a, const Trace* b) { return a->startTime() < b->startTime(); });

  DashboardSession session;
  session.id = key;
  session.startedAt = group.front()->startTime();
  Date lastEnd = group.front()->endTime();
  // Traces are sorted by start, so the last one need not end last: one running from 0 to 10
  // outlasts one running from 2 to 4.
  for (const Trace* trace : group) lastEnd = std::max(lastEnd, trace->endTime());

  const TracePtrs sorted(group);
  const auto facts = gatherFacts(sorted, threads, minimumSpans);
  // Each kind of record is built from the facts alone into a field of its own (generations read
  // the thermal transitions, so they follow them), so a large session builds the kinds side by side.
  auto build = [&](std::size_t job) {
    switch (job) {
      case 0: session.device = B::dashboardDevice(sorted); break;
      case 1: session.inferenceSamples = inferenceSamplesOf(facts); break;
      case 2:
        // These two steps stay in one job because generations look up the thermal state at each
        // point, so the transitions must be complete before they are built.
        session.thermalTransitions = thermalTransitionsOf(facts);
        session.llmGenerations = generationsOf(facts, session.thermalTransitions);
        break;
      case 3: session.memorySamples = memorySamplesOf(facts); break;
      case 4: session.memoryPressureEvents = pressureEventsOf(facts); break;
      default:
        session.modelLoadEvents = modelLoadsOf(facts);
        if (auto path = computePathOf(facts)) {
          session.computePathEstimate = std::move(path->value);
          session.computePathSourceLabel = std::move(path->sourceLabel);
        }
    }
  };
  constexpr std::size_t kBuildJobs = 6;
  // The jobs only read the shared facts and traces, and each writes session fields that no other
  // job touches. A new job must keep to that, and kBuildJobs must grow with it, or the switch
  // would never be given its number.
  if (threads > 1 && facts.spans.size() >= std::max<std::size_t>(minimumSpans, 2)) {
    platform::concurrency::forkJoin(kBuildJobs, std::min(threads - 1, kBuildJobs - 1), build);
  } else {
    for (std::size_t job = 0; job < kBuildJobs; ++job) build(job);
  }
  // Waits until the jobs are done, because it reads their results. Events may be stamped later
  // than the end of their trace, so the session's end is stretched to cover them and never falls
  // before the last trace's end.
  session.endedAt = std::max(lastEnd, B::latestTimestamp(session.thermalTransitions, session.memorySamples,
                                                         session.memoryPressureEvents, session.modelLoadEvents,
                                                         session.llmGenerations, lastEnd));
  session.originTraceIDs.reserve(group.size());
  // Follows the group's start order, not the order in which the traces were passed in.
  for (const Trace* trace : group) session.originTraceIDs.push_back(trace->id());
  return session;
}

}  // namespace

std::vector<DashboardSession> DashboardSessionBuilder::buildSessions(std::span<const Trace> traces) {
  return buildSessions(traces, BuildOptions{});
}

std::vector<DashboardSession> DashboardSessionBuilder::buildSessions(std::span<const Trace> traces,
                                                                     const BuildOptions& options) {
  // Grouping depends on the order of the traces, so it stays on the calling thread.
  std::vector<std::string> keys;
  // Maps a session id to its position in `groups`; `keys` grows in step, so one position serves
  // both.
  std::unordered_map<std::string, std::size_t> positions;
  std::vector<std::vector<const Trace*>> groups;
  for (const auto& trace : traces) {
    std::string id = sessionID(trace);
    // The new group's position is read before the group is added, so it is the index the group is
    // about to get. The map copies the id, which leaves `id` free to be moved into `keys`; for an
    // id seen before, nothing is inserted and the trace joins the existing group.
    auto [it, inserted] = positions.try_emplace(id, groups.size());
    if (inserted) {
      keys.push_back(std::move(id));
      groups.emplace_back();
    }
    // The address of the caller's trace is stored, so the span of traces has to stay in place
    // until the sessions are built.
    groups[it->second].push_back(&trace);
  }

  // Each session reads only its own traces, so sessions are built apart and kept in the order of
  // their first trace, exactly as one after another.
  std::vector<DashboardSession> sessions(keys.size());
  const std::size_t threads =
      options.threads != 0 ? options.threads : platform::concurrency::WorkerPool::shared().threadCount();
  // A thread count of 0 in the options has been replaced by the pool's by now. Below two traces,
  // or below a higher minimum from the options, the sessions are built one after another, each on
  // a single thread.
  if (threads <= 1 || traces.size() < std::max<std::size_t>(options.minimumTraces, 2)) {
    for (std::size_t i = 0; i < keys.size(); ++i) sessions[i] = sessionOf(keys[i], groups[i]);
  } else {
    // Contiguous runs of sessions of about equal span counts, a few per thread so that threads held
    // up elsewhere leave their share to the others.
    std::size_t spanCount = 0;
    for (const auto& trace : traces) spanCount += trace.spanCount();
    const std::size_t target = std::max<std::size_t>(spanCount / (threads * 3), 1);
    const auto runs = platform::concurrency::contiguousRuns(groups.size(), target, [&](std::size_t i) {
      std::size_t spans = 0;
      for (const Trace* trace : groups[i]) spans += trace->spanCount();
      return spans;
    });
    // A session larger than a run's share also reads its own traces in runs (forkJoin nests).
    platform::concurrency::forkJoin(runs.size(), threads - 1, [&](std::size_t r) {
      for (std::size_t i = runs[r].first; i < runs[r].second; ++i) {
        // The minimum of twice the target keeps small sessions serial inside their run. With 1200
        // spans on 4 threads the target is 100, so only a session of 200 spans or more is also
        // considered for splitting internally.
        sessions[i] = sessionOf(keys[i], groups[i], threads, target * 2);
      }
    });
  }

  // Grouping gives each session a different id, so newerFirst leaves no ties and an unstable sort
  // still yields one definite order.
  std::sort(sessions.begin(), sessions.end(), newerFirst);
  return sessions;
}

bool DashboardSessionBuilder::newerFirst(const DashboardSession& a, const DashboardSession& b) {
  // Newest first; equal start times by session id so the newest-session rules stay stable.
  if (a.startedAt != b.startedAt) return a.startedAt > b.startedAt;
  return a.id < b.id;
}

// Gives the ids in the order buildSessions would give the sessions, without gathering facts or
// building records. It therefore has to group, date and sort the traces in the same way; a change
// to one must be made in the other.
std::vector<std::string> DashboardSessionBuilder::sessionIDs(std::span<const Trace> traces) {
  std::unordered_map<std::string, std::size_t> positions;
  std::vector<std::vector<const Trace*>> groups;
  std::vector<DashboardSession> sessions;  // ids and start times only
  for (const auto& trace : traces) {
    std::string id = sessionID(trace);
    auto [it, inserted] = positions.try_emplace(id, groups.size());
    if (inserted) {
      groups.emplace_back();
      // Added together with the group, so `sessions` and `groups` share positions. Only the two
      // fields that newerFirst compares are filled in.
      sessions.emplace_back().id = std::move(id);
    }
    groups[it->second].push_back(&trace);
  }
  // A session starts with the first of its traces in start order, as sessionOf puts them.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    std::stable_sort(groups[i].begin(), groups[i].end(),
                     [](const Trace* a, const Trace* b) { return a->startTime() < b->startTime(); });
    // Each group was created for a trace that is then added to it, so front() exists. The start
    // times must be set before the sort below, which depends on them.
    sessions[i].startedAt = groups[i].front()->startTime();
  }
  std::sort(sessions.begin(), sessions.end(), newerFirst);
  std::vector<std::string> ids;
  ids.reserve(sessions.size());
  for (auto& session : sessions) ids.push_back(std::move(session.id));
  return ids;
}

}  // namespace skorvel
