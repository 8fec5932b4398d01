#pragma once
// Every workspace as a "cycle": a card with a ring for its combined use of the month's trace and
// monthly-active-user allowances, two usage bars, a trend line, three figures and an action chip.
// The home workspace is marked current; the card under the pointer lights up.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Component.h"
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

namespace skorvel {

// What a cycle card shows of its workspace's usage. A limit of 0 or less has no ratio: its bar
// reads "—" and is full, and the ring reads "—", full, in the danger colour.
struct CycleMetrics {
  std::optional<double> traceRatio, mauRatio, average;
  std::string ringText;  // the average in whole percent, truncated: "52"
  double ringFraction = 1;
  platform::ui::Color ringColor;

  // "37%" (rounded), "—" without a ratio.
  static std::string barText(std::optional<double> ratio);
  // The share of the bar filled: the ratio capped to 0…1, full without one.
  static double barFill(std::optional<double> ratio);
};

CycleMetrics cycleMetrics(const WorkspacePreview& workspace);
// The 30-day trend scaled by the workspace's traces: × max(traces / 5M, 0.4).
std::vector<double> cycleSeries(std::int64_t monthTraces);

struct WorkspaceLinearCycleVariant {
  struct State {
    std::optional<std::string> hoveredID;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
