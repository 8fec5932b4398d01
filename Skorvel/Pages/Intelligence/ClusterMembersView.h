#pragma once
// The third column of the clusters tab: the member traces of the selected cluster as a table
// (trace, project / app / env, version / platform, signal, joined, open). A click on a row or on
// its open button hands the whole trace id to `openTrace`. Reads the IntelligenceWorkspaceState
// from the environment; its only action on it is the retry of a failed load.
#include <functional>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Color.h"

namespace skorvel {

struct ClusterMembersView {
  std::function<void(const std::string& traceID)> openTrace;

  static constexpr double kRowHeight = 32;
  // danger from 0.75, warning from 0.5, info from 0.25, else muted.
  static platform::ui::Color signalColor(double score);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
