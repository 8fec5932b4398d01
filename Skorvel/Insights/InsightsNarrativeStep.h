#pragma once

// One step of a trace's narrative: a span in time order with a readable label and its offset.

#include <string>

#include "Skorvel/Insights/InsightsMethodKind.h"

namespace skorvel {

struct InsightsNarrativeStep {
  std::string id;  // span id, 16 lower-case hex characters
  std::string label;
  InsightsMethodKind kind = InsightsMethodKind::span;
  double relativeTimeMs = 0;  // never negative

  friend bool operator==(const InsightsNarrativeStep&, const InsightsNarrativeStep&) = default;
};

}  // namespace skorvel
