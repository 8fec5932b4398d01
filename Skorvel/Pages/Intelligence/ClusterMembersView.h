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

// The widths of the table's columns in a table `tableWidth` wide. The table scrolls only
// vertically: project / app / env takes what the fixed columns leave (middle-truncated, never
// below `minimumFlexible` while version / platform can still give way), then version / platform
// narrows (tail-truncated), so trace, signal, joined and the open button always show whole.
struct ClusterMemberColumns {
  static constexpr double trace = 118, version = 138, signal = 64, joined = 74, open = 22;
  static constexpr double spacing = 12, padding = 24, minimumFlexible = 80;
  double flexible = 0;
  double versionWidth = version;
  static ClusterMemberColumns fitting(double tableWidth);
  friend bool operator==(const ClusterMemberColumns&, const ClusterMemberColumns&) = default;
};

struct ClusterMembersView {
  std::function<void(const std::string& traceID)> openTrace;

  static constexpr double kRowHeight = 32;
  // danger from 0.75, warning from 0.5, info from 0.25, else muted.
  static platform::ui::Color signalColor(double score);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
