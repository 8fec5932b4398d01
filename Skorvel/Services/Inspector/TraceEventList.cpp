/*
 * Converts event categories to and from their text names and builds the ids that list rows use.
 * Parsing compares against the same names that printing returns, so the two directions cannot
 * drift apart.
 */
#include "Skorvel/Services/Inspector/TraceEventList.h"

#include <unordered_map>

#include "Platform/Foundation/NumberText.h"

namespace skorvel {

std::string_view EventCategories::rawValue(EventCategory category) {
  switch (category) {
    case EventCategory::lifecycle: return "lifecycle";
    case EventCategory::policy: return "policy";
    case EventCategory::hardware: return "hardware";
    case EventCategory::recommendations: return "recommendations";
    case EventCategory::anomalies: return "anomalies";
    case EventCategory::uncategorized: return "uncategorized";
  }
  return "uncategorized";
}

std::optional<EventCategory> EventCategories::fromRawValue(std::string_view raw) {
  for (EventCategory c : allCases) {
    if (rawValue(c) == raw) return c;
  }
  return std::nullopt;
}

std::string ClassifiedEvent::id() const {
  return spanID + "-" + platform::foundation::shortestDoubleText(timestamp) + "-" + name;
}

std::vector<std::string> uniqueRowIDs(const std::vector<ClassifiedEvent>& events) {
  std::unordered_map<std::string, int> seen;
  std::vector<std::string> ids;
  ids.reserve(events.size());
  for (const auto& event : events) {
    std::string id = event.id();
    // The map keeps its own copy of the id, so moving id out below leaves the count intact. Three
    // events that share the id E yield E, E#2 and E#3, in input order.
    const int n = ++seen[id];
    ids.push_back(n == 1 ? std::move(id) : id + "#" + std::to_string(n));
  }
  return ids;
}

}  // namespace skorvel
