#pragma once
// The left column of the trace surfaces: status chips with counts, the trace rows and a footer
// that tells whether traces are arriving. Everything it shows comes from the shared state.
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

struct TraceViewerTracesPanel {
  TraceViewerPlaygroundState* state = nullptr;
  bool offersRail = false;  // its header collapses it to the rail (the tree surface)
  struct State {
    int clockTick = 0;  // bumped when the receiver's live window runs out
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerTracesPanel&) const = default;
};

// The trace list collapsed: a narrow column whose button shows the list again.
struct TraceViewerTracesRail {
  static constexpr double width = 44;
  TraceViewerPlaygroundState* state = nullptr;
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerTracesRail&) const = default;
};

// Collapses or shows the trace list (Ctrl+Shift+L), and the hint that names the keys.
void toggleTraceList(TraceViewerPlaygroundState& state);
std::string traceListToggleHint(bool collapsed);

}  // namespace skorvel
