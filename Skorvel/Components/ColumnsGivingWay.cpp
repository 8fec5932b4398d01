#include "Skorvel/Components/ColumnsGivingWay.h"

namespace skorvel {

double ColumnsGivingWay::neededFor(const std::vector<bool>& shown) const {
  double needed = fixedWidth;
  for (std::size_t i = 0; i < shown.size() && i < minimumWidths.size(); ++i)
    if (shown[i]) needed += minimumWidths[i] + gap;
  return needed;
}

std::vector<bool> ColumnsGivingWay::shownIn(double width) const {
  std::vector<bool> shown(minimumWidths.size(), true);
  for (std::size_t i : giveWayOrder) {
    if (neededFor(shown) <= width) break;
    if (i < shown.size()) shown[i] = false;
  }
  return shown;
}

}  // namespace skorvel
