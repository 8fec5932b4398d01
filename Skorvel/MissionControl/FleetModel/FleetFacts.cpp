/*
 * Reads traces into per-span facts and derives the device, session, notable, incident, runtime and
 * trend figures from them. FactReader::read comes first, and everything that uses runtime,
 * thermal, error-count or category facts needs it run with signals on. Facts hold pointers to the
 * trace and its spans, so the traces must stay alive and in place while facts are in use.
 * Functions that take devices pair them with traces by position, and the shorter list ends the
 * walk.
 */
#include "Skorvel/MissionControl/FleetModel/FleetFacts.h"

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/MissionControl/FleetModel/FleetText.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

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

// The key lists the engine reads from every span, resolved to slots once.
struct Slots {
  // The slot numbers below have meaning only together with this index.
  TelemetryKeyIndex index;
  std::vector<int> ttft, e2e, decode, agent, tool, model, gpu, footprint, kv, route, status;
  std::vector<int> memory;  // read by their own rule, key by key

  Slots() {
    ttft = index.addList(Attr::ttftKeys);
    e2e = index.addList(Attr::e2eLatencyKeys);
    decode = index.addList(Attr::tokensPerSecondKeys);
    agent = index.addList(Attr::agentNameKeys);
    tool = index.addList(Attr::toolNameKeys);
    model = index.addList(Attr::modelKeys);
    gpu = index.addList(Attr::gpuOccupancyKeys);
    footprint = index.addList(Attr::modelFootprintMBKeys);
    kv = index.addList(Attr::kvUsagePercentKeys);
    route = index.addList(Attr::routeObservedKeys);
    status = index.addList(Attr::statusMessageKeys);
    // The order is the precedence: read() stops at the first of these keys with a readable figure.
    const std::vector<std::string> memoryKeys{"zolva.process.memory_peak_mb", "process.memory.peak_mb",
                                              "zolva.hw.rss_mb"};
    memory = index.addList(memoryKeys);
  }
};

// Built on first use and constant afterwards; the language makes that first initialisation
// thread-safe. Sharing one instance keeps the slot numbers in read() in step with the index that
// FactReader hands to values_.
const Slots& slots() {
  static const Slots instance;
  return instance;
}

// A memory figure as the peak reads it: text parsed whole without trimming, ints and doubles as
// they are, negatives allowed; nothing for other kinds or unreadable text.
std::optional<double> rawMemoryValue(const TelemetryAttributeValue& value) {
  if (const auto* text = value.asString()) return platform::foundation::parseDouble(*text);
  if (const auto* i = value.asInt()) return static_cast<double>(*i);
  if (const auto* d = value.asDouble()) return *d;
  return std::nullopt;
}

// Looks the view up first, which the transparent comparer allows without building a string, so
// only a new name costs an allocation. An absent name is ignored.
void addName(std::set<std::string, std::less<>>& names, std::optional<std::string_view> name) {
  if (name && names.find(*name) == names.end()) names.emplace(*name);
}

// Takes the first span, in trace order, that has the chosen field, not the smallest or largest
// figure, and turns milliseconds into seconds: 850 becomes 0.85. A recorded 0 counts as present.
std::optional<double> firstSeconds(const TraceFacts& facts, std::optional<double> SpanFacts::*field) {
  for (const auto& span : facts.spans) {
    if (span.*field) return *(span.*field) / 1000.0;
  }
  return std::nullopt;
}

// Looks at events only. An event matches by its name or by any attribute key under the prefix;
// attributes of the span itself play no part.
bool hasAnomaly(const Trace& trace) {
  for (const auto& span : trace.spans()) {
    for (const auto& event : span.events) {
      if (event.name.starts_with("zolva.anomaly")) return true;
      // Keys are sorted, so keys with the prefix sit together from lower_bound on.
      auto it = event.attributes.lower_bound(std::string_view("zolva.anomaly."));
      if (it != event.attributes.end() && it->first.starts_with("zolva.anomaly.")) return true;
    }
  }
  return false;
}

// Rank for sorting, lowest first. It follows the order in which notableSessions tests its reasons,
// so keep the two alike.
int priority(NotableReason::Kind kind) {
  switch (kind) {
    case NotableReason::Kind::error: return 0;
    case NotableReason::Kind::thermal: return 1;
    case NotableReason::Kind::highLatency: return 2;
    case NotableReason::Kind::anomaly: return 3;
  }
  return 3;
}

double medianOf(std::vector<double> values) { return MissionControlViewModel::percentile(std::move(values), 0.5); }

// Feeds the combiner the same parts in the same order as scanTexts, without the memo and the
// thermal test. The two must change together, or categorize would count differently from the
// category bits stored by read().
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
      // A bool or number adds an opaque part instead of text to scan; the remaining kinds add
      // nothing.
      words.opaque();
    }
  }
  return words.result();
}

struct TextFacts {
  bool thermal = false;
  // Empty when the words point to no category; the timeout default is applied by the callers, not
  // here.
  std::optional<ErrorCategory> category;
};

// The searchable-text classification and the thermal test of one name and map in one pass. The
// status message takes part in the classification only, as in the two tests it stands for.
TextFacts scanTexts(std::string_view name, const TelemetryAttributes& attributes,
                    const std::optional<std::string>* statusMessage, PartScanMemo& memo) {
  ErrorWordCombiner words;
  PartScan part = memo.scan(name);
  bool thermal = part.thermal;
  words.add(part);
  // There are two levels of absence: events pass a null pointer because they have no status
  // message, and spans pass a pointer to an optional that may be empty.
  if (statusMessage && *statusMessage) words.add(memo.scan(**statusMessage));
  for (const auto& [key, value] : attributes) {
    part = memo.scan(key);
    thermal = thermal || part.thermal;
    words.add(part);
    if (const auto* text = value.asString()) {
      part = memo.scan(*text);
      thermal = thermal || part.thermal;
      words.add(part);
    } else if (value.asBool() || value.asInt() || value.asDouble()) {
      words.opaque();
    }
  }
  return {thermal, words.result()};
}

// One bit per category, so the category with value 3 becomes 8. The result has eight bits, so the
// enum values must stay within 0 to 7.
std::uint8_t categoryBit(ErrorCategory category) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(category));
}

}  // namespace

FactReader::FactReader() : values_(slots().index) {}

// Without signals only the timings, the speed and the status message are filled; runtime, counts,
// thermal flags and categories keep their defaults and the accumulator is left alone. With
// signals, a null accumulator merely skips the fleet-wide peaks and names. Every span yields one
// entry, in trace order, even when it has no facts.
TraceFacts FactReader::read(const Trace& trace, Accumulator* accumulator, bool signals) {
  const Slots& s = slots();
  TraceFacts facts;
  facts.trace = &trace;
  if (signals) facts.runtime = fleetRuntime(trace);
  facts.spans.reserve(trace.spanCount());
  for (const auto& span : trace.spanVector()) {
    SpanFacts f;
    f.span = &span;
    // Replaces the values of the span before, so all lookups for this span must follow this call.
    values_.fill(span.attributes);
    if (!values_.empty()) {
      f.ttftMs = values_.number(s.ttft);
      f.e2eMs = values_.number(s.e2e);
      f.tokensPerSecond = values_.number(s.decode);
      // The view may rest on scratch_, which later text lookups reuse, so the message is copied
      // into the facts.
      if (auto message = values_.text(s.status, scratch_)) f.statusMessage = std::string(*message);
    }
    if (!signals) {
      facts.spans.push_back(std::move(f));
      continue;
    }
    const bool isError = span.status.isError();
    // memo_ belongs to the reader, so names and keys that recur across spans and traces can reuse
    // earlier scans.
    const TextFacts own = scanTexts(span.name, span.attributes, &f.statusMessage, memo_);
    f.thermal = own.thermal;
    if (f.thermal) ++facts.thermalSpanCount;
    if (isError) ++facts.errorSpanCount;
    std::uint8_t categories = own.category ? categoryBit(*own.category) : 0;
    for (const auto& event : span.events) {
      const TextFacts texts = scanTexts(event.name, event.attributes, nullptr, memo_);
      if (texts.thermal) ++facts.thermalEventCount;
      // Bits are merged, so a category found in the span and again in two of its events still
      // counts once for that span.
      if (texts.category) categories |= categoryBit(*texts.category);
    }
    // Spans that are neither errors nor carry events count nowhere; an error nothing names is a timeout.
    if (!isError && span.events.empty()) categories = 0;
    if (isError && categories == 0) categories = categoryBit(ErrorCategory::inferenceTimeout);
    f.errorCategories = categories;

    if (accumulator && !values_.empty()) {
      auto& a = *accumulator;
      addName(a.agents, values_.text(s.agent, scratch_));
      addName(a.tools, values_.text(s.tool, scratch_));
      addName(a.models, values_.text(s.model, scratch_));
      // A figure up to 1 is taken as a fraction: 0.85 becomes 85 and 1 becomes 100, while 42 stays
      // 42. With the running peak as the first argument, std::max keeps it when the reading is
      // NaN; swapped arguments would let NaN in.
      if (auto g = values_.number(s.gpu)) a.gpuPeak = std::max(a.gpuPeak, *g <= 1 ? *g * 100 : *g);
      std::optional<double> memory;
      for (int slot : s.memory) {
        if (const auto* value = values_[slot]) {
          memory = rawMemoryValue(*value);
          // Unreadable text under one key does not end the search; the next key gets its turn.
          if (memory) break;
        }
      }
      // The model footprint stands in only when none of the memory keys gave a figure.
      if (!memory) memory = values_.number(s.footprint);
      if (memory && *memory > a.memoryPeak) a.memoryPeak = *memory;
      if (auto k = values_.number(s.kv)) a.kvPeak = std::max(a.kvPeak, *k);
      if (auto route = values_.text(s.route, scratch_); route && fleet_text::containsAsciiInsensitive(*route, "ane")) {
        // Counts spans, not distinct routes; a span adds at most one.
        ++a.aneRoutes;
      }
    }
    facts.spans.push_back(std::move(f));
  }
  return facts;
}

// One reader serves the whole set, so its memo carries over from trace to trace. Entry i belongs
// to traces[i], which is what the pairing with devices relies on. The facts point into the given
// span of traces, not into copies.
std::vector<TraceFacts> readAll(std::span<const Trace> traces) {
  FactReader reader;
  std::vector<TraceFacts> all;
  all.reserve(traces.size());
  for (const auto& trace : traces) all.push_back(reader.read(trace));
  return all;
}

// Settles id, name and host name separately. The earliest span with a usable value wins, and key
// order decides only within one span: a service.instance.id in the first span beats a device.id in
// the second. For each key the resource is asked before the span's own attributes.
DeviceInfo deviceInfo(const TraceFacts& facts) {
  // Keys in their lists' order: id (0-2), name (3-5), host name (6).
  static const std::string kKeys[] = {"device.id", "host.id",   "service.instance.id", "device.name",
                                      "host.name", "device.model.name", "host.name"};
  struct Found {
    bool done = false;
    std::string text;
  };
  Found found[3];
  // Half-open ranges into kKeys, so reordering or extending the keys means adjusting these bounds.
  const std::pair<int, int> lists[] = {{0, 3}, {3, 6}, {6, 7}};
  std::string scratch;
  // A usable text of a scalar value (list and set values have none here).
  auto usable = [&scratch](const TelemetryAttributes& map, const std::string& key) -> std::optional<std::string_view> {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    using Kind = TelemetryAttributeValue::Kind;
    const Kind kind = it->second.kind();
    if (kind != Kind::string && kind != Kind::boolValue && kind != Kind::intValue && kind != Kind::doubleValue) {
      return std::nullopt;
    }
    return Attr::usableText(it->second, scratch);
  };
  // Lists still without a value; at 0 the remaining spans need no look.
  int open = 3;
  for (const auto& span : facts.trace->spanVector()) {
    const bool anyResource = !span.resource.attributes.empty();
    const bool anyOwn = !span.attributes.empty();
    if (!anyResource && !anyOwn) continue;
    for (int list = 0; list < 3; ++list) {
      if (found[list].done) continue;
      for (int k = lists[list].first; k < lists[list].second; ++k) {
        std::optional<std::string_view> text;
        if (anyResource) text = usable(span.resource.attributes, kKeys[k]);
        if (!text && anyOwn) text = usable(span.attributes, kKeys[k]);
        if (text) {
          found[list] = {true, std::string(*text)};
          --open;
          break;
        }
      }
    }
    if (open == 0) break;
  }

  DeviceInfo info;
  const Trace& trace = *facts.trace;
  info.name = found[1].done ? std::move(found[1].text)
                            : MissionControlViewModel::fallbackDeviceName(trace, facts.runtime);
  // host.name sits in two lists, so a trace with nothing but host.name "lab-7" gets "lab-7" as
  // name, as host name and, through the fallback below, as id.
  if (found[2].done) info.hostName = std::move(found[2].text);
  // Falls back to the name, which must therefore be set before this line.
  info.id = found[0].done ? std::move(found[0].text) : info.name;
  return info;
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
        .ttft = firstSeconds(facts, &SpanFacts::ttftMs),
        .e2e = firstSeconds(facts, &SpanFacts::e2eMs),
        .errorCount = facts.errorSpanCount,
        .timestamp = trace.startTime(),
    });
  }
  // Newest first; the stable sort leaves sessions with equal start times in input order.
  std::stable_sort(result.begin(), result.end(),
                   [](const SessionSummary& a, const SessionSummary& b) { return a.timestamp > b.timestamp; });
  return result;
}

std::vector<NotableSession> notableSessions(std::span<const TraceFacts> traces, std::span<const DeviceInfo> devices,
                                            double fleetE2EP95) {
  // The threshold never drops below 1.2 seconds: a p95 of 0.8 gives 1.2 and one of 2.5 stays 2.5.
  // A NaN p95 fails the comparison and also gives 1.2.
  const double threshold = fleetE2EP95 >= 1.2 ? fleetE2EP95 : 1.2;
  std::vector<NotableSession> result;
  for (std::size_t i = 0; i < traces.size() && i < devices.size(); ++i) {
    const TraceFacts& facts = traces[i];
    const Trace& trace = *facts.trace;
    const auto e2e = firstSeconds(facts, &SpanFacts::e2eMs);

    std::optional<NotableReason> reason;
    // The first matching test decides, so a trace gets at most one reason: one that both failed
    // and ran hot is listed as an error only.
    if (trace.hasError()) {
      std::string text = "Error";
      for (const auto& span : facts.spans) {
        if (!span.span->status.isError()) continue;
        if (span.statusMessage) text = *span.statusMessage;
        // Only the first failing span is asked. If it has no message the text stays "Error", even
        // when a later one has a message.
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
        .ttft = firstSeconds(facts, &SpanFacts::ttftMs),
        .e2e = e2e,
        .contextStat = facts.errorSpanCount > 0
                           ? ContextStat{"Errors", std::to_string(facts.errorSpanCount), true}
                           : ContextStat{"Spans", std::to_string(trace.spanCount()), false},
        .runtime = facts.runtime,
        .timestamp = trace.startTime(),
    });
  }
  // Orders by kind alone; within a kind the traces keep their input order.
  std::stable_sort(result.begin(), result.end(), [](const NotableSession& a, const NotableSession& b) {
    return priority(a.reason.kind) < priority(b.reason.kind);
  });
  return result;
}

// Groups failing or thermal spans by device id, text and five-minute period of the trace start,
// then makes one incident per group. The period comes from the trace, so all spans of one trace
// share it however long the trace ran.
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
    for (const auto& span : facts.spans) {
      if (!span.span->status.isError() && !span.thermal) continue;
      // The status message wins, even for a thermal span; then comes the fixed thermal text, then
      // the span name. Because one branch creates a string, the whole expression is a temporary,
      // kept alive by the reference until the end of the loop body.
      const std::string& text = span.statusMessage ? *span.statusMessage
                                : span.thermal     ? std::string("Thermal pressure")
                                                   : span.span->name;
      // Both parts depend only on the trace and its device, so they are built once, at the first
      // span that counts. The prefix ends up with at least the '|', so empty reliably means not
      // built yet.
      if (prefix.empty()) {
        prefix = fleet_text::key(device.id);
        prefix += '|';
        // Five-minute period of the trace start; a start no integer can hold gets one shared
        // bucket instead of an undefined conversion.
        const double unixSeconds = platform::foundation::unixSecondsFromDate(trace.startTime());
        // Starts from 900 to 1199 seconds share bucket 3 and 1200 opens bucket 4, so two traces a
        // second apart can land in different incidents.
        const auto bucket = platform::foundation::checkedInt64(std::trunc(unixSeconds / 300.0));
        suffix.assign(1, '|');
        suffix += bucket ? std::to_string(*bucket) : std::string("invalid");
      }
      std::string groupKey = prefix;
      groupKey += fleet_text::key(text);
      groupKey += suffix;

      // Passed by name, not moved, so the map makes its own copy and groupKey is still intact for
      // the move into order.
      auto [it, inserted] = groups.try_emplace(groupKey);
      Group& group = it->second;
      if (inserted) {
        order.push_back(std::move(groupKey));
        group.latest = trace.startTime();
        group.summary = text;
        group.deviceName = device.name;
      }
      // Counts spans, not traces: three failing spans with the same text in one trace are enough
      // for a critical incident.
      group.count += 1;
      if (trace.startTime() >= group.latest) group.latest = trace.startTime();
    }
  }

  std::vector<Incident> result;
  result.reserve(order.size());
  for (auto& key : order) {
    // Look the group up before the key is moved into the incident's id further down.
    const Group& group = groups[key];
    Incident incident;
    incident.severity = group.count >= 3 ? Incident::IncidentSeverity::critical : Incident::IncidentSeverity::warning;
    // A single occurrence reads "text on device" and two read "2x text on device", both as
    // warnings; the third turns the incident critical.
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

// Weighs its figures differently: the error rate counts traces, so one failing trace of four gives
// 0.25, while the medians pool the timings of all spans, so a trace with many timed spans pulls
// harder.
std::vector<RuntimeStats> runtimeBreakdown(std::span<const TraceFacts> traces) {
  std::map<TraceRuntimeFilter, std::vector<const TraceFacts*>> groups;
  for (const auto& facts : traces) groups[facts.runtime].push_back(&facts);

  std::vector<RuntimeStats> result;
  for (const auto& [runtime, members] : groups) {
    // Traces whose runtime is the catch-all value get no row of their own.
    if (runtime == TraceRuntimeFilter::all || members.empty()) continue;
    std::vector<double> ttft;
    std::vector<double> e2e;
    std::int64_t errors = 0;
    for (const TraceFacts* facts : members) {
      if (facts->trace->hasError()) ++errors;
      for (const auto& span : facts->spans) {
        if (span.ttftMs) ttft.push_back(*span.ttftMs / 1000.0);
        if (span.e2eMs) e2e.push_back(*span.e2eMs / 1000.0);
      }
    }
    result.push_back(RuntimeStats{
        .runtime = runtime,
        .traceCount = static_cast<std::int64_t>(members.size()),
        .ttftP50 = medianOf(std::move(ttft)),
        .e2eP50 = medianOf(std::move(e2e)),
        .errorRate = static_cast<double>(errors) / static_cast<double>(members.size()),
    });
  }
  // Busiest runtime first; equal counts go by title, which gives a fixed order.
  std::stable_sort(result.begin(), result.end(), [](const RuntimeStats& a, const RuntimeStats& b) {
    if (a.traceCount != b.traceCount) return a.traceCount > b.traceCount;
    return fleetRuntimeTitle(a.runtime) < fleetRuntimeTitle(b.runtime);
  });
  return result;
}

// Builds three lists of equal length, one point per trace, oldest first, so the same position
// means the same trace in each. Sorting pointers leaves the caller's facts in their order.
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
  std::vector<double> ttft;
  std::vector<double> e2e;
  for (const TraceFacts* facts : sorted) {
    ttft.clear();
    e2e.clear();
    for (const auto& span : facts->spans) {
      if (span.ttftMs) ttft.push_back(*span.ttftMs);
      if (span.e2eMs) e2e.push_back(*span.e2eMs);
    }
    // One trace per point, so the rate is either 1 or 0, never a fraction.
    series.errorRates.push_back(facts->trace->hasError() ? 1.0 : 0.0);
    // Pushed even when the trace has no timing, because a skipped point would shift this list
    // against the others. The figures stay in milliseconds, unlike the seconds in
    // runtimeBreakdown.
    series.ttftP50Milliseconds.push_back(MissionControlViewModel::percentile(ttft, 0.5));
    series.e2eP50Milliseconds.push_back(MissionControlViewModel::percentile(e2e, 0.5));
  }
  return series;
}

// Counts straight from a span, without facts, by the same rules as read() followed by
// addCategories: a category rises by at most one per span, however many of its events match.
void categorize(const TelemetrySpan& span, const std::optional<std::string>& statusMessage,
                std::map<ErrorCategory, std::int64_t>& breakdown) {
  const bool isError = span.status.isError();
  if (!isError && span.events.empty()) return;
  // Indexed by the enum value, so the values must run from 0 without exceeding the length of
  // kAllErrorCategories.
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

// Needs facts read with signals, since otherwise the bits are 0 and nothing is counted. Two set
// bits raise two entries by one each; categories that never occur get no entry in the map.
void addCategories(const SpanFacts& span, std::map<ErrorCategory, std::int64_t>& breakdown) {
  if (span.errorCategories == 0) return;
  for (auto category : kAllErrorCategories) {
    if (span.errorCategories & categoryBit(category)) breakdown[category] += 1;
  }
}

// Gives the bare text verdict for one name and map: unlike categorize it applies no timeout
// default, so the result is empty when the words point to no category.
std::optional<ErrorCategory> classifySpanText(std::string_view name, const TelemetryAttributes& attributes,
                                              const std::optional<std::string>& statusMessage) {
  return classifySearchable(name, attributes, statusMessage);
}

}  // namespace skorvel::fleet
