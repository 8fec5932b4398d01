#pragma once
// A span's attributes as a two-column table: filter, sort by key or value length, one expanded
// row, copies of a key, a value, a pair or everything. Credential-like values show masked until
// "Reveal values" is pressed, in the rows, the filter and every copy.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Services/TraceSpanDetailViewModel.h"
#include "Skorvel/Models/SpanInspector/AttributeTableModel.h"

namespace skorvel {

struct SpanAttributesTable {
  std::vector<TraceAttributeItem> items;

  struct State {
    std::string searchQuery;
    AttributeTableModel::SortColumn sortColumn = AttributeTableModel::SortColumn::key;
    AttributeTableModel::SortDirection sortDirection = AttributeTableModel::SortDirection::ascending;
    std::optional<std::string> expandedItemId;
    bool revealsValues = false;
    double contentWidth = 300;  // the width the table was last laid out at
  };

  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
