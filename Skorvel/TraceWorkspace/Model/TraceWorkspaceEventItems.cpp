/*
 * Turns a trace's events into one flat list of rows in time order and answers the event list's
 * questions about that list. makeItems gathers small entries, sorts them by their offset from the
 * trace's start and fills the rows through the static helpers for category, source, time and
 * preview. The summary and the eventstream functions read the finished rows and not the trace.
 * What filter returns are positions, so they hold only for the very list they were made from.
 */
#include "Skorvel/TraceWorkspace/Model/TraceWorkspaceEventItems.h"

#include <algorithm>
#include <unordered_map>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using Attrs = TraceTelemetryAttributes;

// Should more than one flag be set, the order of the tests is the priority: an event flagged both
// anomaly and hardware counts as an anomaly.
EventCategory TraceWorkspaceEventItem::categoryOf(std::string_view name, const zolva::tracekit::TelemetryAttributes& attributes) {
  const auto k = ZolvaTelemetryClassifier::classify(name, attributes);
  if (k.anomaly) return EventCategory::anomalies;
  if (k.recommendation) return EventCategory::recommendations;
  if (k.hardware) return EventCategory::hardware;
  if (k.policy) return EventCategory::policy;
  if (k.lifecycle) return EventCategory::lifecycle;
  return EventCategory::uncategorized;
}

// Below one second the text is in whole milliseconds, from there on in seconds with two decimals:
// 0.25 gives "+250ms" and 1.5 gives "+1.50s".
std::string TraceWorkspaceEventItem::formatRelativeTime(double seconds) {
  // Appended piece by piece: GCC 12 misreads `"+" + text` at -O2 as an overlapping copy.
  std::string out("+");
  if (seconds < 1) {
    out += platform::foundation::formatFixed(seconds * 1000, 0);
    out += "ms";
  } else {
    out += platform::foundation::formatFixed(seconds, 2);
    out += "s";
  }
  return out;
}

// Tool names come before agent names, and those before the model. The name attribute is tried
// ahead of the span's kind, so the fallback names serve only tool or agent spans that carry no
// such attribute.
std::string TraceWorkspaceEventItem::sourceLabel(const TelemetrySpan& span) {
  const auto& a = span.attributes;
  if (auto v = Attrs::stringValue(a, Attrs::toolNameKeys)) return *v;
  if (Attrs::isToolSpan(span)) return Attrs::fallbackToolName(span);
  if (auto v = Attrs::stringValue(a, Attrs::agentNameKeys)) return *v;
  if (Attrs::isAgentSpan(span)) return Attrs::fallbackAgentName(span);
  if (auto v = Attrs::stringValue(a, Attrs::modelKeys)) return *v;
  return span.name;
}

// One pair speaks for the whole map. The empty map must leave first, because its begin() can't be
// dereferenced.
std::string TraceWorkspaceEventItem::attributePreview(const zolva::tracekit::TelemetryAttributes& attributes) {
  if (attributes.empty()) return "-";
  // The map keeps its keys in byte order: the first pair is the smallest key.
  const auto& [key, value] = *attributes.begin();
  return key + "=" + Attrs::textForm(value);
}

// An item's id joins span id, timestamp, name and the event's index in its span; the index keeps
// two events of one span apart when name and time are the same.
std::vector<TraceWorkspaceEventItem> TraceWorkspaceEventItem::makeItems(const zolva::tracekit::Trace& trace) {
  // Where each event goes first: sorting these small entries, and building every item once in
  // its place, saves moving whole items about.
  struct Entry {
    double relativeTime;
    const TelemetrySpan* span;
    std::size_t event;
  };
  std::vector<Entry> order;
  std::size_t total = 0;
  for (const auto& span : trace.spanVector()) total += span.events.size();
  order.reserve(total);
  const double t0 = trace.startTime();
  for (const TelemetrySpan& span : trace.orderedSpans())
    for (std::size_t i = 0; i < span.events.size(); ++i) order.push_back({span.events[i].timestamp - t0, &span, i});
  auto earlier = [](const Entry& a, const Entry& b) { return a.relativeTime < b.relativeTime; };
  // Stable, so events with equal times keep the order of orderedSpans() and, within a span, their
  // own order. The check spares the sort when the entries already stand in order.
  if (!std::is_sorted(order.begin(), order.end(), earlier)) std::stable_sort(order.begin(), order.end(), earlier);

  // Names repeat across a trace; without attributes the name alone decides the category.
  std::unordered_map<std::string_view, EventCategory> categoryByName;
  struct SpanTexts {
    std::string hex, source;
  };
  std::unordered_map<const TelemetrySpan*, SpanTexts> texts;
  // Without attributes a span's source is its name's.
  std::unordered_map<std::string_view, std::string> sourceByName;
  // Spans with attributes go past the cache, as two spans of one name may carry different tool,
  // agent or model names.
  auto sourceOf = [&](const TelemetrySpan& span) {
    if (!span.attributes.empty()) return sourceLabel(span);
    auto it = sourceByName.find(span.name);
    if (it == sourceByName.end()) it = sourceByName.emplace(span.name, sourceLabel(span)).first;
    return it->second;
  };
  std::vector<TraceWorkspaceEventItem> items(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Entry& e = order[k];
    const TelemetrySpan& span = *e.span;
    const auto& event = span.events[e.event];
    // try_emplace leaves an existing entry alone, so the id text and the source are worked out
    // once per span, however many events it has.
    auto [t, fresh] = texts.try_emplace(&span);
    if (fresh) t->second = {span.spanId.text(), sourceOf(span)};
    TraceWorkspaceEventItem& item = items[k];
    item.relativeTime = e.relativeTime;
    if (event.attributes.empty()) {
      auto it = categoryByName.find(event.name);
      if (it == categoryByName.end()) it = categoryByName.emplace(event.name, categoryOf(event.name, event.attributes)).first;
      item.category = it->second;
    } else {
      item.category = categoryOf(event.name, event.attributes);
    }
    const std::string when = platform::foundation::shortestDoubleText(event.timestamp);
    const std::string index = std::to_string(e.event);
    item.id.reserve(t->second.hex.size() + when.size() + event.name.size() + index.size() + 3);
    item.id.append(t->second.hex).append(":").append(when).append(":").append(event.name).append(":").append(index);
    item.time = formatRelativeTime(item.relativeTime);
    item.name = event.name;
    item.source = t->second.source;
    item.attribute = attributePreview(event.attributes);
    item.spanId = t->second.hex;
    // A failed span outranks the category: its policy events show as errors too.
    item.severity = span.status.isError() ? TraceWorkspaceEventSeverity::error
                    : (item.category == EventCategory::hardware || item.category == EventCategory::anomalies)
                        ? TraceWorkspaceEventSeverity::warning
                        : TraceWorkspaceEventSeverity::normal;
  }
  return items;
}

// Lifecycle and uncategorized events count only in eventCount, so the four other counts may add up
// to less.
TraceWorkspaceEventSummary::TraceWorkspaceEventSummary(const std::vector<TraceWorkspaceEventItem>& items) {
  eventCount = std::int64_t(items.size());
  for (const auto& item : items) {
    switch (item.category) {
      case EventCategory::anomalies: ++anomalyCount; break;
      case EventCategory::hardware: ++hardwareCount; break;
      case EventCategory::policy: ++policyCount; break;
      case EventCategory::recommendations: ++recommendationCount; break;
      default: break;
    }
  }
}

namespace eventstream {

// Without a category every position comes back. For rows of policy, hardware, policy, a filter on
// policy gives 0 and 2.
std::vector<std::size_t> filter(const std::vector<TraceWorkspaceEventItem>& items, std::optional<EventCategory> category) {
  std::vector<std::size_t> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!category || items[i].category == *category) out.push_back(i);
  return out;
}

// A clicked id that is not in the list falls through to the first row of the selected span, which
// is its earliest event in a list from makeItems.
std::optional<std::string> selectedEventID(const std::vector<TraceWorkspaceEventItem>& items,
                                           const std::optional<std::string>& clickedEventId,
                                           const std::string& selectedSpanId) {
  if (clickedEventId)
    for (const auto& item : items)
      if (item.id == *clickedEventId) return item.id;
  for (const auto& item : items)
    if (item.spanId == selectedSpanId) return item.id;
  return std::nullopt;
}

std::string selectedSource(const std::vector<TraceWorkspaceEventItem>& items, const std::optional<std::string>& eventId) {
  if (eventId)
    for (const auto& item : items)
      if (item.id == *eventId) return item.source;
  return "-";
}

std::vector<TraceWorkspaceEventCategoryCount> categories(const std::vector<TraceWorkspaceEventItem>& items) {
  // Indexed by the enum's number, so a category's number must stay below 6.
  std::int64_t counts[6] = {};
  for (const auto& item : items) ++counts[std::size_t(item.category)];
  std::vector<TraceWorkspaceEventCategoryCount> out;
  // The result follows allCases, not the order of the events, and leaves out categories without an
  // event.
  for (EventCategory c : EventCategories::allCases)
    if (counts[std::size_t(c)] > 0) out.push_back({c, counts[std::size_t(c)]});
  return out;
}

std::string chipLabel(EventCategory category) {
  std::string s(EventCategories::rawValue(category));
  // Only a to z is changed, by plain arithmetic, so the locale has no say: "policy" would become
  // "Policy".
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = char(s[0] - 'a' + 'A');
  return s;
}

std::string badgeText(EventCategory category) {
  std::string s(EventCategories::rawValue(category));
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

}  // namespace eventstream

}  // namespace skorvel
