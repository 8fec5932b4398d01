#pragma once
// The span event table's row limit and its events JSON document.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Skorvel/Services/TraceSpanDetailViewModel.h"

namespace skorvel {

struct EventsTableModel {
  static std::size_t visibleCount(std::size_t total, std::size_t maxRows, bool showAll);
  // "Showing 50 of 51 events"; nothing when every event fits the limit.
  static std::optional<std::string> footerText(std::size_t total, std::size_t maxRows, bool showAll);
  // A pretty-printed array of {"name", "timestamp" (UTC, whole seconds, Z), "attributes"}, every
  // event in order; credential-like attribute values masked unless revealed.
  static std::string eventsJsonDocument(const std::vector<TraceEventItem>& items, bool revealed = false);
};

}  // namespace skorvel
