#include "Skorvel/Pages/AgentTrace/AgentTraceActions.h"

#include <algorithm>

#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using State = AgentTraceView::State;
using zolva::tracekit::TelemetrySpan;

namespace {

std::optional<ui::Animation> motion(bool reduceMotion, ui::Animation a) {
  if (reduceMotion) return std::nullopt;
  return a;
}

}  // namespace

double AgentTraceActions::now() const { return host ? host->now() : 0; }

void AgentTraceActions::report(const TelemetrySpan& span) const {
  if (onSelectSpan) onSelectSpan(span);
  if (app) app->selectSpan(span);
}

void AgentTraceActions::mirrorSelection(const std::optional<std::string>& id) const {
  if (!app) return;
  app->agentTraceSelectedNodeID = id;
  mirrorTrace();
}

void AgentTraceActions::mirrorTrace() const {
  const State* s = st.get();
  if (app && s && app->agentTraceNodesTraceID.peek() != s->lastLogicalTraceID) app->agentTraceNodesTraceID = s->lastLogicalTraceID;
}

void AgentTraceActions::setExpanded(std::set<std::string> expanded) const {
  const State* s = st.get();
  if (!s || s->expandedNodeIDs == expanded) return;
  if (app) {
    app->agentTraceExpandedNodeIDs = expanded;
    mirrorTrace();
  }
  std::shared_ptr<const AgentTraceRenderModel> model;
  if (s->treeRenderModel && s->treeRenderModel->source) {
    // Opening a card moves the steps below it: no step is shown or hidden, and the tree need not
    // be walked again.
    auto moved = s->treeRenderModel->withExpanded(expanded);
    model = std::make_shared<const AgentTraceRenderModel>(
        moved ? std::move(*moved) : AgentTraceRenderModel::make(s->treeRenderModel->source, expanded));
  }
  ui::withAnimation(std::nullopt, [&] {
    st.update([&](State& x) {
      x.expandedNodeIDs = std::move(expanded);
      if (!model) return;
      // The focus follows the selected step to its place in the new visible list.
      if (x.selectedNodeID)
        if (auto p = model->position(*x.selectedNodeID)) x.focusedIndex = static_cast<std::int64_t>(*p);
      x.treeRenderModel = std::move(model);
    });
  });
}

void AgentTraceActions::selectNode(const std::string& id, const TelemetrySpan& span) const {
  const State* s = st.get();
  if (!s || s->selectedNodeID == id) return;
  std::optional<std::size_t> position;
  if (s->treeRenderModel) position = s->treeRenderModel->position(id);
  ui::withAnimation(motion(reduceMotion, Zolva::Motion::standard()), [&] {
    st.update([&](State& x) {
      x.selectedNodeID = id;
      if (position) x.focusedIndex = static_cast<std::int64_t>(*position);
    });
  });
  mirrorSelection(id);
  report(span);
}

// A selection made by the keys: reported even when it is already the selection, and brought
// into view.
void AgentTraceActions::selectAt(std::size_t position) const {
  const State* s = st.get();
  if (!s || !s->treeRenderModel) return;
  auto model = s->treeRenderModel;
  const std::string id = model->id(position);
  ui::withAnimation(motion(reduceMotion, Zolva::Motion::standard()), [&] {
    st.update([&](State& x) {
      x.focusedIndex = static_cast<std::int64_t>(position);
      x.selectedNodeID = id;
      ++x.revealRequest;
    });
  });
  mirrorSelection(id);
  report(model->span(position));
}

std::size_t AgentTraceActions::visibleSteps() const {
  const State* s = st.get();
  return s && s->treeRenderModel ? s->treeRenderModel->visibleCount() : 0;
}

void AgentTraceActions::moveFocus(std::int64_t delta) const {
  const std::size_t steps = visibleSteps();
  if (steps == 0) return;
  const auto last = static_cast<std::int64_t>(steps) - 1;
  const std::int64_t next = std::max<std::int64_t>(std::min(st.get()->focusedIndex + delta, last), 0);
  selectAt(static_cast<std::size_t>(next));
}

void AgentTraceActions::focusFirst() const {
  if (visibleSteps() > 0) selectAt(0);
}

void AgentTraceActions::focusLast() const {
  if (const std::size_t steps = visibleSteps()) selectAt(steps - 1);
}

void AgentTraceActions::toggleExpansion(const std::string& id) const {
  const State* s = st.get();
  if (!s) return;
  auto expanded = s->expandedNodeIDs;
  if (!expanded.erase(id)) expanded.insert(id);
  setExpanded(std::move(expanded));
}

void AgentTraceActions::expandOrDescend() const {
  const State* s = st.get();
  if (!s || !s->treeRenderModel) return;
  const auto& model = *s->treeRenderModel;
  if (s->focusedIndex < 0 || s->focusedIndex >= static_cast<std::int64_t>(model.visibleCount())) return;
  const auto position = static_cast<std::size_t>(s->focusedIndex);
  if (!model.treeNode(position).hasChildren()) return;
  const std::string& id = model.id(position);
  if (!s->expandedNodeIDs.count(id)) {
    auto expanded = s->expandedNodeIDs;
    expanded.insert(id);
    setExpanded(std::move(expanded));
  } else {
    moveFocus(1);
  }
}

void AgentTraceActions::collapseOrAscend() const {
  const State* s = st.get();
  if (!s || !s->treeRenderModel) return;
  auto model = s->treeRenderModel;
  if (s->focusedIndex < 0 || s->focusedIndex >= static_cast<std::int64_t>(model->visibleCount())) return;
  const auto position = static_cast<std::size_t>(s->focusedIndex);
  const std::string& id = model->id(position);
  if (s->expandedNodeIDs.count(id)) {
    auto expanded = s->expandedNodeIDs;
    expanded.erase(id);
    setExpanded(std::move(expanded));
    return;
  }
  const SpanTreeNode& node = model->treeNode(position);
  if (node.depth < 1 || !node.span->parentSpanId) return;
  auto parent = model->position(node.span->parentSpanId->text());
  if (!parent) return;
  selectAt(*parent);
}

void AgentTraceActions::toggleSelectedDetail() const {
  const State* s = st.get();
  if (!s || !s->treeRenderModel) return;
  const auto& model = *s->treeRenderModel;
  if (s->focusedIndex < 0 || s->focusedIndex >= static_cast<std::int64_t>(model.visibleCount())) return;
  toggleExpansion(model.id(static_cast<std::size_t>(s->focusedIndex)));
}

void AgentTraceActions::closeSelection() const {
  const State* s = st.get();
  if (!s) return;
  if (s->selectedNodeID) {
    st.update([](State& x) { x.selectedNodeID.reset(); });
    mirrorSelection(std::nullopt);
  }
  setExpanded({});
}

}  // namespace skorvel
