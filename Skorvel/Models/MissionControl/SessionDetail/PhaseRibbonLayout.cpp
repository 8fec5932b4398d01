/*
 * Works out widths in two passes: the first widens each share to its label, the second takes any
 * excess back from segments with room to spare.
 */
#include "Skorvel/Models/MissionControl/SessionDetail/PhaseRibbonLayout.h"

#include <algorithm>
#include <cstddef>

namespace skorvel {

std::vector<double> phaseSegmentWidths(std::span<const double> fractions, std::span<const double> labelWidths, double width,
                                       double gap, double floor) {
  const std::size_t n = fractions.size();
  std::vector<double> shares(n), wanted(n);
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    shares[i] = std::max(fractions[i] * width - gap, floor);
    const double label = i < labelWidths.size() ? labelWidths[i] : 0;
    wanted[i] = std::max(shares[i], label);
    total += wanted[i];
  }
  // Must come before `n - 1`, which would wrap around for an unsigned zero.
  if (n == 0) return shares;
  const double room = width - gap * double(n - 1);
  if (total <= room) return wanted;
  // Too wide: segments give up what they hold beyond their labels (and the floor).
  std::vector<double> spare(n);
  double spareTotal = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double label = i < labelWidths.size() ? labelWidths[i] : 0;
    spare[i] = wanted[i] - std::max(label, floor);
    spareTotal += spare[i];
  }
  const double excess = total - room;
  if (!(spareTotal >= excess) || spareTotal <= 0) return shares;
  // With widths 160 and 60, labels 50 and 60 and a room of 200, the spare is 110 and 0, so the
  // first gives up all 20 and ends at 140.
  for (std::size_t i = 0; i < n; ++i) wanted[i] -= spare[i] * excess / spareTotal;
  return wanted;
}

}  // namespace skorvel
