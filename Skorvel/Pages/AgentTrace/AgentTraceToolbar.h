#pragma once
// The strip across the top of the agent trace screen: eyebrow, the two optional actions, the
// graph/table switch, the source menu and the live pill or the replay speed control.
#include <functional>

#include "Platform/UI/Component.h"
#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

struct AgentTraceToolbar {
  platform::ui::Binding<AgentTraceDisplayMode> displayMode;
  platform::ui::Binding<TraceRuntimeFilter> sourceFilter;
  platform::ui::Binding<double> replaySpeed;
  bool isLive = false;
  bool isReplayMode = false;
  bool allowsDisplayModeToggle = false;
  std::function<void()> onCreateEvalSet;
  std::function<void()> onOpenTree;

  // "%.1fx".
  static std::string speedText(double speed);
  platform::ui::View body(platform::ui::Context& ctx) const;
};

}  // namespace skorvel
