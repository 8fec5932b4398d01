#pragma once
// What the agent trace view's rows, table and keys do to its state: selection, expansion, focus
// moves, and their mirror in the application state. Shared by the view and its graph canvas.
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Platform/UI/Component.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"

namespace skorvel {

class AppState;

struct AgentTraceActions {
  platform::ui::StateHandle<AgentTraceView::State> st;
  AppState* app = nullptr;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  bool reduceMotion = false;
  platform::ui::ViewHost* host = nullptr;

  // The host's frame clock (animation starts).
  double now() const;

  void selectNode(const std::string& id, const zolva::tracekit::TelemetrySpan& span) const;
  void toggleExpansion(const std::string& id) const;
  void moveFocus(std::int64_t delta) const;
  // Home and End: the first and the last step of the visible list.
  void focusFirst() const;
  void focusLast() const;
  void expandOrDescend() const;
  void collapseOrAscend() const;
  void toggleSelectedDetail() const;
  void closeSelection() const;

  // Applies a new expanded set: mirrors it and rebuilds the render model over the same source.
  void setExpanded(std::set<std::string> expanded) const;
  // Mirrors a selection made by the view into the application state.
  void mirrorSelection(const std::optional<std::string>& id) const;
  // Marks the mirrored steps as the shown trace's.
  void mirrorTrace() const;

 private:
  void report(const zolva::tracekit::TelemetrySpan& span) const;
  void selectAt(std::size_t position) const;
  std::size_t visibleSteps() const;
};

}  // namespace skorvel
