#pragma once
// The agent trace screen: one trace as the execution graph of an agent run (step rows joined by
// connectors, deep subtrees collapsed, a detail card under each expanded step) or as a table.
// The view owns selection, expansion and keyboard focus, mirrors selection and expansion into the
// application state, prepares each trace's graph and table off the main thread, and times the
// entrance of the steps and the draw-in of the connectors.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Component.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Models/AgentTrace/AgentTraceFormat.h"
#include "Skorvel/Models/AgentTrace/AgentTraceRenderModel.h"
#include "Skorvel/Models/AgentTrace/AgentTraceTableRows.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

// The two builds of one preparation.
struct AgentTracePrepared {
  std::shared_ptr<const AgentTraceRenderModel> model;
  std::shared_ptr<const AgentTraceTableRows> rows;
};
using AgentTracePreparer =
    std::function<platform::concurrency::Task<AgentTracePrepared>(zolva::tracekit::Trace, std::set<std::string>)>;

// The render model and the table rows, built at the same time on worker threads; without
// `withTableRows` only the model (a view that offers no table never shows the rows).
platform::concurrency::Task<AgentTracePrepared> prepareAgentTraceOnWorkers(zolva::tracekit::Trace trace,
                                                                           std::set<std::string> expanded,
                                                                           bool withTableRows = true);

struct AgentTraceView {
  zolva::tracekit::Trace trace;
  std::function<void(const zolva::tracekit::TelemetrySpan&)> onSelectSpan;
  std::function<void()> onCreateEvalSet;
  std::function<void()> onOpenTree;
  bool allowsDisplayModeToggle = false;
  AgentTracePerformanceMode performanceMode = AgentTracePerformanceMode::full;
  AgentTracePreparer prepare;  // prepareAgentTraceOnWorkers when empty

  struct State {
    std::set<std::string> expandedNodeIDs;
    std::optional<std::string> selectedNodeID;
    std::int64_t focusedIndex = 0;
    // Connector draw-in: the model whose lines were keyed at the last preparation and their
    // common progress; lines that model does not have are drawn whole.
    std::shared_ptr<const AgentTraceRenderModel> keyedLines;
    platform::ui::Animated<double> edgeProgress;
    TraceRuntimeFilter sourceFilter = TraceRuntimeFilter::all;
    double replaySpeed = 1.0;
    bool entranceComplete = false;
    std::optional<std::string> lastLogicalTraceID;
    double glowStartTime = 0;
    AgentTraceDisplayMode displayMode = AgentTraceDisplayMode::graph;
    std::shared_ptr<const AgentTraceRenderModel> treeRenderModel;
    std::shared_ptr<const AgentTraceTableRows> tableRows;
    std::uint64_t preparation = 0;  // a newer preparation's results replace an older one's
    // The scroll of the graph and of the table, and a count of the selections the keys made:
    // each brings the focused step into view.
    platform::ui::ScrollProxy graphScroll, tableScroll;
    std::uint64_t revealRequest = 0;
  };

  // The preparation key: "<trace id>-<span count>".
  static std::string preparationKey(const zolva::tracekit::Trace& trace);
  // What shows for a trace without spans: waiting for spans while the receiver runs, else a hint
  // to pick a trace.
  static platform::ui::View emptyState(bool receiverLive);
  platform::ui::View body(State& s, platform::ui::Context& ctx) const;
};

}  // namespace skorvel
