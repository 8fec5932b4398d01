/*
 * Builds the display lists of a span and publishes them to a state object that pending selections
 * share. prepare() is the pure part: it sorts attributes and events, sorts the events into
 * categories and then numbers the rows of each list. select() runs the preparer on a worker and
 * stores its result only if the revision counter still has the value it took at the start.
 * clearSelection() advances the same counter, which is how it cancels work it cannot stop.
 */
#include "Skorvel/Services/TraceSpanDetailViewModel.h"

#include <algorithm>
#include <unordered_map>

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ZolvaTelemetryClassifier.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetrySpan;
using C = ZolvaTelemetryClassifier;

bool textLess(std::string_view a, std::string_view b) { return platform::foundation::compareCanonical(a, b) < 0; }

// With evidenceOnly set, only focused telemetry keys are kept. The sort is stable, so keys that
// compare as canonically equal stay in the map's iteration order.
std::vector<TraceAttributeItem> attributeItemsOf(const TelemetryAttributes& attributes, bool evidenceOnly) {
  std::vector<TraceAttributeItem> items;
  items.reserve(attributes.size());
  for (const auto& [key, value] : attributes) {
    if (evidenceOnly && !TraceTelemetryAttributes::isFocusedTelemetryKey(key)) continue;
    items.push_back({key, value.text()});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const TraceAttributeItem& a, const TraceAttributeItem& b) { return textLess(a.key, b.key); });
  return items;
}

// Identical events share an id; rows need one of their own.
void assignRowIDs(std::vector<TraceEventItem>& items) {
  std::unordered_map<std::string, int> seen;
  for (TraceEventItem& item : items) {
    // Three items with the id "x" get the row ids "x", "x#2" and "x#3".
    const int n = ++seen[item.id];
    item.rowID = n == 1 ? item.id : item.id + "#" + std::to_string(n);
  }
}

}  // namespace

TraceEventItem TraceEventItem::make(std::string name, platform::foundation::Date timestamp,
                                    std::vector<std::pair<std::string, std::string>> attributes) {
  TraceEventItem item;
  for (const auto& [key, value] : attributes) {
    if (!item.attributesText.empty()) item.attributesText += "; ";
    item.attributesText += key;
    item.attributesText += '=';
    item.attributesText += value;
  }
  // The id uses a tighter form of the text: spaces go and ";" becomes "_", so "k=v; k2=v2" turns
  // into "k=v_k2=v2". Texts that differ only in spaces therefore give the same id.
  std::string compact;
  compact.reserve(item.attributesText.size());
  for (char c : item.attributesText) {
    if (c == ' ') continue;
    compact += c == ';' ? '_' : c;
  }
  item.id = name + "|" + platform::foundation::shortestDoubleText(timestamp) + "|" + compact;
  item.rowID = item.id;
  // The moves come last because the id above is built from the name.
  item.name = std::move(name);
  item.timestamp = timestamp;
  item.attributes = std::move(attributes);
  return item;
}

std::vector<std::pair<std::string, std::string>> TraceSpanDetailViewModel::normalizedAttributes(
    const TelemetryAttributes& attributes) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(attributes.size());
  for (const auto& [key, value] : attributes) pairs.emplace_back(key, value.text());
  // The value breaks ties between equal keys, so the order, and with it the event id, does not
  // hang on how the map iterates.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    const int c = platform::foundation::compareCanonical(a.first, b.first);
    if (c != 0) return c < 0;
    return textLess(a.second, b.second);
  });
  return pairs;
}

TraceSpanDetailViewModel::SpanDetailResult TraceSpanDetailViewModel::prepare(const TelemetrySpan& span) {
  SpanDetailResult r;
  r.attributeItems = attributeItemsOf(span.attributes, false);
  r.exactEvidenceAttributeItems = attributeItemsOf(span.attributes, true);

  // Pointers are sorted so that the span stays untouched and no event is copied. Events with equal
  // timestamps keep their stored order.
  std::vector<const TelemetrySpan::Event*> events;
  events.reserve(span.events.size());
  for (const auto& event : span.events) events.push_back(&event);
  std::stable_sort(events.begin(), events.end(),
                   [](const auto* a, const auto* b) { return a->timestamp < b->timestamp; });
  for (const TelemetrySpan::Event* event : events) {
    TraceEventItem item = TraceEventItem::make(event->name, event->timestamp, normalizedAttributes(event->attributes));
    // The tests are independent, so one event can land in several lists or in none but the full
    // one. The copies must be made before the item is moved into eventItems.
    if (C::isRecommendationEvent(event->name, event->attributes)) r.recommendationEventItems.push_back(item);
    if (C::isAnomalyEvent(event->name, event->attributes)) r.anomalyEventItems.push_back(item);
    if (C::isPolicyEvent(event->name, event->attributes)) r.policyEventItems.push_back(item);
    if (C::isHardwareEvent(event->name, event->attributes)) r.hardwareEventItems.push_back(item);
    if (C::isLifecycleEvent(event->name, event->attributes)) r.lifecycleEventItems.push_back(item);
    if (TraceTelemetryAttributes::containsFocusedTelemetryEvidence(event->attributes))
      r.exactEvidenceEventItems.push_back(item);
    r.eventItems.push_back(std::move(item));
  }
  for (auto* list : {&r.eventItems, &r.recommendationEventItems, &r.anomalyEventItems, &r.policyEventItems,
                     &r.hardwareEventItems, &r.lifecycleEventItems, &r.exactEvidenceEventItems}) {
    // Numbering runs per list, since a repeat in the full list may be the first of its kind in a
    // category list.
    assignRowIDs(*list);
  }
  r.linkItems.reserve(span.links.size());
  for (const auto& link : span.links) r.linkItems.push_back({link.context.traceId, link.context.spanId});
  return r;
}

TraceSpanDetailViewModel::TraceSpanDetailViewModel() : TraceSpanDetailViewModel(Preparer(&prepare)) {}

TraceSpanDetailViewModel::TraceSpanDetailViewModel(Preparer preparer) : state_(std::make_shared<State>()) {
  state_->preparer = std::move(preparer);
}

platform::concurrency::Task<void> TraceSpanDetailViewModel::select(TelemetrySpan span) {
  // The local pointer keeps the state alive across the await, so nothing after it needs the model
  // itself.
  std::shared_ptr<State> state = state_;
  // If span A takes token 1 and span B then takes 2, a late result for A finds 2 in the counter
  // and is dropped.
  const std::int64_t token = ++state->selectionRevision;
  // The span is visible before its lists are: until the worker finishes, the lists still belong to
  // the previous selection.
  state->selectedSpan = span;
  // The job owns copies of the preparer and the span, so the worker never reads the shared state.
  auto job = [preparer = state->preparer, span = std::move(span)] { return preparer(span); };
  SpanDetailResult result = co_await platform::concurrency::runOnWorker(std::move(job));
  if (state->selectionRevision == token) state->lists = std::move(result);
}

void TraceSpanDetailViewModel::clearSelection() {
  // Without this step a preparation still running would fill the lists again after the clear.
  ++state_->selectionRevision;
  state_->selectedSpan.reset();
  state_->lists = SpanDetailResult{};
}

// An event in two categories is counted in both and one without a category in neither, so the sum
// need not equal the number of events.
std::map<std::string, std::int64_t> TraceSpanDetailViewModel::eventCategoryCounts() const {
  const SpanDetailResult& l = state_->lists;
  auto n = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
  return {{"Recommendations", n(l.recommendationEventItems)},
          {"Anomalies", n(l.anomalyEventItems)},
          {"Policy", n(l.policyEventItems)},
          {"Hardware", n(l.hardwareEventItems)},
          {"Lifecycle", n(l.lifecycleEventItems)}};
}

}  // namespace skorvel
