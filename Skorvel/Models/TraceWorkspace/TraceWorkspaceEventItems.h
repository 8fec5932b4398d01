#pragma once
// The event stream of one trace: every span event as a classified, severity-marked row in time
// order, the counts over them, and the stream panel's filter, chips and selection rules.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Skorvel/Services/Inspector/TraceEventList.h"
#include "Skorvel/Models/TraceWorkspace/TextArena.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

enum class TraceWorkspaceEventSeverity { normal, warning, error };

class TraceWorkspaceEventItems;

// One row of the stream. Its texts are views into the texts of the list that made it: copy them
// out (or keep the list) to hold them longer.
struct TraceWorkspaceEventItem {
  // Span id, ":", event time (seconds since 2001, shortest round-trip text), ":", event name,
  // ":", the event's index within its span.
  std::string_view id;
  std::string_view time;
  double relativeTime = 0;
  EventCategory category = EventCategory::uncategorized;
  std::string_view name;
  std::string_view source;
  std::string_view attribute;
  std::string_view spanId;
  TraceWorkspaceEventSeverity severity = TraceWorkspaceEventSeverity::normal;

  friend bool operator==(const TraceWorkspaceEventItem&, const TraceWorkspaceEventItem&) = default;

  // All span events of the trace, by relative time; equal times keep span order, then event order.
  static TraceWorkspaceEventItems makeItems(const zolva::tracekit::Trace& trace);

  // The first predicate of the telemetry classifier that holds: anomaly, recommendation, hardware,
  // policy, lifecycle; else uncategorized.
  static EventCategory categoryOf(std::string_view name, const zolva::tracekit::TelemetryAttributes& attributes);
  // "+250ms" below one second, else "+1.50s".
  static std::string formatRelativeTime(double seconds);
  // Tool name, tool fallback, agent name, agent fallback, model, else the span's name.
  static std::string sourceLabel(const zolva::tracekit::TelemetrySpan& span);
  // "-" without attributes, else the smallest key, "=", its value as text.
  static std::string attributePreview(const zolva::tracekit::TelemetryAttributes& attributes);
};

// The rows of one trace and the one arena their texts live in; moved, never copied, so the views
// stay valid.
class TraceWorkspaceEventItems {
 public:
  TraceWorkspaceEventItems() = default;
  TraceWorkspaceEventItems(TraceWorkspaceEventItems&&) noexcept = default;
  TraceWorkspaceEventItems& operator=(TraceWorkspaceEventItems&&) noexcept = default;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const TraceWorkspaceEventItem& operator[](std::size_t i) const { return items_[i]; }
  const TraceWorkspaceEventItem* data() const { return items_.data(); }
  const TraceWorkspaceEventItem* begin() const { return items_.data(); }
  const TraceWorkspaceEventItem* end() const { return items_.data() + items_.size(); }

 private:
  friend struct TraceWorkspaceEventItem;
  std::vector<TraceWorkspaceEventItem> items_;
  TextArena texts_;
};

struct TraceWorkspaceEventSummary {
  std::int64_t eventCount = 0;
  std::int64_t anomalyCount = 0;
  std::int64_t hardwareCount = 0;
  std::int64_t policyCount = 0;
  std::int64_t recommendationCount = 0;

  explicit TraceWorkspaceEventSummary(std::span<const TraceWorkspaceEventItem> items);
  friend bool operator==(const TraceWorkspaceEventSummary&, const TraceWorkspaceEventSummary&) = default;
};

struct TraceWorkspaceEventCategoryCount {
  EventCategory category;
  std::int64_t count;
  friend bool operator==(const TraceWorkspaceEventCategoryCount&, const TraceWorkspaceEventCategoryCount&) = default;
};

namespace eventstream {
// Indices of the items of the chosen category (all of them without one).
std::vector<std::size_t> filter(std::span<const TraceWorkspaceEventItem> items, std::optional<EventCategory> category);
// The clicked row while it is among the items, else the first row of the selected span, else none.
std::optional<std::string> selectedEventID(std::span<const TraceWorkspaceEventItem> items,
                                           const std::optional<std::string>& clickedEventId,
                                           const std::string& selectedSpanId);
// The source of the row with that id; "-" when none.
std::string selectedSource(std::span<const TraceWorkspaceEventItem> items, const std::optional<std::string>& eventId);
// The categories present, in declaration order, with their counts.
std::vector<TraceWorkspaceEventCategoryCount> categories(std::span<const TraceWorkspaceEventItem> items);
// "Lifecycle" for the chips, "LIFECYCLE" for the badges.
std::string chipLabel(EventCategory category);
std::string badgeText(EventCategory category);
}  // namespace eventstream

}  // namespace skorvel
