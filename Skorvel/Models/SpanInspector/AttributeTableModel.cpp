/*
 * Turns a span's attributes into table rows and copy text. Filtering, the value sort and the copy
 * text all read values through displayedValue, so the same revealed flag governs what each of them
 * can disclose. The functions keep no state: the caller holds the sort column and direction, which
 * clickHeader updates in place.
 */
#include "Skorvel/Models/SpanInspector/AttributeTableModel.h"

#include <algorithm>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/CredentialMasking.h"

namespace skorvel {

namespace pf = platform::foundation;

std::string AttributeTableModel::displayedValue(const TraceAttributeItem& item, bool revealed) {
  return displayedAttributeValue(item.key, item.value, revealed);
}

bool AttributeTableModel::hasCredentials(const std::vector<TraceAttributeItem>& items) {
  return std::any_of(items.begin(), items.end(), [](const auto& i) { return isCredentialLikeAttributeKey(i.key); });
}

std::vector<TraceAttributeItem> AttributeTableModel::filteredItems(const std::vector<TraceAttributeItem>& items,
                                                                   const std::string& query, SortColumn column,
                                                                   SortDirection direction, bool revealed) {
  std::vector<TraceAttributeItem> out;
  for (const auto& item : items) {
    // A masked value is not searched: the filter must not reveal it one keystroke at a time.
    if (query.empty() || pf::containsIgnoringCaseAndDiacritics(item.key, query) ||
        pf::containsIgnoringCaseAndDiacritics(displayedValue(item, revealed), query))
      out.push_back(item);
  }
  if (column == SortColumn::key) {
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return pf::compareCaseInsensitive(a.key, b.key) < 0; });
  } else {
    // Pairs each row with its length so the text is built and counted once per row, not at every
    // comparison. The length is that of the displayed text, so a masked row sorts by its mask.
    std::vector<std::pair<std::size_t, TraceAttributeItem>> keyed;
    // std::move is only a cast here; the row is moved inside emplace_back, after the count has
    // been taken from it.
    for (auto& i : out) keyed.emplace_back(pf::graphemeCount(displayedValue(i, revealed)), std::move(i));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (auto& k : keyed) out.push_back(std::move(k.second));
  }
  // Reversing also flips ties: rows with equal sort values come out in the opposite of their input
  // order.
  if (direction == SortDirection::descending) std::reverse(out.begin(), out.end());
  return out;
}

// A width of 200 gives 80, raised to 120; 400 gives 160; 500 gives 200, cut to 180.
double AttributeTableModel::keyColumnWidth(double w) { return std::min(std::max(0.4 * w, 120.0), 180.0); }

void AttributeTableModel::clickHeader(SortColumn clicked, SortColumn& column, SortDirection& direction) {
  if (clicked == column) {
    direction = direction == SortDirection::ascending ? SortDirection::descending : SortDirection::ascending;
  } else {
    column = clicked;
    direction = SortDirection::ascending;
  }
}

std::string AttributeTableModel::copyAllText(const std::vector<TraceAttributeItem>& items, bool revealed) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += '\n';
    out += items[i].key + "=" + displayedValue(items[i], revealed);
  }
  return out;
}

}  // namespace skorvel
