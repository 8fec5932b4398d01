#pragma once
// The graph mode of the agent trace view: a two-axis scroll view over the base connectors, the
// animated layer of running and failed connectors, and the step rows with their detail cards.
#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceActions.h"
#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"

namespace skorvel {

// `base` draws every connector, `active` the running and failed ones; the animated layer draws
// those in parts: the failed connectors that stand still (`failedStill`), and the running ones,
// whose dashes move: the failed ones, which glow (`failedRunning`), and the others
// (`plainRunning`).
enum class LineDrawMode { base, active, failedStill, failedRunning, plainRunning };

// The drawn fraction of a line (1 for a line without a key).
using EdgeProgressFn = std::function<double(const AgentTraceLine&)>;

// Draws the connectors whose vertical extent meets the context's visible rectangle.
void drawConnectingLines(platform::ui::GraphicsContext& context, const AgentTraceRenderModel& model, double dashPhase,
                         LineDrawMode mode, const EdgeProgressFn& progress);

// How many strokes drawConnectingLines makes for a visible band (for tests and benchmarks).
std::size_t connectorsMeeting(const AgentTraceRenderModel& model, double top, double bottom, LineDrawMode mode);

// The indices in model.lines that a band [top, bottom] of the drawn-in graph can show, ascending:
// the lines of its rows and of their ancestors that meet it, and past its bottom only what the
// shared runs and the running or failed lines need.
std::vector<std::uint32_t> connectorLinesNear(const AgentTraceRenderModel& model, double top, double bottom);

// The strokes of a drawn-in band (line index, whether only the parent's run shows), found from the
// lines near it or, with everyLine, by walking every line (the two agree).
struct ConnectorStroke {
  std::uint32_t line = 0;
  bool runOnly = false;
  friend bool operator==(const ConnectorStroke&, const ConnectorStroke&) = default;
};
std::vector<ConnectorStroke> connectorStrokes(const AgentTraceRenderModel& model, double top, double bottom,
                                              LineDrawMode mode, bool everyLine);

// Where the running connectors of `mode` draw, in the graph's coordinates, stroke and caps
// included: for each parent its run down to its last such child's bend, and each bend and its
// stretch to the child beside that run. The box around them is mostly empty.
std::vector<platform::ui::Rect> connectorInkParts(const AgentTraceRenderModel& model, LineDrawMode mode);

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
  // Brings the focused step into view each time the request changes.
  platform::ui::ScrollProxy scroll;
  std::int64_t focusedIndex = 0;
  std::uint64_t revealRequest = 0;
};

// The graph in the width it is shown in: its rows narrow to it (AgentTraceLayoutEngine::fittedRowWidth).
platform::ui::View agentTraceTreeContent(const AgentTraceGraphInputs& in);
platform::ui::View agentTraceTreeContent(const AgentTraceGraphInputs& in, double viewportWidth);

}  // namespace skorvel
