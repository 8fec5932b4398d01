#include "Skorvel/TraceWorkspace/Model/TraceWorkspaceEventItems.h"

#include <algorithm>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using Attrs = TraceTelemetryAttributes;

EventCategory TraceWorkspaceEventItem::categoryOf(std::string_view name, const zolva::tracekit::TelemetryAttributes& attributes) {
  const auto k = ZolvaTelemetryClassifier::classify(name, attributes);
  if (k.anomaly) return EventCategory::anomalies;
  if (k.recommendation) return EventCategory::recommendations;
  if (k.hardware) return EventCategory::hardware;
  if (k.policy) return EventCategory::policy;
  if (k.lifecycle) return EventCategory::lifecycle;
  return EventCategory::uncategorized;
}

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

std::string TraceWorkspaceEventItem::sourceLabel(const TelemetrySpan& span) {
  const auto& a = span.attributes;
  if (auto v = Attrs::stringValue(a, Attrs::toolNameKeys)) return *v;
  if (Attrs::isToolSpan(span)) return Attrs::fallbackToolName(span);
  if (auto v = Attrs::stringValue(a, Attrs::agentNameKeys)) return *v;
  if (Attrs::isAgentSpan(span)) return Attrs::fallbackAgentName(span);
  if (auto v = Attrs::stringValue(a, Attrs::modelKeys)) return *v;
  return span.name;
}

std::string TraceWorkspaceEventItem::attributePreview(const zolva::tracekit::TelemetryAttributes& attributes) {
  if (attributes.empty()) return "-";
  // The map keeps its keys in byte order: the first pair is the smallest key.
  const auto& [key, value] = *attributes.begin();
  return key + "=" + Attrs::textForm(value);
}

std::vector<TraceWorkspaceEventItem> TraceWorkspaceEventItem::makeItems(const zolva::tracekit::Trace& trace) {
  std::vector<TraceWorkspaceEventItem> items;
  std::size_t total = 0;
  for (const auto& span : trace.spanVector()) total += span.events.size();
  items.reserve(total);
  const double t0 = trace.startTime();
  for (const TelemetrySpan& span : trace.orderedSpans()) {
    if (span.events.empty()) continue;
    const std::string spanHex = span.spanId.text();
    const std::string source = sourceLabel(span);
    const bool failed = span.status.isError();
    for (std::size_t i = 0; i < span.events.size(); ++i) {
      const auto& event = span.events[i];
      TraceWorkspaceEventItem item;
      item.relativeTime = event.timestamp - t0;
      item.category = categoryOf(event.name, event.attributes);
      item.id = spanHex + ":" + platform::foundation::shortestDoubleText(event.timestamp) + ":" + event.name + ":" +
                std::to_string(i);
      item.time = formatRelativeTime(item.relativeTime);
      item.name = event.name;
      item.source = source;
      item.attribute = attributePreview(event.attributes);
      item.spanId = spanHex;
      item.severity = failed ? TraceWorkspaceEventSeverity::error
                      : (item.category == EventCategory::hardware || item.category == EventCategory::anomalies)
                          ? TraceWorkspaceEventSeverity::warning
                          : TraceWorkspaceEventSeverity::normal;
      items.push_back(std::move(item));
    }
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const TraceWorkspaceEventItem& a, const TraceWorkspaceEventItem& b) { return a.relativeTime < b.relativeTime; });
  return items;
}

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

std::vector<std::size_t> filter(const std::vector<TraceWorkspaceEventItem>& items, std::optional<EventCategory> category) {
  std::vector<std::size_t> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!category || items[i].category == *category) out.push_back(i);
  return out;
}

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
  std::int64_t counts[6] = {};
  for (const auto& item : items) ++counts[std::size_t(item.category)];
  std::vector<TraceWorkspaceEventCategoryCount> out;
  for (EventCategory c : EventCategories::allCases)
    if (counts[std::size_t(c)] > 0) out.push_back({c, counts[std::size_t(c)]});
  return out;
}

std::string chipLabel(EventCategory category) {
  std::string s(EventCategories::rawValue(category));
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
