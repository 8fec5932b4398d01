/*
 * Maps each replay speed to its number and back.
 */
#include "Skorvel/Services/Inspector/TreeReplayController.h"

namespace skorvel {

double TreeReplayController::ReplaySpeeds::rawValue(ReplaySpeed speed) {
  switch (speed) {
    case ReplaySpeed::half: return 0.5;
    case ReplaySpeed::normal: return 1.0;
    case ReplaySpeed::double_: return 2.0;
    case ReplaySpeed::five: return 5.0;
    case ReplaySpeed::ten: return 10.0;
  }
  return 1.0;
}

std::optional<TreeReplayController::ReplaySpeed> TreeReplayController::ReplaySpeeds::fromRawValue(double raw) {
  for (ReplaySpeed s : allCases) {
    // Exact comparison is enough, since all five numbers have exact binary forms; 1.5 or NaN
    // matches none and gives no speed.
    if (rawValue(s) == raw) return s;
  }
  return std::nullopt;
}

}  // namespace skorvel
