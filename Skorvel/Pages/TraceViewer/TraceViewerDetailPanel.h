#pragma once
// The right column of the trace surfaces: the selected span's header, field grid, GenAI
// inference card, the five content tabs and the error, tags and related blocks, in one scrolling
// column. Its only own interaction is the tab (and "Show all" of a long block, per span).
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPlaygroundState.h"

namespace skorvel {

struct TraceViewerDetailPanel {
  TraceViewerPlaygroundState* state = nullptr;
  struct State {
    std::string showAllFor;  // the span whose long blocks show in full
  };
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
  bool operator==(const TraceViewerDetailPanel&) const = default;
};

}  // namespace skorvel
