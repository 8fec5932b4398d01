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
  bool showingClosesDetail = false;  // the open detail leaves the list no room beside it
  platform::ui::View body(platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerTracesRail&) const = default;
};

// The button of the list and of its rail (Ctrl+Shift+L): the whole list collapses to the rail, the
// rail shows the list (closing the detail where they have no room side by side); the user's
// choice from then on. And the hint that names the keys.
void toggleTraceList(TraceViewerPlaygroundState& state, bool fromRail, bool closesDetail = false);
std::string traceListToggleHint(bool collapsed);

}  // namespace skorvel
