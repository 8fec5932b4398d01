/*
 * Limits how many event rows are shown, words the footer for that limit, and writes events as
 * JSON. The JSON export takes no row limit, so it covers events the table leaves out.
 */
#include "Skorvel/Models/SpanInspector/EventsDocument.h"

#include <algorithm>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/Services/CredentialMasking.h"

namespace skorvel {

std::size_t EventsTableModel::visibleCount(std::size_t total, std::size_t maxRows, bool showAll) {
  return showAll ? total : std::min(total, maxRows);
}

std::optional<std::string> EventsTableModel::footerText(std::size_t total, std::size_t maxRows, bool showAll) {
  // Tests the limit and not showAll, so the footer stays after expanding: 51 events with a limit
  // of 50 then read "Showing 51 of 51 events".
  if (total <= maxRows) return std::nullopt;
  return "Showing " + std::to_string(visibleCount(total, maxRows, showAll)) + " of " + std::to_string(total) + " events";
}

std::string EventsTableModel::eventsJsonDocument(const std::vector<TraceEventItem>& items, bool revealed) {
  platform::foundation::JsonWriter w(platform::foundation::JsonWriter::Options{.pretty = true});
  w.beginArray();
  for (const auto& item : items) {
    w.beginObject();
    w.member("name", item.name);
    w.member("timestamp", platform::foundation::iso8601(item.timestamp));
    w.key("attributes");
    w.beginObject();
    for (const auto& [k, v] : item.attributes) {
      // The key decides whether its value is masked.
      w.member(k, displayedAttributeValue(k, v, revealed));
    }
    w.endObject();
    w.endObject();
  }
  w.endArray();
  return w.take();
}

}  // namespace skorvel
