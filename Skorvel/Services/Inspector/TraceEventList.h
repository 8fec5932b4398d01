#pragma once

// The vocabulary of a trace's event list: categories, one classified event, and the observable
// state of an event list.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Observable.h"
#include "Skorvel/Services/TraceTelemetryFocus.h"

namespace skorvel {

enum class EventCategory { lifecycle, policy, hardware, recommendations, anomalies, uncategorized };

struct EventCategories {
  EventCategories() = delete;
  static constexpr std::array<EventCategory, 6> allCases{EventCategory::lifecycle,       EventCategory::policy,
                                                         EventCategory::hardware,        EventCategory::recommendations,
                                                         EventCategory::anomalies,       EventCategory::uncategorized};
  static std::string_view rawValue(EventCategory category);
  static std::optional<EventCategory> fromRawValue(std::string_view raw);
};

struct ClassifiedEvent {
  platform::foundation::Date timestamp = 0;
  double relativeTime = 0;  // seconds from the trace start
  std::string spanID;
  std::string name;
  EventCategory category = EventCategory::uncategorized;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string spanName;
  std::optional<std::string> agentName;
  std::optional<std::string> toolName;
  std::optional<std::string> modelName;
  std::optional<std::string> agentID;
  std::optional<std::string> toolID;
  std::optional<std::string> modelID;

  /// spanID-timestamp-name: two events of one span with one name at one instant share it.
  std::string id() const;
  friend bool operator==(const ClassifiedEvent&, const ClassifiedEvent&) = default;
};

/// Ids for list rows: the events' ids, with "#2", "#3"... on repeats so that every row is unique.
std::vector<std::string> uniqueRowIDs(const std::vector<ClassifiedEvent>& events);

class TraceEventListViewModel : public platform::ui::Observable {
public:
  platform::ui::Tracked<std::vector<ClassifiedEvent>> allEvents;
  platform::ui::Tracked<std::optional<EventCategory>> selectedCategory;
  platform::ui::Tracked<TraceTelemetryFocus::Filters> telemetryFocusFilters;
  platform::ui::Tracked<std::optional<std::string>> currentTraceId;
};

}  // namespace skorvel
