#pragma once
// The graph mode of the agent trace view: a two-axis scroll view over the base connectors, the
// animated layer of running and failed connectors, and the step rows with their detail cards.
#include <functional>

#include "Platform/UI/Canvas.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceActions.h"
#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"

namespace skorvel {

enum class LineDrawMode { base, active };

// The drawn fraction of a line (1 for a line without a key).
using EdgeProgressFn = std::function<double(const AgentTraceLine&)>;

// Draws the connectors whose vertical extent meets the context's visible rectangle.
void drawConnectingLines(platform::ui::GraphicsContext& context, const AgentTraceRenderModel& model, double dashPhase,
                         LineDrawMode mode, const EdgeProgressFn& progress);

// How many strokes drawConnectingLines makes for a visible band (for tests and benchmarks).
std::size_t connectorsMeeting(const AgentTraceRenderModel& model, double top, double bottom, LineDrawMode mode);

struct AgentTraceGraphInputs {
  std::shared_ptr<const AgentTraceRenderModel> model;
  std::shared_ptr<const std::set<std::string>> expanded;
  std::optional<std::string> selectedNodeID;
  bool entranceComplete = false;
  // The model whose lines are keyed for the draw-in (see AgentTraceView::State::keyedLines).
  std::shared_ptr<const AgentTraceRenderModel> keyedLines;
  platform::ui::Animated<double> edgeProgress;
  double glowStartTime = 0;
  AgentTraceActions actions;
  const zolva::tracekit::Trace* trace = nullptr;
  AgentTracePerformanceMode performanceMode = AgentTracePerformanceMode::full;
  bool reduceMotion = false;
};

platform::ui::View agentTraceTreeContent(const AgentTraceGraphInputs& in);

}  // namespace skorvel
