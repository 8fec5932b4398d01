#pragma once
// Which columns a table shows in a given width. Every shown column takes at least its minimum
// width and one gap; when they do not all fit, whole columns step aside in a set order and come
// back as the table widens, so that no column is cut at the table's edge and no column title is
// cut inside its column (a column's minimum is at least its title's width).
#include <cstddef>
#include <span>
#include <vector>

namespace skorvel {

struct ColumnsGivingWay {
  std::span<const double> minimumWidths;
  std::span<const std::size_t> giveWayOrder;  // the columns that may step aside, the first to go first
  double gap = 0;                             // the gap each shown column brings along
  double fixedWidth = 0;                      // what the row takes besides its columns and their gaps

  // One flag per column: whether it shows in a table `width` wide.
  std::vector<bool> shownIn(double width) const;
  // The width a table needs to show the columns `shown` at their minimums.
  double neededFor(const std::vector<bool>& shown) const;
};

}  // namespace skorvel
