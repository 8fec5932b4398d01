#pragma once
// The inspector design's panes, built by its body from one frame of inputs and state.
#include <optional>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorSessionDetailView.h"

namespace skorvel::inspector {

namespace ui = platform::ui;

struct Frame {
  const InspectorSessionDetailView& view;
  const InspectorSessionDetailView::State& s;
  ui::StateHandle<InspectorSessionDetailView::State> st;
  bool reduceMotion = false;
  std::optional<zolva::tracekit::TelemetrySpan> selected;
};

// Selects a span at once, without animation, and keeps the keyboard on the design.
void selectSpan(ui::StateHandle<InspectorSessionDetailView::State> st, const std::string& id);

ui::View paneHeader(const std::string& title, const std::string& trailing);
ui::View outlinePane(const Frame& f);
ui::View inspectorPane(const Frame& f);
ui::View chronologyPane(const Frame& f);
ui::View footerStrip(const Frame& f);

}  // namespace skorvel::inspector
