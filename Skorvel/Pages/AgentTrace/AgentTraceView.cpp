#include "Skorvel/Pages/AgentTrace/AgentTraceView.h"

#include "Platform/Concurrency/ForkJoin.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/DefaultFocus.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceActions.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceGraphCanvas.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceNodeDetail.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceTableView.h"
#include "Skorvel/Pages/AgentTrace/AgentTraceToolbar.h"
#include "Skorvel/AppState/AppState.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Theme/LinearControls.h"
#include "Skorvel/Theme/LinearStyle.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace cc = platform::concurrency;
using ui::View;
using zolva::tracekit::Trace;
using State = AgentTraceView::State;
using namespace std::chrono_literals;

cc::Task<AgentTracePrepared> prepareAgentTraceOnWorkers(Trace trace, std::set<std::string> expanded, bool withTableRows) {
  auto job = [trace, expanded, withTableRows] {
    AgentTracePrepared out;
    cc::forkJoin(withTableRows ? 2 : 1, 1, [&](std::size_t i) {
      if (i == 0) out.model = std::make_shared<const AgentTraceRenderModel>(AgentTraceRenderModel::make(trace, expanded));
      else out.rows = std::make_shared<const AgentTraceTableRows>(AgentTraceTableRows::make(trace));
    });
    return out;
  };
  co_return co_await cc::runOnWorker(std::move(job));
}

std::string AgentTraceView::preparationKey(const Trace& trace) {
  return trace.id() + "-" + std::to_string(trace.spans().size());
}

namespace {

bool receiverIsLive(const AppState* app) { return app && app->isReceiverRunning(); }

}  // namespace

View AgentTraceView::emptyState(bool live) {
  if (live)
    return View(LinearRouteEmptyState{"antenna.radiowaves.left.and.right", "Agent trace", "Waiting for spans",
                                      "The OTLP receiver is listening. Instrument an agent run to stream the execution "
                                      "graph into this view.",
                                      std::nullopt, {}});
  return View(LinearRouteEmptyState{"point.3.connected.trianglepath.dotted", "Agent trace", "Select a trace",
                                    "Choose a trace from the workspace list to inspect its agent execution graph.",
                                    std::nullopt, {}});
}

namespace {

View loadingState() {
  return ui::VStack(ui::HAlign::center, 12,
                    {ui::ProgressView().scaleEffect(0.8).tint(LinearPalette::accent),
                     ui::Text("Building trace graph\u2026").font(LinearType::meta).foreground(LinearPalette::textFaint)})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(LinearPalette::canvas);
}

void resetState(State& s) {
  s.expandedNodeIDs.clear();
  s.selectedNodeID.reset();
  s.focusedIndex = 0;
  s.keyedLines.reset();
  s.edgeProgress = {};
  s.entranceComplete = false;
}

struct Preparation {
  AgentTraceActions actions;
  Trace trace;
  AgentTracePreparer prepare;
  AgentTracePerformanceMode mode;
  bool offersTable = false;
};

cc::Task<void> prepareForTrace(Preparation p) {
  auto& st = p.actions.st;
  AppState* app = p.actions.app;
  const std::string logical = p.trace.traceID().text();
  std::set<std::string> expanded;
  std::uint64_t generation = 0;
  bool otherTrace = false;
  st.update([&](State& s) {
    if (s.lastLogicalTraceID && *s.lastLogicalTraceID != logical) {
      resetState(s);
      otherTrace = true;
    } else if (!s.lastLogicalTraceID && app) {
      // Steps kept for another trace are not this one's, even where its span ids are the same.
      if (app->agentTraceNodesTraceID.peek() == logical) {
        s.expandedNodeIDs = app->agentTraceExpandedNodeIDs.peek();
        s.selectedNodeID = app->agentTraceSelectedNodeID.peek();
      } else {
        otherTrace = true;
      }
    }
    s.lastLogicalTraceID = logical;
    expanded = s.expandedNodeIDs;
    generation = ++s.preparation;
  });
  if (app) {
    if (otherTrace) {
      app->agentTraceExpandedNodeIDs = std::set<std::string>{};
      app->agentTraceSelectedNodeID = std::nullopt;
    }
    if (app->agentTraceNodesTraceID.peek() != logical) app->agentTraceNodesTraceID = logical;
  }

  // Named first: GCC 12 mishandles a task temporary made inside a co_await expression.
  cc::Task<AgentTracePrepared> building =
      p.prepare ? p.prepare(p.trace, expanded) : prepareAgentTraceOnWorkers(p.trace, expanded, p.offersTable);
  AgentTracePrepared built = co_await std::move(building);

  const State* now = st.get();
  if (!now || now->preparation != generation) co_return;  // a newer preparation took over
  std::optional<std::set<std::string>> prunedExpanded;
  std::optional<std::string> selection;
  const bool full = p.mode == AgentTracePerformanceMode::full;
  st.update([&](State& s) {
    s.treeRenderModel = built.model;
    s.tableRows = built.rows;
    const auto& model = *s.treeRenderModel;
    std::set<std::string> kept;
    for (const auto& id : s.expandedNodeIDs)
      if (model.position(id)) kept.insert(id);
    if (kept.size() != s.expandedNodeIDs.size()) s.expandedNodeIDs = kept, prunedExpanded = kept;
    if (s.selectedNodeID && !model.position(*s.selectedNodeID)) s.selectedNodeID.reset();
    // The default selection is shown but not reported.
    if (!s.selectedNodeID && !model.isEmpty()) s.selectedNodeID = model.id(0);
    s.focusedIndex = 0;
    if (s.selectedNodeID)
      if (auto pos = model.position(*s.selectedNodeID)) s.focusedIndex = static_cast<std::int64_t>(*pos);
    selection = s.selectedNodeID;
    s.keyedLines = s.treeRenderModel;
    s.edgeProgress = {};
    s.edgeProgress.set(full ? 0.0 : 1.0, std::nullopt, 0);
    s.entranceComplete = !full;
  });
  if (app) {
    if (prunedExpanded) app->agentTraceExpandedNodeIDs = *prunedExpanded;
    if (app->agentTraceSelectedNodeID.peek() != selection) app->agentTraceSelectedNodeID = selection;
  }
  if (!full) co_return;

  const bool reduceMotion = p.actions.reduceMotion;
  co_await cc::sleepFor(50ms);
  ui::withAnimation(reduceMotion ? std::nullopt : std::optional(Zolva::Motion::entrance()),
                    [&] { st.update([](State& s) { s.entranceComplete = true; }); });
  co_await cc::sleepFor(50ms);
  // Every connector of the lines now shown is drawn in, also when an expansion changed them.
  st.update([&](State& s) {
    if (!s.treeRenderModel) return;
    s.keyedLines = s.treeRenderModel;
    s.edgeProgress.set(1.0, reduceMotion ? std::nullopt : std::optional(Zolva::Motion::smooth()), p.actions.now());
  });
  // The steps are in: what the first card needs is readied now, not in the frame it opens in.
  AgentTraceNodeDetail::prepareFirstOpening(p.trace.spanCount());
}

}  // namespace

View AgentTraceView::body(State& s, ui::Context& ctx) const {
  AppState* app = ctx.environmentIfPresent<AppState>();
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);
  AgentTraceActions actions{st, app, onSelectSpan, reduceMotion, &ctx.host};
  const bool live = receiverIsLive(app);

  auto modeBinding = ui::Binding<AgentTraceDisplayMode>{
      [st] { return st.get() ? st.get()->displayMode : AgentTraceDisplayMode::graph; },
      [st](AgentTraceDisplayMode m) {
        ui::withAnimation(std::nullopt, [&] { st.update([m](State& x) { x.displayMode = m; }); });
      }};
  View toolbar = View(AgentTraceToolbar{modeBinding, ctx.binding(s, &State::sourceFilter), ctx.binding(s, &State::replaySpeed),
                                        live, false, allowsDisplayModeToggle, onCreateEvalSet, onOpenTree});

  View content;
  if (trace.spans().empty()) {
    content = emptyState(live);
  } else if (s.displayMode == AgentTraceDisplayMode::graph) {
    if (s.treeRenderModel && !s.treeRenderModel->isEmpty()) {
      AgentTraceGraphInputs in;
      in.model = s.treeRenderModel;
      in.expanded = std::make_shared<const std::set<std::string>>(s.expandedNodeIDs);
      in.selectedNodeID = s.selectedNodeID;
      in.entranceComplete = s.entranceComplete;
      in.keyedLines = s.keyedLines;
      in.edgeProgress = s.edgeProgress;
      in.glowStartTime = s.glowStartTime;
      in.actions = actions;
      in.trace = &trace;
      in.performanceMode = performanceMode;
      in.reduceMotion = reduceMotion;
      in.scroll = s.graphScroll;
      in.focusedIndex = s.focusedIndex;
      in.revealRequest = s.revealRequest;
      content = agentTraceTreeContent(in);
    } else {
      content = loadingState();
    }
  } else if (s.tableRows && !s.tableRows->empty()) {
    content = View(AgentTraceTableView{s.tableRows, s.selectedNodeID,
                                       [actions](const zolva::tracekit::TelemetrySpan& span) { actions.selectNode(span.spanId.text(), span); },
                                       s.tableScroll, s.revealRequest});
  } else {
    content = loadingState();
  }
  content = content.clipped();

  Preparation prep{actions, trace, prepare, performanceMode, allowsDisplayModeToggle};
  auto traceCopy = trace;
  View screen = ui::VStack(ui::HAlign::center, 0,
                           {toolbar, View(LinearDivider{ui::Axis::horizontal, LinearPalette::hairline}),
                            content.frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})})
      .background(LinearPalette::canvas)
      .onAppear([app, traceCopy, st, actions] {
        // A large trace is enriched when its first detail card opens (the cards show the
        // enrichment). The flow graph of the application state is not asked for: the rows draw
        // the render model's own nodes, made for the rows in view.
        if (app && traceCopy.spanCount() <= AppState::eagerSelectionWorkSpanCount) app->requestEnrichment(traceCopy);
        st.update([&](State& x) { x.glowStartTime = actions.now(); });
      })
      .task(ui::AnyValue(preparationKey(trace)), [prep]() -> cc::Task<void> { return prepareForTrace(prep); })
      .focusable()
      .onKeyPress([actions](const ui::KeyPress& k) {
        if (k.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
        if (k.modifiers != ui::EventModifiers::none) return ui::KeyResult::ignored;
        switch (k.key.code) {
          case ui::KeyEquivalent::upArrow: actions.moveFocus(-1); break;
          case ui::KeyEquivalent::downArrow: actions.moveFocus(1); break;
          case ui::KeyEquivalent::home: actions.focusFirst(); break;
          case ui::KeyEquivalent::end: actions.focusLast(); break;
          case ui::KeyEquivalent::rightArrow: actions.expandOrDescend(); break;
          case ui::KeyEquivalent::leftArrow: actions.collapseOrAscend(); break;
          case ui::KeyEquivalent::returnKey: actions.toggleSelectedDetail(); break;
          case ui::KeyEquivalent::escape: actions.closeSelection(); break;
          default: return ui::KeyResult::ignored;
        }
        return ui::KeyResult::handled;
      });
  // On the trace workspace the graph is the page's main view: it takes the keys when it appears
  // while nothing else holds them. Embedded in the session detail, the detail keeps its own.
  return performanceMode == AgentTracePerformanceMode::full ? ui::defaultFocus(screen) : screen;
}

}  // namespace skorvel
