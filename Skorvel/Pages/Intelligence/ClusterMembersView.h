#pragma once
// The third column of the clusters tab: the member traces of the selected cluster as a table
// (trace, project / app / env, version / platform, signal, joined, open). A click on a row or on
// its open button hands the whole trace id to `openTrace`. Reads the IntelligenceWorkspaceState
// from the environment; its only action on it is the retry of a failed load.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "Platform/UI/Component.h"
#include "Platform/UI/Color.h"

namespace skorvel {

// The widths of the table's columns in a table `tableWidth` wide; the table scrolls only
// vertically. Each column takes at least its title's width, so a title reads whole. Where the
// columns do not fit, version / platform steps aside first, then joined, then project / app /
// env; trace, signal and the open button always show. Project / app / env takes what the others
// leave (middle-truncated where its text is wider); without it the trace column does.
struct ClusterMemberColumns {
  enum Column : std::size_t { trace, project, version, signal, joined, open, count };
  static constexpr double minimumWidths[count] = {118, 136, 130, 64, 74, 22};
  static constexpr std::size_t giveWayOrder[] = {version, joined, project};
  static constexpr double versionWidth = 138;  // what version / platform takes when there is room
  static constexpr double spacing = 12, padding = 24;
  std::array<double, count> widths{};  // 0 for a column that stepped aside
  bool shows(Column c) const { return widths[c] > 0; }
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
