#pragma once
// The left column of the trace surfaces: status chips with counts, the trace rows and a footer
// that tells whether traces are arriving. Everything it shows comes from the shared state.
#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

struct TraceViewerTracesPanel {
  TraceViewerPlaygroundState* state = nullptr;
  struct State {
    int clockTick = 0;  // bumped when the receiver's live window runs out
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerTracesPanel&) const = default;
};

}  // namespace skorvel
