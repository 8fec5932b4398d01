#pragma once
// Where the time of a typical inference call goes: five stage bars scaled against the longest, and
// the prompt/decode split, stall rate and total underneath.
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/Dashboard/Model/ObservatoryCardModels.h"

namespace skorvel {

struct InferencePipelineBreakdown {
  std::vector<observatory::PipelineStage> stages;
  double promptDecodeSplit = 0;
  double stallRate = 0;
  double totalAvg = 0;

  struct State {
    bool appeared = false;
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;

  static InferencePipelineBreakdown from(const DashboardMetrics& metrics);
};

}  // namespace skorvel
