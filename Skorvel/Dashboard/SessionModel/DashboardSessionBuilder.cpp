/*
 * Turns recorded traces into dashboard sessions. buildSessions groups the traces by the id that
 * sessionID finds, orders each group by start time and passes it to one builder per kind of
 * record. Those builders share a pattern: they walk the ordered spans, look for known keys in span
 * attributes, event attributes or both, and derive record ids from the span id. Thermal
 * transitions have to be built before the LLM generations, which look up the thermal state for
 * each rate reading. The session end is settled last, because it depends on the records as well as
 * on the traces.
 */
#include "Skorvel/Dashboard/SessionModel/DashboardSessionBuilder.h"

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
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

// Operation and span names that mark an inference span (matched trimmed and lower-cased).
constexpr std::string_view kInferenceOperationNames[] = {"inference", "chat", "text_completion",
                                                         "completion", "generate"};
constexpr std::string_view kInferenceSpanName = "gen_ai.inference";

constexpr std::string_view kThermalFallbackLabel = "Thermal state";
// This text is fixed: it goes on every memory sample, whichever of memoryKeys supplied the number.
constexpr std::string_view kMemorySourceLabel = "task_vm_info phys_footprint";
constexpr std::string_view kMemoryPressureLabel = "Memory Pressure";
constexpr std::string_view kTimingSourceLabel = "mach_absolute_time";
constexpr std::string_view kObservedRouteLabel = "Observed execution route from Zolva runtime telemetry.";
// Shared by three of the five route sources: the estimated keys, and computePathKeys read from
// either the resource or the span.
constexpr std::string_view kEstimatedRouteLabel = "Estimated by MLComputePlan — not a runtime measurement.";
constexpr std::string_view kRequestedRouteLabel = "Requested execution route from Zolva runtime telemetry.";

// Bytes are compared as unsigned because plain char may be signed, and a UTF-8 byte such as 0xC3
// would then be negative and pass. Empty text counts as ASCII.
bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string lowerText(std::string_view text) {
  // ASCII text is folded here without the Unicode routine, so "Chat" becomes "chat" directly. A
  // single byte of 0x80 or above sends the whole string to the platform function.
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  return platform::foundation::lowercased(text);
}

// Gives a view of a single key inside the list, which lets a caller learn which key matched.
// Nothing is copied: the list must outlive the span, and index must be below keys.size().
std::span<const std::string> oneKey(const std::vector<std::string>& keys, std::size_t index) {
  return std::span<const std::string>(keys).subspan(index, 1);
}

template <typename Record>
void sortByTime(std::vector<Record>& records) {
  // Stability matters: records with equal timestamps stay in the order they were gathered, so a
  // span's own reading stays ahead of a reading from one of its events at the same moment.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.timestamp < b.timestamp; });
}

bool isInferenceOperation(const TelemetryAttributes& attributes) {
  const auto operation = Attr::stringValue(attributes, Attr::operationNameKeys);
  if (!operation) return false;
  const std::string lowered = lowerText(*operation);
  // The whole text must equal an entry: "chat" matches, "chat_stream" does not.
  return std::find(std::begin(kInferenceOperationNames), std::end(kInferenceOperationNames),
                   lowered) != std::end(kInferenceOperationNames);
}

bool hasInferenceSpanName(const TelemetrySpan& span) {
  const auto trimmed = platform::foundation::trimWhitespace(span.name);
  // Only a name of 16 bytes after trimming can match, so names of any other length are rejected
  // before the cost of lower-casing.
  if (trimmed.empty() || trimmed.size() != kInferenceSpanName.size()) return false;
  return lowerText(trimmed) == kInferenceSpanName;
}

// Testing value > 0 turns NaN into 0 as well as the negative durations that arise when an end is
// stamped before its start.
double positiveOrZero(double value) { return value > 0 ? value : 0; }

// Span "ab12", suffix "-llm-" and index 3 give "ab12-llm-3". Callers pass the event's position in
// span.events, counting skipped events too, so an id does not depend on which neighbouring events
// matched.
std::string numbered(const std::string& spanHex, std::string_view suffix, std::size_t index) {
  std::string out;
  out.reserve(spanHex.size() + suffix.size() + 4);
  out += spanHex;
  out += suffix;
  out += std::to_string(index);
  return out;
}

std::optional<std::string> resourceStringValue(const std::vector<const TelemetrySpan*>& spans,
                                               std::span<const std::string> keys) {
  // Span order decides: an earlier span holding any of the keys wins over a later one.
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
    // Unrecognised text gives no decision rather than false, so dashboardDevice goes on to the
    // next key or span.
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

// Expects a name that is already lower-cased. Both words must occur, in any order:
// "model_load_cold" suggests a cold load, "cold start" does not.
bool nameSuggests(const std::string& loweredName, std::string_view word) {
  return loweredName.find(word) != std::string::npos &&
         loweredName.find("load") != std::string::npos;
}

// Ascending transitions and a query for the state in force at a moment, sorted once per session.
class ThermalTimeline {
 public:
  // Copies the transitions and sorts the copy, since the binary search in at() needs ascending
  // times.
  explicit ThermalTimeline(std::span<const DashboardThermalTransition> transitions)
      : sorted_(transitions.begin(), transitions.end()) {
    sortByTime(sorted_);
  }
  DashboardThermalState at(Date moment) const {
    // Finds the first transition after the moment; the one before it is in force. With fair at 10
    // and serious at 20, moment 15 gives fair, 20 gives serious, and 5 gives unknown because
    // nothing had been reported yet.
    auto it = std::upper_bound(sorted_.begin(), sorted_.end(), moment,
                               [](Date m, const DashboardThermalTransition& t) { return m < t.timestamp; });
    if (it == sorted_.begin()) return DashboardThermalState::unknown;
    return std::prev(it)->state;
  }

 private:
  std::vector<DashboardThermalTransition> sorted_;
};

}  // namespace

// Searches in three steps: the attributes of every span, then the resource attributes of every
// span, then an id made from the trace id. A span-level session id therefore wins even when an
// earlier span's resource carries a different one.
std::string DashboardSessionBuilder::sessionID(const Trace& trace) {
  for (const auto& span : trace.spans()) {
    if (auto id = Attr::stringValue(span.attributes, Attr::sessionIDKeys)) return *id;
  }
  for (const auto& span : trace.orderedSpans()) {
    if (auto id = Attr::stringValue(span.resource.attributes, Attr::sessionIDKeys)) return *id;
  }
  // Traces without any session id are not lumped together: each distinct trace id gets a session
  // of its own.
  return "trace-session-" + trace.traceID().text();
}

std::vector<DashboardSession> DashboardSessionBuilder::buildSessions(std::span<const Trace> traces) {
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::vector<const Trace*>> groups;
  for (const auto& trace : traces) {
    std::string id = sessionID(trace);
    // The map takes a copy of the id, so the original can still be moved into keys. That list
    // records first appearance, giving a walk order that does not depend on hashing.
    auto [it, inserted] = groups.try_emplace(id);
    if (inserted) keys.push_back(std::move(id));
    // The groups hold pointers into the caller's traces, which must stay in place until the
    // sessions are built.
    it->second.push_back(&trace);
  }

  std::vector<DashboardSession> sessions;
  sessions.reserve(keys.size());
  for (const auto& key : keys) {
    auto& group = groups[key];
    if (group.empty()) continue;
    // After this sort the front trace is the earliest, which startedAt relies on, and the builders
    // that take the first match prefer earlier traces.
    std::stable_sort(group.begin(), group.end(),
                     [](const Trace* a, const Trace* b) { return a->startTime() < b->startTime(); });

    DashboardSession session;
    session.id = key;
    session.startedAt = group.front()->startTime();
    Date lastEnd = group.front()->endTime();
    // The trace that starts last need not end last: with traces running 0 to 10 and 2 to 5, the
    // end is 10, so every trace is checked.
    for (const Trace* trace : group) lastEnd = std::max(lastEnd, trace->endTime());

    // A view over group, so the group must not be changed while the builders run.
    const TracePtrs sorted(group);
    session.device = dashboardDevice(sorted);
    session.inferenceSamples = buildInferenceSamples(sorted);
    session.thermalTransitions = buildThermalTransitions(sorted);
    session.memorySamples = buildMemorySamples(sorted);
    session.memoryPressureEvents = buildMemoryPressureEvents(sorted);
    session.modelLoadEvents = buildModelLoadEvents(sorted);
    session.llmGenerations = buildLLMGenerations(sorted, session.thermalTransitions);
    // With no route found, both compute path fields keep their defaults.
    if (auto path = computePathEstimate(sorted)) {
      session.computePathEstimate = std::move(path->value);
      session.computePathSourceLabel = std::move(path->sourceLabel);
    }
    // A record can carry a timestamp later than any trace end, for example from a late event, so
    // the session is stretched to cover it. lastEnd is also passed in as the fallback and remains
    // the lower bound.
    session.endedAt = std::max(
        lastEnd, latestTimestamp(session.thermalTransitions, session.memorySamples,
                                 session.memoryPressureEvents, session.modelLoadEvents,
                                 session.llmGenerations, lastEnd));
    session.originTraceIDs.reserve(group.size());
    for (const Trace* trace : group) session.originTraceIDs.push_back(trace->id());
    sessions.push_back(std::move(session));
  }

  // Newest first; equal start times by session id so the newest-session rules stay stable.
  std::sort(sessions.begin(), sessions.end(), [](const DashboardSession& a, const DashboardSession& b) {
    if (a.startedAt != b.startedAt) return a.startedAt > b.startedAt;
    return a.id < b.id;
  });
  return sessions;
}

DashboardDevice DashboardSessionBuilder::dashboardDevice(TracePtrs traces) {
  // Flattened once in trace and span order, because each lookup below scans the list from the
  // start and takes the first answer.
  std::vector<const TelemetrySpan*> spans;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) spans.push_back(&span);
  }

  DashboardDevice device;
  device.name = resourceStringValue(spans, deviceNameKeys).value_or("Connected Device");
  if (auto app = resourceStringValue(spans, appNameKeys)) {
    device.appName = std::move(*app);
  } else if (!spans.empty()) {
    // Without an app name in any resource, the first span's name stands in for it.
    device.appName = spans.front()->name;
  } else {
    device.appName = "Instrumented App";
  }
  device.osVersion = resourceStringValue(spans, osVersionKeys);

  device.isSimulator = [&] {
    for (const TelemetrySpan* span : spans) {
      for (const auto& key : simulatorKeys) {
        auto it = span->resource.attributes.find(key);
        if (it == span->resource.attributes.end()) continue;
        // The first value that decides ends the search, even when it decides false; a later span
        // cannot overturn it. No decision at all means a real device.
        if (auto decided = simulatorDecision(it->second)) return *decided;
      }
    }
    return false;
  }();

  // The id is derived from the name alone: "Test Phone 2" becomes "test-phone-2". Devices that
  // report the same name therefore share an id, including those left with the default name.
  device.id = platform::foundation::lowercased(device.name);
  std::replace(device.id.begin(), device.id.end(), ' ', '-');
  return device;
}

std::vector<DashboardInferenceSample> DashboardSessionBuilder::buildInferenceSamples(TracePtrs traces) {
  std::vector<DashboardInferenceSample> samples;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) {
      const auto& attributes = span.attributes;
      // Any one sign is enough: operation name, span name, a time to first token, or at least one
      // output token. An output count of 0 is not a sign by itself.
      const bool inference =
          isInferenceOperation(attributes) || hasInferenceSpanName(span) ||
          Attr::doubleValue(attributes, Attr::ttftKeys).has_value() ||
          Attr::intValue(attributes, Attr::outputTokenKeys).value_or(0) >= 1;
      if (!inference) continue;

      DashboardInferenceSample sample;
      sample.id = span.spanId.text();
      sample.spanID = sample.id;
      sample.timestamp = span.endTime;
      // A reported latency is preferred. Otherwise the span's length is used, converted from
      // seconds to milliseconds: 0.25 becomes 250.
      sample.latencyMs = Attr::doubleValue(attributes, Attr::e2eLatencyKeys)
                             .value_or(positiveOrZero((span.endTime - span.startTime) * 1000.0));
      sample.modelName = Attr::stringValue(attributes, Attr::modelKeys);
      sample.traceID = span.traceId.text();
      sample.sourceLabel = kTimingSourceLabel;
      samples.push_back(std::move(sample));
    }
  }
  sortByTime(samples);
  return samples;
}

// Makes at most one record per span, collecting token rates from the span and its events.
// thermalTransitions should be those of the same session, since each point is tagged with the
// state in force at its time.
std::vector<DashboardLLMGeneration> DashboardSessionBuilder::buildLLMGenerations(
    TracePtrs traces, std::span<const DashboardThermalTransition> thermalTransitions) {
  const ThermalTimeline timeline(thermalTransitions);
  std::vector<DashboardLLMGeneration> generations;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) {
      const auto& attributes = span.attributes;
      const auto ttft = Attr::doubleValue(attributes, Attr::ttftKeys);
      const auto spanRate = Attr::doubleValue(attributes, Attr::tokensPerSecondKeys);
      // Differs from the test for inference samples: a token rate qualifies a span here, while an
      // output token count does not.
      const bool generation = isInferenceOperation(attributes) || hasInferenceSpanName(span) ||
                              ttft.has_value() || spanRate.has_value();
      if (!generation) continue;

      const std::string spanHex = span.spanId.text();
      std::vector<DashboardLLMGenerationPoint> points;
      // The span-level rate covers the whole span, so it is placed at the span's end with the full
      // duration as its elapsed time.
      if (spanRate) {
        points.push_back({spanHex + "-llm-span", span.endTime,
                          positiveOrZero(span.endTime - span.startTime), *spanRate,
                          timeline.at(span.endTime)});
      }
      for (std::size_t index = 0; index < span.events.size(); ++index) {
        const auto& event = span.events[index];
        if (event.attributes.empty()) continue;
        const auto rate = Attr::doubleValue(event.attributes, tokensPerSecondEventKeys);
        if (!rate) continue;
        points.push_back({numbered(spanHex, "-llm-", index), event.timestamp,
                          positiveOrZero(event.timestamp - span.startTime), *rate,
                          timeline.at(event.timestamp)});
      }
      // A span that looks like inference but has neither a rate nor a time to first token has
      // nothing to show. One with only the latter is kept, with no points and the rate statistics
      // left at their defaults.
      if (points.empty() && !ttft) continue;
      sortByTime(points);

      DashboardLLMGeneration record;
      record.id = spanHex;
      record.traceID = trace->id();
      record.label = Attr::stringValue(attributes, Attr::modelKeys).value_or(span.name);
      record.ttftMs = ttft;
      if (!points.empty()) {
        // The rates are copied out so they can be sorted by size for percentile while the points
        // keep their time order.
        std::vector<double> rates;
        rates.reserve(points.size());
        for (const auto& point : points) rates.push_back(point.tokensPerSecond);
        std::sort(rates.begin(), rates.end());
        record.medianTokensPerSecond = percentile(rates, 0.5);
        record.p95TokensPerSecond = percentile(rates, 0.95);
      }
      record.points = std::move(points);
      generations.push_back(std::move(record));
    }
  }
  return generations;
}

// Separates two cases: no thermal key gives nullopt and no transition, whereas a key with
// unrecognised text gives unknown, which is recorded as a state.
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
  // Keys are tried one at a time, because a lookup over the whole list would not tell which key
  // matched. The label is the name of the first key that yields text.
  for (std::size_t i = 0; i < thermalKeys.size(); ++i) {
    if (Attr::stringValue(attributes, oneKey(thermalKeys, i))) return thermalKeys[i];
  }
  return std::string(kThermalFallbackLabel);
}

std::vector<DashboardThermalTransition> DashboardSessionBuilder::deduplicatedThermalTransitions(
    std::vector<DashboardThermalTransition> transitions) {
  sortByTime(transitions);
  std::vector<DashboardThermalTransition> kept;
  for (auto& transition : transitions) {
    // Only changes of state are kept, each at its earliest time. Fair at 1, fair at 2, serious at
    // 3 and fair at 4 leave the entries at 1, 3 and 4. The input has to be in time order for this
    // neighbour test to work.
    if (kept.empty() || kept.back().state != transition.state) kept.push_back(std::move(transition));
  }
  return kept;
}

std::vector<DashboardThermalTransition> DashboardSessionBuilder::buildThermalTransitions(TracePtrs traces) {
  std::vector<DashboardThermalTransition> transitions;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) {
      // The span id text is made on first use and then reused, so spans without a matching key
      // never pay for the conversion.
      std::string spanHex;
      auto hex = [&]() -> const std::string& {
        if (spanHex.empty()) spanHex = span.spanId.text();
        return spanHex;
      };
      // A span-level state is dated from the span's start, so it is in force for readings taken
      // during the span.
      if (auto state = thermalState(span.attributes)) {
        transitions.push_back(
            {hex() + "-thermal-span", span.startTime, *state, thermalSourceLabel(span.attributes)});
      }
      for (std::size_t index = 0; index < span.events.size(); ++index) {
        const auto& event = span.events[index];
        if (event.attributes.empty()) continue;
        if (auto state = thermalState(event.attributes)) {
          transitions.push_back({numbered(hex(), "-thermal-", index), event.timestamp, *state,
                                 thermalSourceLabel(event.attributes)});
        }
      }
    }
  }
  return deduplicatedThermalTransitions(std::move(transitions));
}

std::vector<DashboardMemorySample> DashboardSessionBuilder::buildMemorySamples(TracePtrs traces) {
  std::vector<DashboardMemorySample> samples;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) {
      std::string spanHex;
      auto hex = [&]() -> const std::string& {
        if (spanHex.empty()) spanHex = span.spanId.text();
        return spanHex;
      };
      // Unlike a thermal state, a span-level memory figure is dated at the span's end.
      if (auto value = Attr::doubleValue(span.attributes, memoryKeys)) {
        samples.push_back({hex() + "-memory-span", span.endTime, *value, std::string(kMemorySourceLabel)});
      }
      for (std::size_t index = 0; index < span.events.size(); ++index) {
        const auto& event = span.events[index];
        if (event.attributes.empty()) continue;
        if (auto value = Attr::doubleValue(event.attributes, memoryKeys)) {
          samples.push_back({numbered(hex(), "-memory-", index), event.timestamp, *value,
                             std::string(kMemorySourceLabel)});
        }
      }
    }
  }
  sortByTime(samples);
  return samples;
}

// Looks at events only; a pressure level among a span's own attributes yields no record. The level
// text is passed on as reported.
std::vector<DashboardMemoryPressureEvent> DashboardSessionBuilder::buildMemoryPressureEvents(
    TracePtrs traces) {
  std::vector<DashboardMemoryPressureEvent> events;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) {
      for (std::size_t index = 0; index < span.events.size(); ++index) {
        const auto& event = span.events[index];
        if (event.attributes.empty()) continue;
        if (auto level = Attr::stringValue(event.attributes, memoryPressureKeys)) {
          events.push_back({numbered(span.spanId.text(), "-memory-pressure-", index), event.timestamp,
                            std::move(*level), std::string(kMemoryPressureLabel)});
        }
      }
    }
  }
  sortByTime(events);
  return events;
}

std::vector<DashboardModelLoadEvent> DashboardSessionBuilder::buildModelLoadEvents(TracePtrs traces) {
  std::vector<DashboardModelLoadEvent> loads;
  for (const Trace* trace : traces) {
    for (const auto& span : trace->orderedSpans()) {
      std::string spanHex;
      auto hex = [&]() -> const std::string& {
        if (spanHex.empty()) spanHex = span.spanId.text();
        return spanHex;
      };
      // Span names are not consulted: a span counts as a load only through a recognised kind
      // attribute.
      if (auto text = Attr::stringValue(span.attributes, modelLoadKindKeys)) {
        if (auto kind = loadKindFromText(*text)) {
          loads.push_back({hex() + "-load-span", span.startTime, *kind,
                           Attr::doubleValue(span.attributes, modelLoadDurationKeys).value_or(0),
                           std::string(kTimingSourceLabel)});
        }
      }
      for (std::size_t index = 0; index < span.events.size(); ++index) {
        const auto& event = span.events[index];
        // Events without attributes are not skipped here, unlike in the other builders, because
        // the event name alone can identify a load.
        std::optional<DashboardModelLoadKind> kind;
        // The name is tried only when the kind attribute is absent. If the attribute is there but
        // not recognised, kind stays empty and the event is dropped.
        if (auto text = Attr::stringValue(event.attributes, modelLoadKindKeys)) {
          kind = loadKindFromText(*text);
        } else {
          const std::string lowered = lowerText(event.name);
          // Cold is tested first, so a name holding both words, such as "cold_load_after_warm",
          // counts as cold.
          if (nameSuggests(lowered, "cold")) {
            kind = DashboardModelLoadKind::cold;
          } else if (nameSuggests(lowered, "warm")) {
            kind = DashboardModelLoadKind::warm;
          }
        }
        if (!kind) continue;
        // A load without a reported duration is still recorded, with 0 as its duration.
        loads.push_back({numbered(hex(), "-load-", index), event.timestamp, *kind,
                         Attr::doubleValue(event.attributes, modelLoadDurationKeys).value_or(0),
                         std::string(kTimingSourceLabel)});
      }
    }
  }
  sortByTime(loads);
  return loads;
}

// Tries the sources in order of preference, and each source is searched through all traces before
// the next is tried. An observed route in the last trace therefore beats a requested one in the
// first.
std::optional<DashboardComputePath> DashboardSessionBuilder::computePathEstimate(TracePtrs traces) {
  auto firstSpanText = [&](auto read) -> std::optional<std::string> {
    for (const Trace* trace : traces) {
      for (const auto& span : trace->orderedSpans()) {
        if (auto text = read(span)) return text;
      }
    }
    return std::nullopt;
  };
  // The returned reader holds a reference to the key list, so the list must outlive it; do not
  // pass a temporary.
  auto spanKeys = [](const std::vector<std::string>& keys) {
    return [&keys](const TelemetrySpan& span) { return Attr::stringValue(span.attributes, keys); };
  };

  if (auto v = firstSpanText(spanKeys(Attr::routeObservedKeys))) {
    return DashboardComputePath{std::move(*v), std::string(kObservedRouteLabel)};
  }
  if (auto v = firstSpanText(spanKeys(Attr::routeEstimatedPrimaryKeys))) {
    return DashboardComputePath{std::move(*v), std::string(kEstimatedRouteLabel)};
  }
  if (auto v = firstSpanText(spanKeys(Attr::routeRequestedKeys))) {
    return DashboardComputePath{std::move(*v), std::string(kRequestedRouteLabel)};
  }
  // The general keys are read from resources first and from span attributes only if no resource
  // has them.
  if (auto v = firstSpanText([](const TelemetrySpan& span) {
        return Attr::stringValue(span.resource.attributes, computePathKeys);
      })) {
    return DashboardComputePath{std::move(*v), std::string(kEstimatedRouteLabel)};
  }
  if (auto v = firstSpanText(spanKeys(computePathKeys))) {
    return DashboardComputePath{std::move(*v), std::string(kEstimatedRouteLabel)};
  }
  return std::nullopt;
}

}  // namespace skorvel
