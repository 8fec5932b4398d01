#pragma once
// The four setup steps of the first-trace screen with their states; exactly one is open.
#include <string>
#include <vector>

#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceReadiness.h"

namespace skorvel {

struct DashboardFirstTraceOnboardingStepPlan {
  struct Step {
    enum class Kind { installSDK, configureExporter, runInference, validateTrace };
    enum class State { complete, current, waiting, warning, failed };
    Kind kind = Kind::installSDK;
    std::string number;
    std::string title;
    std::string subtitle;
    State state = State::waiting;
    bool isExpanded = false;
    friend bool operator==(const Step&, const Step&) = default;
  };

  std::vector<Step> steps;
  friend bool operator==(const DashboardFirstTraceOnboardingStepPlan&, const DashboardFirstTraceOnboardingStepPlan&) = default;

  static DashboardFirstTraceOnboardingStepPlan resolve(const DashboardFirstTraceReadiness& readiness);
};

}  // namespace skorvel
