#pragma once
// The span attribute table's rows: a free-text filter that ignores case and diacritics, a sort by
// key (locale-aware, case-insensitive) or by value length, the key column's width, and the copy
// texts. Values of credential-like keys are masked in what is shown, filtered and copied until
// the user reveals them.
#include <string>
#include <vector>

#include "Skorvel/Services/TraceSpanDetailViewModel.h"

namespace skorvel {

struct AttributeTableModel {
  enum class SortColumn { key, value };
  enum class SortDirection { ascending, descending };

  // The rows shown, in order: filtered, then stably sorted (descending is the reverse).
  static std::vector<TraceAttributeItem> filteredItems(const std::vector<TraceAttributeItem>& items,
                                                       const std::string& query, SortColumn column,
                                                       SortDirection direction, bool revealed);
  // min(max(0.4 × width, 120), 180).
  static double keyColumnWidth(double contentWidth);
  // Header click: the same column flips the direction, another one sorts ascending by it.
  static void clickHeader(SortColumn clicked, SortColumn& column, SortDirection& direction);

  static std::string displayedValue(const TraceAttributeItem& item, bool revealed);
  // One "key=value" line per item, in item order, no final line feed.
  static std::string copyAllText(const std::vector<TraceAttributeItem>& items, bool revealed);
  static bool hasCredentials(const std::vector<TraceAttributeItem>& items);
};

}  // namespace skorvel
