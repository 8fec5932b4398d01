#pragma once

// Turns the selected span into display lists (attributes, events by category, focused-telemetry
// evidence, links). Lists are prepared on a worker; only the latest selection's result is applied.
// Confined to the main thread; holders read the lists after awaiting select() or when they redraw.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Concurrency/Task.h"
#include "Platform/Foundation/Date.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

struct TraceAttributeItem {
  std::string key;
  std::string value;  // the value's text form

  std::string id() const { return key + "=" + value; }
  friend bool operator==(const TraceAttributeItem&, const TraceAttributeItem&) = default;
};

struct TraceEventItem {
  /// name|timestamp|compact attributes: identical events share it.
  std::string id;
  /// Unique within the list it was built in: `id`, with "#2", "#3"... for repeats.
  std::string rowID;
  std::string name;
  platform::foundation::Date timestamp = 0;
  std::vector<std::pair<std::string, std::string>> attributes;  // ordered by key, then value
  std::string attributesText;                                   // "k=v; k2=v2"

  static TraceEventItem make(std::string name, platform::foundation::Date timestamp,
                             std::vector<std::pair<std::string, std::string>> attributes);
  /// Equality and hashing go by `id` alone.
  friend bool operator==(const TraceEventItem& a, const TraceEventItem& b) { return a.id == b.id; }
};

struct TraceLinkItem {
  zolva::tracekit::TelemetryTraceId traceID;
  zolva::tracekit::TelemetrySpanId spanID;

  std::string id() const { return traceID.text() + "-" + spanID.text(); }
  friend bool operator==(const TraceLinkItem&, const TraceLinkItem&) = default;
};

class TraceSpanDetailViewModel {
public:
  struct SpanDetailResult {
    std::vector<TraceAttributeItem> attributeItems;
    std::vector<TraceEventItem> eventItems;
    std::vector<TraceEventItem> recommendationEventItems;
    std::vector<TraceEventItem> anomalyEventItems;
    std::vector<TraceEventItem> policyEventItems;
    std::vector<TraceEventItem> hardwareEventItems;
    std::vector<TraceEventItem> lifecycleEventItems;
    std::vector<TraceAttributeItem> exactEvidenceAttributeItems;
    std::vector<TraceEventItem> exactEvidenceEventItems;
    std::vector<TraceLinkItem> linkItems;
  };
  using Preparer = std::function<SpanDetailResult(const zolva::tracekit::TelemetrySpan&)>;

  TraceSpanDetailViewModel();
  /// `preparer` replaces prepare() (tests use it to control when preparations finish).
  explicit TraceSpanDetailViewModel(Preparer preparer);

  /// Sets the span at once and applies its lists when they are ready, unless a newer selection or
  /// a clear came in the meantime. Runs on the main executor.
  platform::concurrency::Task<void> select(zolva::tracekit::TelemetrySpan span);
  /// Drops every pending preparation and empties the lists.
  void clearSelection();

  const std::optional<zolva::tracekit::TelemetrySpan>& selectedSpan() const { return state_->selectedSpan; }
  const std::vector<TraceAttributeItem>& attributeItems() const { return state_->lists.attributeItems; }
  const std::vector<TraceEventItem>& eventItems() const { return state_->lists.eventItems; }
  const std::vector<TraceEventItem>& recommendationEventItems() const { return state_->lists.recommendationEventItems; }
  const std::vector<TraceEventItem>& anomalyEventItems() const { return state_->lists.anomalyEventItems; }
  const std::vector<TraceEventItem>& policyEventItems() const { return state_->lists.policyEventItems; }
  const std::vector<TraceEventItem>& hardwareEventItems() const { return state_->lists.hardwareEventItems; }
  const std::vector<TraceEventItem>& lifecycleEventItems() const { return state_->lists.lifecycleEventItems; }
  const std::vector<TraceAttributeItem>& exactEvidenceAttributeItems() const {
    return state_->lists.exactEvidenceAttributeItems;
  }
  const std::vector<TraceEventItem>& exactEvidenceEventItems() const { return state_->lists.exactEvidenceEventItems; }
  const std::vector<TraceLinkItem>& linkItems() const { return state_->lists.linkItems; }

  /// "Recommendations", "Anomalies", "Policy", "Hardware", "Lifecycle" with their list lengths.
  std::map<std::string, std::int64_t> eventCategoryCounts() const;

  /// Pure; safe on any thread. No list is truncated.
  static SpanDetailResult prepare(const zolva::tracekit::TelemetrySpan& span);
  /// A map's (key, value text) pairs, ordered by key, then value (canonical Unicode order).
  static std::vector<std::pair<std::string, std::string>> normalizedAttributes(
      const zolva::tracekit::TelemetryAttributes& attributes);

private:
  struct State {
    std::optional<zolva::tracekit::TelemetrySpan> selectedSpan;
    SpanDetailResult lists;
    std::int64_t selectionRevision = 0;
    Preparer preparer;
  };
  // Shared with pending selections, so a model that goes away mid-preparation is never touched.
  std::shared_ptr<State> state_;
};

}  // namespace skorvel
