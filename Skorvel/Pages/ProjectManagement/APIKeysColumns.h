#pragma once
// The keys table's columns at a given width. The columns take their standard widths where there is
// room, else narrow to their texts; then, where the name would lose its text, "Created by" steps
// aside, then "Last used"; the key is cut in the middle down to 80 points and the name at its end
// down to 96; then the key steps aside, and then "Created". The name, the status and the revoke
// button always show, so every row keeps its status and its button whole. The name takes what
// the others leave. The header and every row share one value.
#include <array>
#include <cstddef>
#include <span>

#include "Skorvel/Models/ProjectManagement/ProjectRecords.h"

namespace skorvel {

// What the table's texts want: each column's widest text or title (the status pill with its dot
// and padding, the revoke button's title); 0 unknown.
struct APIKeysTextWidths {
  std::array<double, 7> widths{};
  static APIKeysTextWidths of(std::span<const IngestKey> keys);
  friend bool operator==(const APIKeysTextWidths&, const APIKeysTextWidths&) = default;
};

struct APIKeysColumns {
  enum Column : std::size_t { name, key, status, created, lastUsed, createdBy, revoke, count };
  static constexpr const char* titles[count] = {"Name", "Key", "Status", "Created", "Last used", "Created by", ""};
  static constexpr double standardWidths[count] = {120, 156, 84, 96, 96, 132, 64};
  static constexpr double keyMinimum = 80, nameMinimum = 96, nameMaximum = 240;
  static constexpr double spacing = 12, padding = 24;  // between cells; the row's both sides
  std::array<double, count> widths{};                  // 0 for a column that stepped aside
  bool shows(Column c) const { return widths[c] > 0; }
  static APIKeysColumns fitting(double tableWidth, const APIKeysTextWidths& wanted = {});
  friend bool operator==(const APIKeysColumns&, const APIKeysColumns&) = default;
};

}  // namespace skorvel
