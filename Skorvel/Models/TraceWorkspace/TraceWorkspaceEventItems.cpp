/*
 * Turns the span events of a trace into display items in time order, and answers the event list's
 * questions about them. makeItems sorts small index entries first, then builds each item once,
 * with its texts stored in an arena that belongs to the result. The summary and the eventstream
 * functions read the finished items, matching events and spans by the id texts built here.
 */
#include "Skorvel/Models/TraceWorkspace/TraceWorkspaceEventItems.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

using zolva::tracekit::TelemetrySpan;
using Attrs = TraceTelemetryAttributes;

EventCategory TraceWorkspaceEventItem::categoryOf(std::string_view name, const zolva::tracekit::TelemetryAttributes& attributes) {
  // Several flags can be set at once, so the order of the tests is the precedence: an event that
  // is both an anomaly and hardware counts as an anomaly.
  const auto k = ZolvaTelemetryClassifier::classify(name, attributes);
  if (k.anomaly) return EventCategory::anomalies;
  if (k.recommendation) return EventCategory::recommendations;
  if (k.hardware) return EventCategory::hardware;
  if (k.policy) return EventCategory::policy;
  if (k.lifecycle) return EventCategory::lifecycle;
  return EventCategory::uncategorized;
}

namespace {
// "+250ms" / "+1.50s" into `out`, which holds any double's text; the length written.
std::size_t writeRelativeTime(double seconds, char (&out)[400]) {
  // Exact decimal rounding, as "%.*f" gives.
  const bool small = seconds < 1;
  out[0] = '+';
  // The largest double has 309 digits before the point, so sign, point and two decimals fit well
  // within 400; the bytes held back at the end leave room for the unit. 0.25 gives "+250ms", and
  // 0.9996, still below one second, gives "+1000ms".
  char* end = std::to_chars(out + 1, out + sizeof out - 3, small ? seconds * 1000 : seconds, std::chars_format::fixed, small ? 0 : 2).ptr;
  if (small) *end++ = 'm';
  *end++ = 's';
  return std::size_t(end - out);
}
}  // namespace

std::string TraceWorkspaceEventItem::formatRelativeTime(double seconds) {
  char text[400];
  return std::string(text, writeRelativeTime(seconds, text));
}

std::string TraceWorkspaceEventItem::sourceLabel(const TelemetrySpan& span) {
  const auto& a = span.attributes;
  // Tool evidence comes before agent evidence, and the model before the plain span name, so a span
  // carrying both a tool and an agent name is labelled by its tool.
  if (auto v = Attrs::stringValue(a, Attrs::toolNameKeys)) return *v;
  if (Attrs::isToolSpan(span)) return Attrs::fallbackToolName(span);
  if (auto v = Attrs::stringValue(a, Attrs::agentNameKeys)) return *v;
  if (Attrs::isAgentSpan(span)) return Attrs::fallbackAgentName(span);
  if (auto v = Attrs::stringValue(a, Attrs::modelKeys)) return *v;
  return span.name;
}

std::string TraceWorkspaceEventItem::attributePreview(const zolva::tracekit::TelemetryAttributes& attributes) {
  // Must come before begin() is dereferenced, which an empty map does not allow.
  if (attributes.empty()) return "-";
  // The map keeps its keys in byte order: the first pair is the smallest key.
  const auto& [key, value] = *attributes.begin();
  return key + "=" + Attrs::textForm(value);
}

namespace {
// "%016llx", written in place.
std::array<char, 16> hexOf(std::uint64_t id) {
  static constexpr char digits[] = "0123456789abcdef";
  std::array<char, 16> out;
  // Fills from the last digit back, four bits a step, so small ids get leading zeros: 255 ends in
  // "ff" after fourteen zeros.
  for (int i = 15; i >= 0; --i, id >>= 4) out[std::size_t(i)] = digits[id & 15];
  return out;
}
}  // namespace

TraceWorkspaceEventItems TraceWorkspaceEventItem::makeItems(const zolva::tracekit::Trace& trace) {
  // Where each event goes first: sorting these small entries, and building every item once in
  // its place, saves moving whole items about.
  struct Entry {
    double relativeTime;
    std::uint32_t span;  // index in span order
    std::uint32_t event;
  };
  const auto spans = trace.orderedSpans();
  std::vector<Entry> order;
  // About one event per span; counting them first would walk every span once more.
  order.reserve(spans.size());
  const double t0 = trace.startTime();
  std::vector<const TelemetrySpan*> spanAt;
  spanAt.reserve(spans.size());
  for (const TelemetrySpan& span : spans) {
    const auto s = std::uint32_t(spanAt.size());
    // The pointers stay valid because `spans` lives to the end of the function.
    spanAt.push_back(&span);
    for (std::size_t i = 0; i < span.events.size(); ++i) order.push_back({span.events[i].timestamp - t0, s, std::uint32_t(i)});
  }
  auto earlier = [](const Entry& a, const Entry& b) { return a.relativeTime < b.relativeTime; };
  // Stability keeps events of equal time in span order, then in their order within the span. The
  // check spares the sort when the entries already ascend.
  if (!std::is_sorted(order.begin(), order.end(), earlier)) std::stable_sort(order.begin(), order.end(), earlier);

  TraceWorkspaceEventItems out;
  TextArena& texts = out.texts_;
  // Names repeat across a trace; without attributes the name alone decides the category, and a
  // span's source is its name's.
  std::unordered_map<std::string_view, EventCategory> categoryByName;
  // Keys view names inside the trace and values view text in the arena, so text already stored
  // must stay in place while more is added.
  std::unordered_map<std::string_view, std::string_view> sourceByName;
  // Per span: its id's text and its source, made when its first event comes.
  struct SpanTexts {
    std::array<char, 16> hex{};
    std::string_view source;
    bool made = false;
  };
  std::vector<SpanTexts> spanTexts(spanAt.size());
  out.items_.reserve(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Entry& e = order[k];
    const TelemetrySpan& span = *spanAt[e.span];
    const auto& event = span.events[e.event];
    SpanTexts& st = spanTexts[e.span];
    // Spans without events never reach this point and cost no text.
    if (!st.made) {
      st.made = true;
      st.hex = hexOf(span.spanId.id);
      // Attributes can change the label, so only spans without them share one by name.
      if (!span.attributes.empty()) {
        st.source = texts.copy(sourceLabel(span));
      } else {
        auto it = sourceByName.find(span.name);
        if (it == sourceByName.end()) it = sourceByName.emplace(span.name, texts.copy(sourceLabel(span))).first;
        st.source = it->second;
      }
    }
    TraceWorkspaceEventItem& item = out.items_.emplace_back();
    item.relativeTime = e.relativeTime;
    if (event.attributes.empty()) {
      auto it = categoryByName.find(event.name);
      if (it == categoryByName.end()) it = categoryByName.emplace(event.name, categoryOf(event.name, event.attributes)).first;
      item.category = it->second;
    } else {
      item.category = categoryOf(event.name, event.attributes);
    }
    char whenText[platform::foundation::kShortestDoubleTextCapacity];
    const std::string_view when(whenText, platform::foundation::writeShortestDoubleText(event.timestamp, whenText));
    char index[24];
    const auto indexEnd = std::to_chars(index, index + sizeof index, e.event).ptr;
    const std::string_view hex(st.hex.data(), st.hex.size());
    // The index is the event's place in its own span, not in the sorted list; it keeps two events
    // of the same name and time in one span apart. Span id 255, time 12.5, name "tick" and index 0
    // give "00000000000000ff:12.5:tick:0".
    item.id = texts.append({hex, ":", when, ":", event.name, ":", std::string_view(index, std::size_t(indexEnd - index))});
    // The span id and the name are parts of the id.
    item.spanId = item.id.substr(0, hex.size());
    // Found by lengths rather than by searching for a colon, since a name may contain one. In the
    // "tick" example the offset is 16 + 1 + 4 + 1 = 22.
    item.name = item.id.substr(hex.size() + 1 + when.size() + 1, event.name.size());
    char time[400];
    item.time = texts.copy(std::string_view(time, writeRelativeTime(item.relativeTime, time)));
    item.source = st.source;
    item.attribute = event.attributes.empty() ? std::string_view("-") : texts.copy(attributePreview(event.attributes));
    // The span's failure outranks the category: a hardware event is a warning in a span without
    // error status, but an error in a failed one, as is every other event there.
    item.severity = span.status.isError() || ZolvaTelemetryClassifier::isExceptionEvent(event.name)
                        ? TraceWorkspaceEventSeverity::error
                    : (item.category == EventCategory::hardware || item.category == EventCategory::anomalies)
                        ? TraceWorkspaceEventSeverity::warning
                        : TraceWorkspaceEventSeverity::normal;
  }
  return out;
}

TraceWorkspaceEventSummary::TraceWorkspaceEventSummary(std::span<const TraceWorkspaceEventItem> items) {
  eventCount = std::int64_t(items.size());
  for (const auto& item : items) {
    switch (item.category) {
      case EventCategory::anomalies: ++anomalyCount; break;
      case EventCategory::hardware: ++hardwareCount; break;
      case EventCategory::policy: ++policyCount; break;
      case EventCategory::recommendations: ++recommendationCount; break;
      // Lifecycle and uncategorized events count towards the total alone, so the four counters can
      // add up to less than `eventCount`.
      default: break;
    }
  }
}

namespace eventstream {

std::vector<std::size_t> filter(std::span<const TraceWorkspaceEventItem> items, std::optional<EventCategory> category) {
  std::vector<std::size_t> out;
  out.reserve(items.size());
  // The results are positions in `items`, in ascending order, and mean nothing once that list is
  // rebuilt.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!category || items[i].category == *category) out.push_back(i);
  return out;
}

std::optional<std::string> selectedEventID(std::span<const TraceWorkspaceEventItem> items,
                                           const std::optional<std::string>& clickedEventId,
                                           const std::string& selectedSpanId) {
  // A clicked id that is not among `items` falls through to the first event of the selected span.
  if (clickedEventId)
    for (const auto& item : items)
      if (item.id == *clickedEventId) return std::string(item.id);
  for (const auto& item : items)
    if (item.spanId == selectedSpanId) return std::string(item.id);
  return std::nullopt;
}

std::string selectedSource(std::span<const TraceWorkspaceEventItem> items, const std::optional<std::string>& eventId) {
  if (eventId)
    for (const auto& item : items)
      if (item.id == *eventId) return std::string(item.source);
  return "-";
}

std::vector<TraceWorkspaceEventCategoryCount> categories(std::span<const TraceWorkspaceEventItem> items) {
  std::int64_t counts[6] = {};
  // The category's numeric value is the array index, so a new category needs a value below six or
  // a larger array.
  for (const auto& item : items) ++counts[std::size_t(item.category)];
  std::vector<TraceWorkspaceEventCategoryCount> out;
  // The order comes from `allCases`, not from the counts, and categories without events are left
  // out.
  for (EventCategory c : EventCategories::allCases)
    if (counts[std::size_t(c)] > 0) out.push_back({c, counts[std::size_t(c)]});
  return out;
}

std::string chipLabel(EventCategory category) {
  std::string s(EventCategories::rawValue(category));
  // Changes ASCII letters alone, independent of locale; the emptiness test guards the access to
  // the first character.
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
