#pragma once
// The "Clusters" tab: the ranked clusters list, the selected cluster's detail and its member
// traces side by side. A member trace opens in the trace tree when a loaded trace has its hex id
// or its id; otherwise the id goes to the clipboard and the page's warning says so. Reads the
// IntelligenceWorkspaceState and the AppState from the environment.
#include <string>
#include <vector>

#include "Platform/UI/Component.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Models/Intelligence/IntelligenceWorkspaceState.h"

namespace skorvel {

struct IntelligenceClustersView {
  // The loaded trace a member's trace id names: the first whose lower-case hex trace id or whose
  // id equals it exactly.
  static const zolva::tracekit::Trace* matchingTrace(const std::vector<zolva::tracekit::Trace>& traces,
                                                      const std::string& traceID);
  // Opens the trace, or copies its id and leaves the note in the state's lastErrorMessage.
  static void openTrace(const std::string& traceID, AppState& app, IntelligenceWorkspaceState& state, bool reduceMotion);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
